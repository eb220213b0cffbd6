#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "clients/ClientSelection.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbLookupBox;
}

namespace dx::clients {

/// "Klienta atlase": narrows the client register's list to the clients of a
/// primary agent, a secondary agent and a contract type. The choice is kept
/// in the settings store (section "KlientaAtlase") between runs.
///
/// The condition always follows the stored selection: a change left with
/// "Atcelt" (or the close box) is dropped, and the controls show the stored
/// state again.
class TClientAtlaseForm : public QDialog {
    Q_OBJECT
public:
    /// `agents` is the agent list to offer (a dataset over N_AGENTS with ISN
    /// and GNOS, not owned, e.g. the client data module's); without one the
    /// form keeps its own. The stored selection is loaded at once, so it
    /// applies from the register's first list.
    explicit TClientAtlaseForm(db::Database& db, QWidget* parent = nullptr,
                               data::Dataset* agents = nullptr);
    ~TClientAtlaseForm() override;

    /// Loads the stored selection, re-reads the agent list and runs the
    /// dialog modally. True when the user chose "Atlasīt": the selection is
    /// then stored and the caller rebuilds its list.
    bool Execute();

    /// The condition to join after WHERE in the client register's query;
    /// empty when nothing is ticked.
    QString ClientSelectionCondition() const;
    /// The stored selection as this form last loaded or stored it.
    const ClientSelection& Selection() const { return m_selection; }
    /// The keys of the clients the selection lets through, in name order.
    /// Throws db::DbError.
    QList<int> SelectedClients();

    /// The statement of the agent list the form keeps when given none.
    static QString AgentListSql();

public slots:
    void accept() override;
    void reject() override;

private slots:
    void cbPrimaraisAgentsClick();
    void cbSekundaraisAgentsClick();
    void chbLigumaTipiClick();

private:
    void LoadState();
    void ShowSelection(const ClientSelection& selection);
    ClientSelection ControlsSelection() const;
    void ReopenAgents();

    db::Database& m_db;
    QPointer<data::Dataset> m_agents;
    data::Dataset* m_ownAgents = nullptr;
    ClientSelection m_selection;

    QCheckBox* cbPrimaraisAgents;
    widgets::DbLookupBox* dblcbPrimaraisAgents;
    QCheckBox* cbSekundaraisAgents;
    widgets::DbLookupBox* dblcbSekundaraisAgents;
    QCheckBox* chbLigumaTipi;
    QComboBox* cbLigumaTipi;
    QPushButton* bbAtlasit;
    QPushButton* bbAtcelt;
};

}  // namespace dx::clients
