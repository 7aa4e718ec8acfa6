#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace vonalor {

// TfrmKapcsolatok: asks which entry's properties are meant when no connection is active. Each
// showing lists the phonebook afresh with nothing chosen; its one button reads "Rendben" once an
// entry is chosen and "Mégse" while none is, and closes the window either way. `onClosed` hears
// the entry picked in this showing, empty when none was.
class TfrmKapcsolatok final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmKapcsolatok)

public:
    TfrmKapcsolatok(std::function<std::vector<std::string>()> readEntries,
                    std::function<void(const std::string&)> onClosed, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void showChoice();
    void finish();

    std::function<std::vector<std::string>()> m_readEntries;
    std::function<void(const std::string&)> m_onClosed;
    QComboBox* m_entries = nullptr;
    QPushButton* m_button = nullptr;
    // The mark belongs to one showing: a pick in an earlier one is not taken again.
    bool m_chosen = false;
    bool m_finished = true;
};

} // namespace vonalor
