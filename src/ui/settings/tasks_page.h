#pragma once

#include "ui/page.h"

#include <memory>

class QMenu;
class QPushButton;
class QTreeWidget;

namespace vonalor {

class CountdownWindow;
class TaskEditor;

// "Feladatok": the scheduled tasks (ListView1), their buttons and popup menu; it owns the task
// editor and the countdown window, which show the same part of the state.
class TasksPage final : public CorePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TasksPage)

public:
    explicit TasksPage(ProgramCore& core, QWidget* parent = nullptr);
    ~TasksPage() override;

    Aspects watches() const override { return static_cast<Aspects>(Aspect::Window); }
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

    TaskEditor* editor() const { return m_editor.get(); }
    CountdownWindow* countdown() const { return m_countdown.get(); }

    // BitBtn9, BitBtn10, BitBtn11 and their menu items.
    void newTask();
    void editTask();
    void deleteTask();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList(const ListRows& rows);
    void selectionChanged();
    // In help mode a button shows its hint instead of acting.
    bool helpShown(const char* hint);

    QTreeWidget* m_list = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_editItem = nullptr;
    QAction* m_deleteItem = nullptr;
    // Windows of their own, as in the behaviour: not children of the main window, whose
    // controls carry the same names (BitBtn1, BitBtn2).
    std::unique_ptr<TaskEditor> m_editor;
    std::unique_ptr<CountdownWindow> m_countdown;
    ListRows m_shown;
};

} // namespace vonalor
