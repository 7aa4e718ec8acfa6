#pragma once

#include "core/program_core.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vonalor {

// TfrmFigyelmeztet: the seconds left before a hang-up, switch-off or hibernation. It renders the
// core's countdown and forwards its buttons; the count itself runs on the core's timer.
class CountdownWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountdownWindow)

public:
    explicit CountdownWindow(ProgramCore& core, QWidget* parent = nullptr);

    // Shows or hides the window as the countdown stands.
    void render(const TaskState& state);

protected:
    // Esc and the close box cancel, as "Mégse" does.
    void reject() override;

private:
    void centreLabels();

    ProgramCore& m_core;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_rendering = false;
};

} // namespace vonalor
