#pragma once

#include <QDialog>
#include <QList>

#include "clients/ClientPickLists.h"

class QListWidget;
class QPushButton;

namespace dx::db {
class Database;
}

namespace dx::clients {

/// "Klientu saraksts": picks any number of clients from the whole client
/// register (the service request window copies a request to each of them).
///
/// Create it once and keep it: the lists are filled from the register on the
/// first use only and then kept, with the earlier choice, for the rest of the
/// run. "Kopēt" keeps the choice; "Aizvērt", Esc and the close box return
/// every chosen client to the offered list, so the caller gets none.
class TfmClientList : public QDialog {
    Q_OBJECT
public:
    explicit TfmClientList(db::Database& db, QWidget* parent = nullptr);

    /// Fills the lists on first use, runs the dialog modally and returns
    /// ChosenClients(): empty means that nothing is to be done. A database
    /// error while filling is shown as a system error and gives none.
    QList<int> Execute();

    /// The chosen clients' keys in the chosen list's order.
    QList<int> ChosenClients() const { return m_lists.chosenKeys(); }
    const ClientPickLists& Lists() const { return m_lists; }

public slots:
    void reject() override;

private slots:
    void bAddClick();
    void bAddAllClick();
    void bRemoveClick();
    void bRemoveAllClick();

private:
    void LoadClients();
    void ShowLists();

    db::Database& m_db;
    ClientPickLists m_lists;

    QListWidget* lbSrc;
    QListWidget* lbDst;
    QPushButton* bAdd;
    QPushButton* bAddAll;
    QPushButton* bRemove;
    QPushButton* bRemoveAll;
    QPushButton* bApply;
    QPushButton* bClose;
};

}  // namespace dx::clients
