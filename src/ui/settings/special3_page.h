/*
 * Declares the "Speciális 3" page. It watches only the Window aspect, and its fields point to
 * child widgets that the constructor creates under the page. The widget fields are named after
 * those widgets' object names.
 */
#pragma once

#include "ui/connection_chooser.h"
#include "ui/page.h"

class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTreeWidget;

namespace vonalor {

// "Speciális 3": the adjustment of a connection's totals, and the program log.
class Special3Page final : public CorePage {
    Q_DISABLE_COPY_MOVE(Special3Page)

public:
    explicit Special3Page(ProgramCore& core, QWidget* parent = nullptr);

    // Clears the log callback that the constructor registered.
    ~Special3Page() override;

    Aspects watches() const override { return static_cast<Aspects>(Aspect::Window); }
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

private:
    QWidget* buildAdjustmentGroup();
    void showNewLogEntries();

    ConnectionChooser* m_adjustChooser = nullptr;
    QLineEdit* m_edHangKolt = nullptr;
    QPushButton* m_btnHangKoltAd = nullptr;
    QTimeEdit* m_dtpHangIdo = nullptr;
    QPushButton* m_btnIdoHang = nullptr;
    QTreeWidget* m_programLog = nullptr;
};

} // namespace vonalor
