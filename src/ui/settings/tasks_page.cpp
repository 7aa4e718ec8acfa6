/*
 * Builds the tasks page, which holds the list of scheduled tasks, a row of buttons and a context
 * menu for adding, editing and deleting tasks. It owns the task editor dialog and the countdown
 * window. The list is refilled from state.tasks.list only when that list differs from the copy
 * last shown. The current selection decides whether the edit and delete buttons and menu items are
 * enabled. In help mode, each action shows a hint instead of doing anything, and the Delete key
 * follows the same path as the delete button.
 */
#include "ui/settings/tasks_page.h"

#include "tasks/task_list.h"
#include "ui/countdown_window.h"
#include "ui/qt_text.h"
#include "ui/task_editor.h"
#include "ui/task_pictures.h"
#include "ui/widget_builders.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace vonalor {

TasksPage::TasksPage(ProgramCore& core, QWidget* parent) : CorePage(core, "TabSheet9", parent) {
    auto* layout = new QVBoxLayout(this);
    m_list = named(new QTreeWidget(this), "ListView1");
    m_list->setHeaderLabels({QStringLiteral("Művelet"), QStringLiteral("Feltétel"),
                             QStringLiteral("Feltétel értéke"), QStringLiteral("Művelet értéke"),
                             QStringLiteral("Jelezzen"), QStringLiteral("Dátum"),
                             QStringLiteral("Ismétlés")});
    // There are seven widths, one for each of the seven header labels, in the same order.
    const int widths[] = {120, 110, 80, 85, 57, 55, 60};
    for (int i = 0; i < 7; ++i)
        m_list->setColumnWidth(i, widths[i]);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter catches the Delete key in the list.
    m_list->installEventFilter(this);
    layout->addWidget(m_list);

    auto* buttons = new QHBoxLayout;
    auto* add = named(new QPushButton(QStringLiteral("Új feladat"), this), "BitBtn9");
    m_edit = named(new QPushButton(QStringLiteral("Feladat szerkesztése"), this), "BitBtn10");
    m_delete = named(new QPushButton(QStringLiteral("Feladat törlése"), this), "BitBtn11");
    buttons->addWidget(add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);

    m_menu = named(new QMenu(this), "FeladatokPopUp");
    m_menu->addAction(QStringLiteral("Új Feladat"), this, &TasksPage::newTask);
    m_menu->addSeparator();
    m_editItem = m_menu->addAction(QStringLiteral("Feladat szerkesztése"), this, &TasksPage::editTask);
    m_menu->addSeparator();
    m_deleteItem = m_menu->addAction(QStringLiteral("Feladat törlése"), this, &TasksPage::deleteTask);

    connect(add, &QPushButton::clicked, this, &TasksPage::newTask);
    connect(m_edit, &QPushButton::clicked, this, &TasksPage::editTask);
    connect(m_delete, &QPushButton::clicked, this, &TasksPage::deleteTask);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TasksPage::selectionChanged);
    connect(m_list, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });

    m_editor = std::make_unique<TaskEditor>(core);
    m_countdown = std::make_unique<CountdownWindow>(core);
    // This must run after the menu actions exist because it uses them. With the list still empty,
    // edit and delete start out disabled.
    selectionChanged();
}

TasksPage::~TasksPage() = default;

void TasksPage::load(const MainWindowState& state) {
    m_editor->load(state);
    fillList(state.tasks.list);
    // The countdown window is refreshed from the tasks state on every load and every render.
    m_countdown->render(state.tasks);
}

void TasksPage::render(const MainWindowState& state, Aspects) {
    // The runner changes the list on its own (a task ran and moved on): refill only then.
    if (state.tasks.list != m_shown)
        fillList(state.tasks.list);
    m_countdown->render(state.tasks);
}

void TasksPage::fillList(const ListRows& rows) {
    // The selection is remembered by row position, not by task. For example, if row 2 was selected
    // and the new list has only 2 rows, the selection is dropped; with 3 or more rows, row 2 is
    // selected again even if it now holds a different task.
    const int selected = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    m_list->clear();
    for (const ListRow& row : rows) {
        QStringList columns{qs(row.caption)};
        for (const std::string& sub : row.subItems)
            columns << qs(sub);
        auto* item = new QTreeWidgetItem(columns);
        // The picture is the row's image number, whatever its caption says.
        item->setIcon(0, taskPicture(row.imageIndex));
        m_list->addTopLevelItem(item);
    }
    if (selected >= 0 && selected < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(selected));
    // Keeping a copy of the rows is what allows render to skip refills when nothing has changed.
    m_shown = rows;
    selectionChanged();
}

void TasksPage::selectionChanged() {
    const bool any = !m_list->selectedItems().isEmpty();
    m_edit->setEnabled(any);
    m_delete->setEnabled(any);
    m_editItem->setEnabled(any);
    m_deleteItem->setEnabled(any);
}

bool TasksPage::helpShown(const char* hint) {
    // The action is suppressed whenever help mode is on, even when no settled view exists to show
    // the hint.
    if (!m_core.state().window.helpMode)
        return false;
    if (CoreView* view = m_core.settledView())
        view->showHintBubble(hint);
    return true;
}

void TasksPage::newTask() {
    if (helpShown("Ida kattintva adhat új feladatot!"))
        return;
    m_editor->prepareNew();
    // exec shows the editor as a modal dialog.
    m_editor->exec();
}

void TasksPage::editTask() {
    if (helpShown("Ida kattintva szerkesztheti a feladatot!"))
        return;
    const QModelIndex current = m_list->currentIndex();
    // A current index can remain valid while nothing is selected, so both conditions are required.
    if (!current.isValid() || m_list->selectedItems().isEmpty())
        return;
    const auto row = static_cast<std::size_t>(current.row());
    // The row is looked up in the core's state rather than in the shown items. The bounds check
    // stops an index that the state no longer contains.
    const ListRows& rows = m_core.state().tasks.list;
    if (row >= rows.size())
        return;
    m_editor->prepareEdit(row, rows[row]);
    m_editor->exec();
}

void TasksPage::deleteTask() {
    if (helpShown("Ida kattintva törölheti a feladatot feladatot!"))
        return;
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid() || m_list->selectedItems().isEmpty())
        return;
    const auto row = static_cast<std::size_t>(current.row());
    // The task is deleted by its row position in the list.
    m_core.runEvent([&] { m_core.tasks().deleteTask(row); });
}

bool TasksPage::eventFilter(QObject* watched, QEvent* event) {
    // Delete in the list goes through deleteTask, so the help-mode hint still applies. Returning
    // true consumes the key.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteTask();
        return true;
    }
    return CorePage::eventFilter(watched, event);
}

} // namespace vonalor
