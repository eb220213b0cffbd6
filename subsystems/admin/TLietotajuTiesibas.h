#pragma once

#include <QDialog>
#include <QString>

#include "admin/logic/Users.h"
#include "core/Rights.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dx::core {
class TData;
}

namespace dx::admin {

/// "Lietotāju tiesības": the program's users, each with its name, password,
/// own agent, visible agents, forbidden prices, the choice of showing
/// unavailable commands and the rights matrix, edited group by group with
/// four boxes. The window edits a matrix of its own: the session's rights
/// change only when the logged-in user's own record is saved. Only the
/// administrator or a user with the settings right changes anything.
class TLietotajuTiesibas : public QDialog {
    Q_OBJECT
public:
    explicit TLietotajuTiesibas(core::TData& app, QWidget* parent = nullptr);

    /// Reads the users and the agents again and shows the first user.
    void Reload();
    /// Shows the user `isn` (a click in the user list), cancelling an edit
    /// after asking.
    void ShowUser(int isn);
    void SelectGroup(int group);

    void NewUser();
    void EditUser();
    bool SaveUser();
    void DeleteUser();
    void ChooseAgents();
    void ChoosePrices();
    void CopyRights();
    void GiveRights();

    bool Editing() const { return m_editing; }
    const UserRecord& User() const { return m_user; }
    const core::Rights& EditedRights() const { return m_rights; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FlagClicked(int flag, bool checked);
    void ShowFlags();
    void SetControls();
    void FillUserList(int current);
    void FillAgents();
    /// Asks about an unsaved edit: true when the window may go on (saved or
    /// given up), false to stay in the edit.
    bool LeaveEdit();
    void TakeFields();
    bool Allowed();

    core::TData& m_app;
    UserRecord m_user;
    core::Rights m_rights;
    int m_group = 0;
    bool m_editing = false;
    bool m_isNew = false;
    bool m_changed = false;
    bool m_memoryFilled = false;
    QString m_memoryRights;
    QString m_memoryAgents;

    QListWidget* DBLookupListBox1;
    QLineEdit* VardsEd;
    QLineEdit* ParoleEd;
    QPushButton* AgentiBt;
    QPushButton* btCenas;
    QComboBox* dblcbAgenti;
    QCheckBox* cbShowDisabled;
    QListWidget* ListBox1;
    QCheckBox* m_flags[4];
    QPushButton* btSaglabat;
    QPushButton* btJauns;
    QPushButton* btLabot;
    QPushButton* btDzest;
    QPushButton* btAizvert;
};

}  // namespace dx::admin
