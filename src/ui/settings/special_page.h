#pragma once

#include "ui/page.h"

class QCheckBox;
class QRadioButton;

namespace vonalor {

// "Speciális": what the companion window shows, how new browser windows open, and whether the
// program's own "connected" notice replaces the system's.
class SpecialPage final : public CorePage {
    Q_DISABLE_COPY_MOVE(SpecialPage)

public:
    explicit SpecialPage(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override;
    void render(const MainWindowState& state, Aspects aspects) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBrowserGroup();
    void loadBrowserBoxes();

    QRadioButton* m_current = nullptr;
    QRadioButton* m_totals = nullptr;
    QCheckBox* m_replaceNotice = nullptr;
    QCheckBox* m_maximised = nullptr;  // checkTeljes
    QCheckBox* m_fullScreen = nullptr; // checkFullScreen
};

} // namespace vonalor
