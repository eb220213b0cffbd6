/*
 * Turns a ClientSelection into SQL over N_KLIENT and keeps it in the settings store between runs.
 * ClientSelectionCondition joins the ticked agent pieces and the piece that ContractTypeCondition
 * gives, and MatchingClients puts that condition after WHERE and reads the matching client keys.
 * LoadClientSelection and StoreClientSelection both go through one static ChoiceTable, so they
 * read and write the same keys.
 */
#include "clients/ClientSelection.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "settings/ChoiceTable.h"

namespace dx::clients {
namespace {

// Indexes 0..6 of this array match the first seven names of ContractTypeNames. Index 7
// (kNoContractIndex) has no column of its own and stands just past the end of the array.
const char* const kContractColumns[] = {"LIG_APK_DAT", "LIG_APK_KASES", "LIG_APK_PROG",
                                        "LIG_UZT_DAT", "LIG_UZT_KASES", "LIG_UZT_PROG",
                                        "LIG_SPEC"};

// The agents and their ticks are kept for the database; the contract type
// is the same in every one.
const settings::ChoiceTable<ClientSelection>& ClientSelectionChoices() {
    using S = ClientSelection;
    // Built on the first call and shared by every later Restored and Store call. The contract
    // index is given the range 0..kContractTypeCount-1 through settings::rules::ItemOrNone.
    static const auto table =
        settings::ChoiceTable<S>(kClientSelectionSection)
            .Key("isprimarais_agents", &S::primaryAgent)
            .KeyFlag("primarais_agents_check", &S::primaryChecked, &S::primaryAgent)
            .Key("issekundarais_agents", &S::secondaryAgent)
            .KeyFlag("sekundarais_agents_check", &S::secondaryChecked, &S::secondaryAgent)
            .Flag("liguma_tipi_check", &S::contractChecked)
            .Int("liguma_index", &S::contractIndex,
                 settings::rules::ItemOrNone(0, kContractTypeCount - 1));
    return table;
}

}  // namespace

QStringList ContractTypeNames() {
    return {QStringLiteral("Apkalpe (datoru)"),     QStringLiteral("Apkalpe (kases)"),
            QStringLiteral("Apkalpe (programmas)"), QStringLiteral("Uzturēšana (datoru)"),
            QStringLiteral("Uzturēšana (kases)"),   QStringLiteral("Uzturēšana (programmas)"),
            QStringLiteral("Speciālie līgumi"),     QStringLiteral("Nav līguma")};
}

// Index 2 gives "(LIG_APK_PROG = 1 AND LIG_APK_PROG IS NOT NULL)". The single arg call fills both
// %1 places with the column name.
QString ContractTypeCondition(int index) {
    if (index < 0 || index >= kContractTypeCount) return {};
    if (index < kNoContractIndex) {
        const QString column = QString::fromLatin1(kContractColumns[index]);
        return QStringLiteral("(%1 = 1 AND %1 IS NOT NULL)").arg(column);
    }
    // No contract only when every contract column is null: a 0 still counts
    // as a contract record.
    QStringList nulls;
    // Index 7 gives all seven columns, "(LIG_APK_DAT IS NULL AND ... AND LIG_SPEC IS NULL)", in
    // the array's order.
    for (const char* column : kContractColumns)
        nulls << QString::fromLatin1(column) + QStringLiteral(" IS NULL");
    return QStringLiteral("(") + nulls.join(QStringLiteral(" AND ")) + QStringLiteral(")");
}

// The separator starts empty, so only pieces after the first get " AND ". With primary agent 12
// and contract index 0 ticked, the result is "ISAGENTS = 12 AND (LIG_APK_DAT = 1 AND LIG_APK_DAT
// IS NOT NULL)". A ticked contract box with an out-of-range index adds nothing, because its piece
// is empty.
QString ClientSelectionCondition(const ClientSelection& selection) {
    QString condition;
    QString separator;
    auto add = [&](const QString& piece) {
        condition += separator + piece;
        separator = QStringLiteral(" AND ");
    };
    if (selection.primaryChecked)
        add(QStringLiteral("ISAGENTS = ") + QString::number(selection.primaryAgent));
    if (selection.secondaryChecked)
        add(QStringLiteral("ISAGENTS2 = ") + QString::number(selection.secondaryAgent));
    if (selection.contractChecked) {
        const QString piece = ContractTypeCondition(selection.contractIndex);
        if (!piece.isEmpty()) add(piece);
    }
    return condition;
}

// Restored is given a default-constructed ClientSelection as its starting value.
ClientSelection LoadClientSelection() { return ClientSelectionChoices().Restored({}); }

void StoreClientSelection(const ClientSelection& s) { ClientSelectionChoices().Store(s); }

QList<int> MatchingClients(db::Database& db, const ClientSelection& selection) {
    const QString condition = ClientSelectionCondition(selection);
    QString sql = QStringLiteral("SELECT ISN FROM N_KLIENT");
    if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
    // ISN follows the name, so clients that share a name always come out in the same order.
    sql += QStringLiteral(" ORDER BY ") + db::LatvianOrder("GNOS") + QStringLiteral(", ISN");
    db::Statement statement(db, sql);
    statement.execute();
    QList<int> keys;
    while (statement.next()) keys << statement.value(0).toInt();
    return keys;
}

}  // namespace dx::clients
