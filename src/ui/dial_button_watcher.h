#pragma once

#include <QObject>

#include <functional>
#include <string>

namespace vonalor {

class Timer;
class TimerService;

// Presses the dial button of the system's connect dialog for the user. It looks when a top-level
// window is shown or activated and then, while any connect dialog is open, every tenth of a
// second, so a dialog whose entry is chosen later, or whose button is enabled late, is pressed
// too; with no connect dialog open its timer sleeps. The window must be titled exactly
// ConnectDialogTitle + the watched entry (the entry chosen on the "Kapcsolatok" page, or a
// dialling task's for the rest of the run).
class DialButtonWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialButtonWatcher)

public:
    // `watchedEntry` names the entry whose dialog is pressed, empty when none.
    DialButtonWatcher(std::function<std::string()> watchedEntry, TimerService& timers,
                      QObject* parent = nullptr);
    ~DialButtonWatcher() override;

    // Whether a connect dialog is open, so the watcher looks again and again.
    bool watching() const;

    static constexpr int LookIntervalMs = 100;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Presses the watched entry's dial button wherever its dialog is open; false when no
    // connect dialog is open at all.
    bool look();

    std::function<std::string()> m_watchedEntry;
    Timer* m_timer = nullptr;
};

} // namespace vonalor
