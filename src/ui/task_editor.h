#pragma once

#include "core/program_core.h"
#include "tasks/task_list.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace vonalor {

// TfrmUjFeladat: turns the user's choices into the texts of one task row. What the choices
// mean is the core's (TaskDraft, TaskRunner); the window keeps only which control is enabled.
class TaskEditor final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaskEditor)

public:
    explicit TaskEditor(ProgramCore& core, QWidget* parent = nullptr);

    // The phonebook's entries, taken once when the window is made.
    void load(const MainWindowState& state);
    // New: an empty editor for today at the current time.
    void prepareNew();
    // Edit: the row's values; confirming changes that task.
    void prepareEdit(std::size_t row, const ListRow& task);
    // "&Rendben": stores the task, or says which field is missing and stays open.
    void confirm();

protected:
    void done(int result) override;
    // A click into the time picker or a cost field chooses that field's condition.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void actionChosen(int index);
    void triggerChosen(TaskTrigger trigger);
    void browse();
    TaskDraft draft() const;
    void reset();
    bool connected() const;

    ProgramCore& m_core;
    std::optional<std::size_t> m_editedRow;
    ListRow m_editedTask;
    QComboBox* m_action = nullptr;
    QRadioButton* m_triggers[4] = {};
    QTimeEdit* m_time = nullptr;
    QLineEdit* m_sessionCost = nullptr;
    QLineEdit* m_totalCost = nullptr;
    QGroupBox* m_valueGroup = nullptr;
    QComboBox* m_connection = nullptr;
    QLineEdit* m_value = nullptr;
    QPushButton* m_browse = nullptr;
    QDateEdit* m_date = nullptr;
    QButtonGroup* m_repeat = nullptr;
    QCheckBox* m_warn = nullptr;
    QSpinBox* m_seconds = nullptr;
};

} // namespace vonalor
