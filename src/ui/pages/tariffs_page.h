/*
 * Declares the tariffs page, a CorePage whose constructor builds the widgets and keeps pointers to
 * them, so that render can redraw them from MainWindowState.
 */
#pragma once

#include "ui/connection_chooser.h"
#include "ui/page.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vonalor {

// "Tarifák": the six tariffs and the fee of the chosen connection.
class TariffsPage final : public CorePage {
    Q_DISABLE_COPY_MOVE(TariffsPage)

public:
    explicit TariffsPage(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override;
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

private:
    QWidget* buildTariffGroup();

    ConnectionChooser* m_chooser = nullptr;
    QGroupBox* m_group = nullptr;
    // Indexed like fieldNames in the source; index i is also the tariff number given to
    // tariffEdited.
    std::array<QLineEdit*, 6> m_fields{};
    QCheckBox* m_chbKapcsDij = nullptr;
    QLineEdit* m_edKapcsolasiDijErteke = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace vonalor
