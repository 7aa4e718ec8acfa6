/*
 * Draws one connection's daily figures as a Qt Charts bar chart and saves it as a picture.
 * buildDiagramChart makes the chart, with BarMarks adding a label and an arrow above each bar when
 * marks are on. renderDiagram draws the chart off screen for callers without a window. TfrmDiagram
 * shows it in a dialog whose button saves the view through saveDiagramPicture, and files are
 * written only with a .bmp or .png ending.
 */
#include "ui/diagram_window.h"

#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace vonalor {

namespace {

// The test ignores case, so "A.PNG" gives "png"; any other ending, such as ".jpg", gives an empty
// string, which callers take as no known format.
QString extensionOf(const QString& file) {
    const QString lower = file.toLower();
    if (lower.endsWith(QStringLiteral(".bmp")))
        return QStringLiteral("bmp");
    if (lower.endsWith(QStringLiteral(".png")))
        return QStringLiteral("png");
    return {};
}

// The labels above the bars, each with its arrow: the series' own labels can only show the
// value, and a duration's bar shows hours:minutes:seconds.
class BarMarks final : public QObject {
public:
    // The marks are parented to the chart and their graphics items made children of it, so all of
    // them go with the chart; z 10 keeps them above the bars.
    BarMarks(QChart* chart, QBarSeries* series, std::vector<std::pair<qreal, QString>> bars)
        : QObject(chart), m_chart(chart), m_series(series) {
        for (const auto& [value, label] : bars) {
            auto* arrow = new QGraphicsLineItem(chart);
            auto* text = new QGraphicsSimpleTextItem(label, chart);
            arrow->setZValue(10);
            text->setZValue(10);
            m_marks.push_back({value, arrow, text});
        }
        // The marks are placed only when the plot area changes, which makes them follow every
        // resize of the chart.
        connect(chart, &QChart::plotAreaChanged, this, [this] { place(); });
    }

private:
    void place() {
        for (std::size_t i = 0; i < m_marks.size(); ++i) {
            const Mark& mark = m_marks[i];
            // Bar i stands at category x = i, so the marks must keep the bar set's order; the
            // point found is the top of the bar in the chart's coordinates.
            const QPointF top = m_chart->mapToPosition(QPointF(static_cast<qreal>(i), mark.value), m_series);
            mark.arrow->setLine(top.x(), top.y(), top.x(), top.y() - 20);
            const QRectF box = mark.text->boundingRect();
            mark.text->setPos(top.x() - box.width() / 2, top.y() - 20 - box.height());
        }
    }

    struct Mark {
        qreal value;
        QGraphicsLineItem* arrow;
        QGraphicsSimpleTextItem* text;
    };
    QChart* m_chart;
    QBarSeries* m_series;
    std::vector<Mark> m_marks;
};

} // namespace

QChart* buildDiagramChart(const DiagramData& data, const std::string& title, const DiagramLooks& looks) {
    auto* chart = new QChart;
    // The title is escaped and its line breaks turned into <br>, so a multi-line title shows over
    // several lines.
    QString html = qs(title).toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    chart->setTitle(html);
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    // The axis figures with a decimal comma, as every figure of the program.
    chart->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    chart->setLocalizeNumbers(true);
    QMargins margins = chart->margins();
    margins.setTop(5);
    chart->setMargins(margins);

    auto* series = new QBarSeries;
    auto* bars = new QBarSet(QString());
    const QColor blue = QColor::fromRgb(DiagramBarRgb);
    bars->setColor(blue);
    bars->setBorderColor(blue.darker(130));
    QStringList labels;
    std::vector<std::pair<qreal, QString>> marks;
    qreal highest = 0;
    for (std::size_t i = 0; i < data.bars.size(); ++i) {
        const DiagramBar& bar = data.bars[i];
        const auto value = static_cast<qreal>(bar.value);
        bars->append(value);
        highest = std::max(highest, value);
        // Two days with the same label would fall into one category.
        QString label = qs(bar.label);
        while (labels.contains(label))
            label += QChar(0x200B);
        labels << label;
        marks.emplace_back(value, qs(bar.label));
    }
    if (looks.threeD) {
        // Qt Charts draws no 3D bars: a shaded face and a shadow give them depth.
        QLinearGradient face(0, 0, 1, 0);
        // ObjectMode spreads the gradient over each bar's own width, so every bar is shaded from
        // left to right in the same way.
        face.setCoordinateMode(QGradient::ObjectMode);
        face.setColorAt(0, blue.lighter(115));
        face.setColorAt(1, blue.darker(140));
        bars->setBrush(face);
        chart->setDropShadowEnabled(true);
    }
    series->append(bars);
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    auto* values = new QValueAxis;
    // Room above the highest bar for its mark.
    values->setRange(0, highest > 0 ? highest * (looks.marks ? 1.2 : 1.05) : 1);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    // Hidden axes still place the bars; the labels under the bars go with them.
    categories->setVisible(looks.axes);
    values->setVisible(looks.axes);
    if (looks.marks)
        new BarMarks(chart, series, std::move(marks));
    return chart;
}

QImage renderDiagram(const DiagramData& data, const std::string& title, const DiagramLooks& looks,
                     const QSize& size) {
    // The view takes the chart and deletes it when the view goes out of scope at the end of this
    // function.
    QChartView view(buildDiagramChart(data, title, looks));
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(size);
    view.show();
    // Processing events lets the hidden view lay the chart out, so the marks, placed on
    // plotAreaChanged, are in position before the grab.
    QApplication::processEvents();
    return view.grab().toImage();
}

bool saveDiagramPicture(const QImage& picture, const QString& file) {
    const QString extension = extensionOf(file);
    if (extension.isEmpty())
        return false;
    // 24-bit colour: the form every program that opens a bitmap reads.
    return picture.convertToFormat(QImage::Format_RGB888)
        .save(file, extension == QStringLiteral("bmp") ? "BMP" : "PNG");
}

TfrmDiagram::TfrmDiagram(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmDiagram"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_save = named(new QPushButton(QStringLiteral("Fényképként mentés"), this), "btnMentes");
    top->addWidget(m_save);
    m_skipped = named(new QLabel(this), "lbKimaradt");
    m_skipped->setVisible(false);
    top->addWidget(m_skipped);
    // The stretch stands on its own: a hidden label would leave the button the whole row.
    top->addStretch(1);
    layout->addLayout(top);
    m_view = named(new QChartView(this), "Chart1");
    m_view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(m_view, 1);
    connect(m_save, &QPushButton::clicked, this, [this] { askAndSave(); });
}

TfrmDiagram::~TfrmDiagram() = default;

void TfrmDiagram::showData(const std::string& caption, const std::string& title, const DiagramData& data,
                           const DiagramLooks& looks, const std::string& skipped,
                           const QString& suggestedName) {
    setWindowTitle(qs(caption));
    // The view gives up its previous chart without deleting it, so it is deleted here once the new
    // chart is in place.
    QChart* old = m_view->chart();
    m_view->setChart(buildDiagramChart(data, title, looks));
    delete old;
    m_skipped->setText(qs(skipped));
    m_skipped->setVisible(!skipped.empty());
    m_suggestedName = suggestedName;
}

void TfrmDiagram::clear() {
    QChart* old = m_view->chart();
    // After this the chart has no series, so series() returns nullptr.
    m_view->setChart(new QChart);
    delete old;
}

QBarSeries* TfrmDiagram::series() const {
    const auto list = m_view->chart()->series();
    return list.isEmpty() ? nullptr : qobject_cast<QBarSeries*>(list.front());
}

QString TfrmDiagram::saveChart(const QString& file) const {
    // For example, "napi" becomes "napi.bmp", and "napi.jpg" becomes "napi.jpg.bmp".
    const QString name = extensionOf(file).isEmpty() ? file + QStringLiteral(".bmp") : file;
    return saveDiagramPicture(m_view->grab().toImage(), name) ? name : QString();
}

void TfrmDiagram::askAndSave() {
    const QString bitmaps = QStringLiteral("Bitmaps (*.bmp)");
    const QString png = QStringLiteral("PNG (*.png)");
    // The selected filter starts as bitmaps; the dialog writes back the one the user picked, which
    // decides the ending added below.
    QString filter = bitmaps;
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Fényképként mentés"), m_suggestedName,
                                                bitmaps + QStringLiteral(";;") + png, &filter);
    if (file.isEmpty())
        return;
    if (extensionOf(file).isEmpty())
        file += filter == png ? QStringLiteral(".png") : QStringLiteral(".bmp");
    // A failed write leaves the chart as it was and tells the user the path in the platform's own
    // form.
    if (saveChart(file).isEmpty())
        QMessageBox::warning(this, QStringLiteral("Vonalor"),
                             QStringLiteral("A kép nem menthető ide:\n") + QDir::toNativeSeparators(file));
}

} // namespace vonalor
