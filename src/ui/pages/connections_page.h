#pragma once

#include "ui/page.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vonalor {

// "Kapcsolatok": the phonebook's entries; a click loads an entry's stored values into the
// fields, a double click dials it; the values can be changed and saved, and a new entry made.
class ConnectionsPage final : public CorePage {
    Q_DISABLE_COPY_MOVE(ConnectionsPage)

public:
    explicit ConnectionsPage(ProgramCore& core, QWidget* parent = nullptr);

    Aspects watches() const override;
    void load(const MainWindowState& state) override;
    void render(const MainWindowState& state, Aspects aspects) override;

private:
    void listEntries(const MainWindowState& state);
    void showFields(const PhonebookEditState& edit);
    void lock(const MainWindowState& state);
    void chooseRow(int row);

    QListWidget* m_entries = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_phoneNumber = nullptr;
    QComboBox* m_devices = nullptr;
    QPushButton* m_dial = nullptr;
    QPushButton* m_loadValues = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_newEntry = nullptr;
    int m_shownLoads = 0;
};

} // namespace vonalor
