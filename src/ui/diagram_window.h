#pragma once

#include "stats/diagram_data.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <string>

class QBarSeries;
class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace vonalor {

// How the chart looks: the stored Dia3D, DiaMarks and DiaAxis.
struct DiagramLooks {
    bool threeD = false;
    bool marks = false;
    bool axes = false;
};

// The sky blue of every bar.
inline constexpr unsigned DiagramBarRgb = 0xA6CAF0;

// The chart of one connection's days: one bar series, a bar a day in file order, labelled on
// the horizontal axis (and above the bar when marks are on), the legend hidden.
QChart* buildDiagramChart(const DiagramData& data, const std::string& title, const DiagramLooks& looks);
// The chart drawn into a picture of that size, without a window (the command line's charts).
QImage renderDiagram(const DiagramData& data, const std::string& title, const DiagramLooks& looks,
                     const QSize& size);
// Saves a picture as .bmp or .png, by the file name's extension; false when it was not written.
bool saveDiagramPicture(const QImage& picture, const QString& file);

// The chart window: maximised, modal, the chart filling it and "Fényképként mentés" in its top
// left corner.
class TfrmDiagram final : public QDialog {
    Q_DISABLE_COPY_MOVE(TfrmDiagram)

public:
    explicit TfrmDiagram(QWidget* parent = nullptr);
    ~TfrmDiagram() override;

    // Fills the chart; `skipped` says what it could not show (empty when nothing).
    void showData(const std::string& caption, const std::string& title, const DiagramData& data,
                  const DiagramLooks& looks, const std::string& skipped, const QString& suggestedName);
    // The bars go with the window: the next opening starts empty.
    void clear();

    QChartView* chartView() const { return m_view; }
    QBarSeries* series() const;
    // The chart as the window shows it, saved under `file` (.bmp or .png; a name without either
    // gets .bmp). Returns the name written, empty when nothing was written.
    QString saveChart(const QString& file) const;

private:
    void askAndSave();

    QChartView* m_view = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_skipped = nullptr;
    QString m_suggestedName;
};

} // namespace vonalor
