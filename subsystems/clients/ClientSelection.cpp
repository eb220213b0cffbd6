#include "clients/ClientSelection.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "settings/SettingsStore.h"

namespace dx::clients {
namespace {

// Stored value names of the selection.
const QString kPrimaryCheck = QStringLiteral("primarais_agents_check");
const QString kPrimaryAgent = QStringLiteral("isprimarais_agents");
const QString kSecondaryCheck = QStringLiteral("sekundarais_agents_check");
const QString kSecondaryAgent = QStringLiteral("issekundarais_agents");
const QString kContractCheck = QStringLiteral("liguma_tipi_check");
const QString kContractIndex = QStringLiteral("liguma_index");

const char* const kContractColumns[] = {"LIG_APK_DAT", "LIG_APK_KASES", "LIG_APK_PROG",
                                        "LIG_UZT_DAT", "LIG_UZT_KASES", "LIG_UZT_PROG",
                                        "LIG_SPEC"};

int readAgent(const QString& name) {
    const int key =
        settings::ReadSettingInt(name, settings::DatabaseSection(kClientSelectionSection));
    return key > 0 ? key : -1;
}

bool readTick(const QString& name) {
    // A missing value reads -1, which leaves the box unticked.
    return settings::ReadSettingInt(name, kClientSelectionSection) >= 1;
}

}  // namespace

QStringList ContractTypeNames() {
    return {QStringLiteral("Apkalpe (datoru)"),     QStringLiteral("Apkalpe (kases)"),
            QStringLiteral("Apkalpe (programmas)"), QStringLiteral("Uzturēšana (datoru)"),
            QStringLiteral("Uzturēšana (kases)"),   QStringLiteral("Uzturēšana (programmas)"),
            QStringLiteral("Speciālie līgumi"),     QStringLiteral("Nav līguma")};
}

QString ContractTypeCondition(int index) {
    if (index < 0 || index >= kContractTypeCount) return {};
    if (index < kNoContractIndex) {
        const QString column = QString::fromLatin1(kContractColumns[index]);
        return QStringLiteral("(%1 = 1 AND %1 IS NOT NULL)").arg(column);
    }
    // No contract only when every contract column is null: a 0 still counts
    // as a contract record.
    QStringList nulls;
    for (const char* column : kContractColumns)
        nulls << QString::fromLatin1(column) + QStringLiteral(" IS NULL");
    return QStringLiteral("(") + nulls.join(QStringLiteral(" AND ")) + QStringLiteral(")");
}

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

ClientSelection LoadClientSelection() {
    ClientSelection s;
    s.primaryAgent = readAgent(kPrimaryAgent);
    s.secondaryAgent = readAgent(kSecondaryAgent);
    const int index = settings::ReadSettingInt(kContractIndex, kClientSelectionSection);
    s.contractIndex = (index >= 0 && index < kContractTypeCount) ? index : -1;
    s.primaryChecked = readTick(kPrimaryCheck);
    s.secondaryChecked = readTick(kSecondaryCheck);
    s.contractChecked = readTick(kContractCheck);
    return s;
}

void StoreClientSelection(const ClientSelection& s) {
    const QString section = kClientSelectionSection;
    settings::WriteSettingInt(s.primaryChecked ? 1 : 0, kPrimaryCheck, section);
    settings::WriteSettingInt(s.primaryAgent > 0 ? s.primaryAgent : -1, kPrimaryAgent,
                              settings::DatabaseSection(section));
    settings::WriteSettingInt(s.secondaryChecked ? 1 : 0, kSecondaryCheck, section);
    settings::WriteSettingInt(s.secondaryAgent > 0 ? s.secondaryAgent : -1, kSecondaryAgent,
                              settings::DatabaseSection(section));
    settings::WriteSettingInt(s.contractChecked ? 1 : 0, kContractCheck, section);
    const bool indexValid = s.contractIndex >= 0 && s.contractIndex < kContractTypeCount;
    settings::WriteSettingInt(indexValid ? s.contractIndex : -1, kContractIndex, section);
}

QList<int> MatchingClients(db::Database& db, const ClientSelection& selection) {
    const QString condition = ClientSelectionCondition(selection);
    QString sql = QStringLiteral("SELECT ISN FROM N_KLIENT");
    if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
    sql += QStringLiteral(" ORDER BY ") + db::LatvianOrder("GNOS") + QStringLiteral(", ISN");
    db::Statement statement(db, sql);
    statement.execute();
    QList<int> keys;
    while (statement.next()) keys << statement.value(0).toInt();
    return keys;
}

}  // namespace dx::clients
