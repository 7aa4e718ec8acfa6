/*
 * Declares the configuration page, a CorePage that keeps its widgets for render and rereads its
 * autostart box whenever it is shown.
 */
#pragma once

#include "ui/connection_chooser.h"
#include "ui/page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vonalor {

// "Konfiguráció": the discounts, the billing day and the autostart box.
class ConfigPage final : public CorePage {
    Q_DISABLE_COPY_MOVE(ConfigPage)

public:
    explicit ConfigPage(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override;
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildDiscountGroup();
    void loadStartUpBox();

    QCheckBox* m_checkKedv = nullptr;
    QCheckBox* m_checkJelezOra = nullptr;
    QCheckBox* m_checkJelez = nullptr;
    QCheckBox* m_chbKedvHang = nullptr;
    ConnectionChooser* m_comboKedvKapcs = nullptr;
    ConnectionChooser* m_comboKedvOraKapcs = nullptr;
    QLineEdit* m_edKedv = nullptr;
    // Hours of the hour allowance for the connection chosen in m_comboKedvOraKapcs; each change is
    // stored against that connection.
    QSpinBox* m_spinEdit1 = nullptr;
    // Days 1 to 28; the entry index, which is the day minus one, is what goes to the core and
    // comes back from it.
    QComboBox* m_billingDay = nullptr;
    QCheckBox* m_checkStartUp = nullptr;
};

} // namespace vonalor
