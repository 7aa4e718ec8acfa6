/*
 * Builds the fixed-size countdown dialog and mirrors the core's task state into it. render copies
 * the two label texts, recentres them and shows or hides the window. The buttons hand their clicks
 * to the core's countdown task through runEvent.
 */
#include "ui/countdown_window.h"

#include "ui/qt_text.h"
#include "ui/widget_builders.h"

#include <QPushButton>

namespace vonalor {

CountdownWindow::CountdownWindow(ProgramCore& core, QWidget* parent) : QDialog(parent), m_core(core) {
    setObjectName(QStringLiteral("TfrmFigyelmeztet"));
    setWindowTitle(QStringLiteral("Figyelem !"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(258, 102);
    setModal(true); // the rest of the program waits, its timers do not
    m_label1 = namedLabel(this, "Label1");
    m_label1->setText(QStringLiteral("A számítógép kikapcsolásáig hátralévő idő:"));
    QFont bold = m_label1->font();
    bold.setBold(true);
    m_label1->setFont(bold);
    m_label2 = namedLabel(this, "Label2");
    QFont large = bold;
    large.setPointSize(large.pointSize() * 2);
    m_label2->setFont(large);
    m_label2->setStyleSheet(QStringLiteral("color: red"));
    m_ok = named(new QPushButton(QStringLiteral("&Rendben"), this), "BitBtn1");
    m_ok->setDefault(true);
    auto* cancel = named(new QPushButton(QStringLiteral("Mégse"), this), "BitBtn2");
    m_label1->move(8, 6);
    m_label2->move(8, 26);
    m_ok->setGeometry(40, 66, 85, 27);
    cancel->setGeometry(133, 66, 85, 27);
    connect(m_ok, &QPushButton::clicked, this,
            [this] { m_core.runEvent([this] { m_core.tasks().countdown().BitBtn1Click(); }); });
    connect(cancel, &QPushButton::clicked, this, &CountdownWindow::reject);
}

void CountdownWindow::reject() {
    // While render runs, any reject reached through its show or hide sends no cancel to the core.
    if (m_rendering)
        return;
    m_core.runEvent([this] { m_core.tasks().countdown().BitBtn2Click(); });
}

void CountdownWindow::render(const TaskState& state) {
    m_rendering = true;
    m_label1->setText(qs(state.countdownLabel1));
    m_label2->setText(qs(state.countdownLabel2));
    // adjustSize comes first, so each label is as wide as its new text before centreLabels places
    // it.
    m_label1->adjustSize();
    m_label2->adjustSize();
    centreLabels();
    if (state.countdownShown && !isVisible()) {
        show();
        raise();
        activateWindow();
    } else if (!state.countdownShown && isVisible()) {
        hide();
    }
    m_rendering = false;
}

void CountdownWindow::centreLabels() {
    // (outer width - text width) / 2, cut towards zero.
    for (QLabel* label : {m_label1, m_label2}) {
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        // frameGeometry includes the window frame. For example, a frame 264 wide and a text 181
        // wide give an x of 83 / 2 = 41.
        label->move((frameGeometry().width() - textWidth) / 2, label->y());
    }
}

} // namespace vonalor
