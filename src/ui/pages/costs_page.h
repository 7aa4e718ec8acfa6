#pragma once

#include "ui/connection_chooser.h"
#include "ui/page.h"
#include "ui/widget_builders.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace vonalor {

// "Költségek": the running session's cost, the billing period's totals of the chosen connection
// (or of the running session) in the chosen byte unit, and the bill of all connections.
class CostsPage final : public CorePage {
    Q_DISABLE_COPY_MOVE(CostsPage)

public:
    explicit CostsPage(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override;
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTotalsGroup();
    void unitChosen(ByteUnit unit);

    ConnectionChooser* m_chooser = nullptr;
    QLabel* m_currentCost = nullptr;
    QGroupBox* m_group = nullptr;
    QLabel* m_periodStart = nullptr;
    QLabel* m_periodEnd = nullptr;
    QLabel* m_month = nullptr;
    QLabel* m_totalCost = nullptr;
    ClockFields m_totalTime;
    QLabel* m_totalSent = nullptr;
    QLabel* m_totalReceived = nullptr;
    QRadioButton* m_units[3] = {};
    QLabel* m_bill = nullptr;
};

} // namespace vonalor
