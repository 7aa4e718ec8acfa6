#pragma once

#include "stats/diagram_settings.h"
#include "ui/connection_chooser.h"
#include "ui/page.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace vonalor {

class TfrmDiagram;

// "Diagram": the range, the looks, the quantity and the connection of the chart, and the
// button that opens it.
class DiagramPage final : public CorePage {
    Q_DISABLE_COPY_MOVE(DiagramPage)

public:
    explicit DiagramPage(ProgramCore& core, QWidget* parent = nullptr);
    ~DiagramPage() override;

    Aspects watches() const override;
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

    // The chart window; it lives as long as the page and is shown modally.
    TfrmDiagram* diagramWindow() const { return m_window; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildRangeGroup();
    QWidget* buildLooksGroup();
    void loadFields();
    void choiceChanged();
    void openDiagram();

    DiagramSettings m_diagram;
    QDateEdit* m_first = nullptr;
    QDateEdit* m_last = nullptr;
    QCheckBox* m_check3d = nullptr;
    QCheckBox* m_checkMarks = nullptr;
    QCheckBox* m_checkAxis = nullptr;
    QComboBox* m_quantity = nullptr;
    ConnectionChooser* m_chooser = nullptr;
    QPushButton* m_show = nullptr;
    TfrmDiagram* m_window = nullptr;
};

} // namespace vonalor
