#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include "data/SqlFragment.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace dx::core {
class TData;
}
namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbGrid;
class DbLookupBox;
}  // namespace dx::widgets

namespace dx::clients {

/// What both "Aģentu maiņa" windows share: the agent to move clients from
/// (which narrows the client list), the client list in which several rows
/// can be chosen, the current client's details, the agent to move them to
/// and "Mainīt", which checks the two agents, moves the chosen clients,
/// commits, and lists the clients of the first agent again. Made on first
/// use and kept; shown without blocking other windows.
class AgentChangeWindow : public QWidget {
    Q_OBJECT
public:
    ~AgentChangeWindow() override;

    data::Dataset& Clients() { return *N_KLIENT; }
    /// The agent clients are moved from (-1: none).
    void SetFromAgent(int agent);
    void SetToAgent(int agent);
    /// Chooses the client rows (by key) as the user would in the list.
    void SelectClients(const QList<int>& keys);
    /// The keys of the chosen client rows, in list order.
    QList<int> SelectedClients() const;

    /// "Mainīt". False when a check stopped it or the write failed.
    bool Mainit();
    /// Lists the clients for the from-agent again.
    void ReloadClients();

protected:
    AgentChangeWindow(const QString& name, core::TData& app, QWidget* parent);

    /// The client list's statement for the filter agent (0: all clients).
    virtual data::SqlFragment ClientsSql(int agent) const = 0;
    /// Moves `clients` from `from` to `to`, committed. Throws db::DbError.
    virtual void Move(const QList<int>& clients, int from, int to) = 0;
    /// The agent the list is narrowed by: the from-agent, 0 for none.
    virtual int FilterAgent() const;

    void showEvent(QShowEvent* event) override;

    core::TData& m_app;
    data::Dataset* N_AGENTS;
    data::Dataset* N_KLIENT;
    widgets::DbLookupBox* dblcbNoAgenta;
    QToolButton* sbNotirit;
    widgets::DbGrid* dbgKlienti;
    widgets::DbLookupBox* dblcbUzAgentu;
    QPushButton* btMainit;
    QPushButton* btAizvert;
    QWidget* m_details;  ///< the current client's details (a form the subclass may extend)

private:
    int Key(const widgets::DbLookupBox* box) const;
};

/// "Aģentu maiņa" of the main window: replaces one agent by another in the
/// chosen clients' attached agents. Clients not contacted (no sales
/// execution sheet) within the set number of days are drawn red.
class TAgentuMaina : public AgentChangeWindow {
    Q_OBJECT
public:
    TAgentuMaina(core::TData& app, QWidget* parent = nullptr);

    /// The day before which a client counts as neglected.
    QDate LimitDate() const { return m_limit; }
    /// Takes the day count of "Nebija kontaktēti:" (a whole number; another
    /// text is refused with a message and the limit stays).
    bool TakeDayCount();

protected:
    data::SqlFragment ClientsSql(int agent) const override;
    void Move(const QList<int>& clients, int from, int to) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edDienas;
    QDate m_limit;
};

/// "Aģentu maiņa" of the agents window: makes another agent the chosen
/// clients' primary agent.
class TApkAgentuMaina : public AgentChangeWindow {
    Q_OBJECT
public:
    TApkAgentuMaina(core::TData& app, QWidget* parent = nullptr);

protected:
    data::SqlFragment ClientsSql(int agent) const override;
    void Move(const QList<int>& clients, int from, int to) override;
};

}  // namespace dx::clients
