#pragma once

// The client reports: contact persons by birthday, passive clients, the
// activities with one client, and clients with their agents.
#include <QDate>
#include <QString>
#include <QStringList>

#include "data/SqlFragment.h"
#include "report/Definition.h"
#include "report/Rows.h"
#include "reports/logic/Selection.h"

namespace dx::db {
class Database;
}

namespace dx::reports {

// --- Contact persons by birthday ---------------------------------------------

/// Items of "Kārtot pēc:" `rgKartot`.
enum PersonsSort { SortByFirm = 0, SortByName = 1, SortByBirthday = 2, SortByHobby = 3 };

struct PersonsInput {
    QDate from, to;  ///< only day and month count
    int client = -1;  ///< -1 for every client
    QString hobby;    ///< empty for every hobby
    int sort = SortByBirthday;
};

/// Month × 100 + day: 15 March gives 315.
int BirthdayKey(const QDate& date);
/// The persons of the five person columns of the clients' units whose
/// birthday falls in the window, as one union (equal rows once). A window
/// whose start lies after its end (20.12-10.01) runs over the year's end and
/// takes both ends. Parameters: KEY_NO, KEY_LIDZ, and HOBIJS when a hobby is
/// chosen; the client's key is written as an integer.
data::SqlFragment PersonsQuery(const PersonsInput& input);
/// GNOS, VARDS, DZ_D, HOB, DZ_DAT, TEL in the chosen order; sorted by
/// birthday over the year's end, the window's start comes first.
report::Rows ReadPersons(db::Database& db, const PersonsInput& input);
/// The distinct non-empty hobbies of every person column, in order.
QStringList ReadHobbies(db::Database& db);
report::Definition PersonsReport();

// --- Passive clients -----------------------------------------------------------

struct PassiveInput {
    QDate to;
    int days = 30;   ///< the window is `to` less `days` ... `to`
    int agent = -1;  ///< -1: no sales entry of anyone in the window
};

/// The clients without a sales execution entry (rejected ones do not count)
/// in the window; with an agent, without one of that agent. Parameters
/// DAT_NO, DAT_PEC and AGENTS.
data::SqlFragment PassiveQuery(const PassiveInput& input);
/// True when the attached agents' text ("3,5,") names `agent`.
bool AgentAttached(const QString& attachedAgents, int agent);
/// Nr, GNOS; with an agent only the clients that agent is attached to.
report::Rows ReadPassive(db::Database& db, const PassiveInput& input);
report::Definition PassiveReport(const PassiveInput& input);

// --- Activities with one client ----------------------------------------------

struct ActivitiesInput {
    int client = -1;
    QString clientName;
    int agent = -1;
    QDate from, to;
    QString organisation;
};

/// "Darbības ar klientu " + name + " no " + from + " līdz " + to.
QString ActivitiesTitle(const ActivitiesInput& input);
/// The client's service and sales sheets of requests registered in the
/// period, rejected sheets and requests left out. Parameters ISKLIENT,
/// DAT_NO, DAT_PEC, and IZPILDITAJS with an agent.
data::SqlFragment ActivitiesQuery(const ActivitiesInput& input);
/// Nr, NUMURS, DATUMS, LAIKS, DEP, IZPDAT, LAIKI ("start-end"), IZPVARDS,
/// PIEZIMES in execution date order.
report::Rows ReadActivities(db::Database& db, const ActivitiesInput& input);
report::Definition ActivitiesReport(const ActivitiesInput& input);

// --- Clients with their agents ------------------------------------------------

/// The builder's "Līguma veids" page.
struct ContractKinds {
    bool apkDat = false, apkKases = false, apkProg = false;
    bool uztDat = false, uztKases = false, uztProg = false;
    bool special = false;  ///< "Speciālie līgumi"
    bool buyer = false, supplier = false;
};

struct ClientAgentsInput {
    SelectionOutputs selection;
    /// The contract and buyer-or-supplier conditions count only for the
    /// maker's own organisation.
    bool ownOrganisation = false;
    ContractKinds kinds;
};

/// "(n_klient.lig_apk_dat=1 or ...)" of the ticked contract kinds, or empty.
QString ContractCondition(const ContractKinds& kinds);
/// "(n_klient.pircejs='T' or n_klient.piegadat='T')" as ticked, or empty.
QString BuyerSupplierCondition(const ContractKinds& kinds);
QString ClientAgentsSql(const ClientAgentsInput& input);
/// Nr, KLIENTS, AGENTS1, AGENTS2 by client name.
report::Rows ReadClientAgents(db::Database& db, const ClientAgentsInput& input);
report::Definition ClientAgentsReport();

}  // namespace dx::reports
