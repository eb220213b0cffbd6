#pragma once

#include <QDialog>
#include <QList>

#include "clients/logic/AgentSets.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace dx::db {
class Database;
}

namespace dx::clients {

/// The agent check list: a modal dialog that chooses a set of agents (mode
/// `agenti`: a user's visible agents, a client's attached agents) or of
/// forbidden sale prices (mode `cenas`). The caller sets the mode and the
/// texts, runs it, and reads the text of its mode afterwards. "Rādīt visus"
/// lists every agent (price) or only the ticked ones; changing it lists them
/// again from the texts as given. A read-only list shows the ticks and
/// changes nothing.
class TAgentList : public QDialog {
    Q_OBJECT
public:
    enum class Mode { agenti, cenas };

    explicit TAgentList(db::Database& db, QWidget* parent = nullptr);

    void SetMode(Mode mode) { m_mode = mode; }
    /// Agent keys separated by ","; empty or "0" for none.
    void SetAgents(const QString& set) { m_agents = set; }
    /// The forbidden prices' markers ("|2||5|").
    void SetPrices(const QString& prices) { m_prices = prices; }
    void SetReadOnly(bool on) { m_readOnly = on; }

    /// Lists the items and runs the dialog; afterwards Agents() or Prices()
    /// hold the choice (unchanged when read-only).
    void Execute();

    const QString& Agents() const { return m_agents; }
    const QString& Prices() const { return m_prices; }
    /// The items as listed now, with their ticks.
    QList<CheckItem> Items() const;

public slots:
    void accept() override;
    void reject() override;

private:
    void FillList();
    void TakeChoice();

    db::Database& m_db;
    Mode m_mode = Mode::agenti;
    QString m_agents;
    QString m_prices;
    bool m_readOnly = false;

    QListWidget* clbSaraksts;
    QCheckBox* cbRaditVisus;
    QPushButton* btAizvert;
};

}  // namespace dx::clients
