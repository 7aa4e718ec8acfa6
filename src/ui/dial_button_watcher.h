#pragma once

#include <QObject>

#include <functional>
#include <string>

namespace vonalor {

// Presses the dial button of the system's connect dialog for the user. It looks only when a
// top-level window is shown or activated, so it costs nothing while nothing opens: no timer,
// no wake-up. The window must be titled exactly ConnectDialogTitle + the watched entry (the
// entry chosen on the "Kapcsolatok" page, or a dialling task's for the rest of the run).
class DialButtonWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialButtonWatcher)

public:
    // `watchedEntry` names the entry whose dialog is pressed, empty when none.
    explicit DialButtonWatcher(std::function<std::string()> watchedEntry, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<std::string()> m_watchedEntry;
};

} // namespace vonalor
