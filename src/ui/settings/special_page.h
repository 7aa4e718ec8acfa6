#pragma once

#include "ui/page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace vonalor {

// "Speciális": the companion window's colours, opacity and figures, how new browser windows
// open, and whether the program's own "connected" notice replaces the system's.
class SpecialPage final : public CorePage {
    Q_DISABLE_COPY_MOVE(SpecialPage)

public:
    explicit SpecialPage(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override;
    void render(const MainWindowState& state, Aspects aspects) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCompanionLooksGroup();
    QComboBox* colourList(QWidget* parent, const char* name, const char* setting);
    void showOpacity(int position);
    QWidget* buildBrowserGroup();
    void loadShownValues();

    QComboBox* m_background = nullptr; // comboSzinHatter
    QComboBox* m_text = nullptr;       // comboSzinSzoveg
    QSlider* m_opacity = nullptr;      // TrackBar1
    QLabel* m_opacityCaption = nullptr;
    QRadioButton* m_current = nullptr;
    QRadioButton* m_totals = nullptr;
    QCheckBox* m_replaceNotice = nullptr;
    QCheckBox* m_maximised = nullptr;  // checkTeljes
    QCheckBox* m_fullScreen = nullptr; // checkFullScreen
};

} // namespace vonalor
