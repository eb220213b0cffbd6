#include "schema/OwnObjects.h"

#include <QMap>
#include <QRegularExpression>

#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/Win1257Text.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"

namespace dx::schema {
namespace {

const char kVersionTable[] = "DX_DATUBAZE";
const char kPasswordTable[] = "DX_PAROLES";
const char kBackupTable[] = "DX_KOPIJAS";
const char kSignatureTable[] = "DX_PARAKSTI";
const char kSettingsTable[] = "DX_IESTATIJUMI";

// The tables whose keys the database assigns through a trigger from the
// table's generator; the other programs' MAX(ISN)+1 keys leave it behind.
const QStringList& TriggerKeyedTables() {
    static const QStringList tables{"O_SERVIS_PIET", "O_REALIZ_PIET", "O_REALIZ_IZP", "O_DETALAS",
                                    "O_DOKREG_HEAD", "O_PROJEKTI",    "O_PAVOUT",     "O_PASPAV"};
    return tables;
}

// The tables whose keys the program chooses itself (db::NewKey): a
// generator of the program's own serves them when the table has none.
const QStringList& ProgramKeyedTables() {
    static const QStringList tables{"O_SERVIS_IZP", "O_USERS",  "N_ISI2",    "N_VEIDI",
                                    "N_AGENTS",     "N_KLIENT", "N_KL_STRV", "O_SN",
                                    "O_TEKATLIK",   "O_PRCOUT", "O_PASPRC"};
    return tables;
}

bool exists(db::Database& db, const QString& sql, const QString& name) {
    db::Statement find(db, sql);
    return find.set("N", name).scalar().toInt() > 0;
}

bool tableExists(db::Database& db, const QString& table) {
    if (table.startsWith("DX_")) return OwnTableExists(db, table);
    return exists(db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N", table);
}

bool generatorExists(db::Database& db, const QString& generator) {
    return exists(db, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :N",
                  generator);
}

QStringList tableColumns(db::Database& db, const QString& table) {
    db::Statement select(db,
                         "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                         "WHERE RDB$RELATION_NAME = :T");
    select.set("T", table).execute();
    QStringList columns;
    while (select.next()) columns << select.value(0).toString();
    return columns;
}

// Every index of the database on `table` as "DESC:COL1,COL2" (or "ASC:..."),
// whoever made it and whatever its name.
QStringList indexShapes(db::Database& db, const QString& table) {
    db::Statement select(db,
                         "SELECT TRIM(I.RDB$INDEX_NAME), COALESCE(I.RDB$INDEX_TYPE, 0), "
                         "TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I "
                         "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                         "WHERE I.RDB$RELATION_NAME = :T "
                         "ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
    select.set("T", table).execute();
    QStringList shapes;
    QString name, shape;
    while (select.next()) {
        if (select.value(0).toString() != name) {
            if (!shape.isEmpty()) shapes << shape;
            name = select.value(0).toString();
            shape = (select.value(1).toInt() == 1 ? "DESC:" : "ASC:") + select.value(2).toString();
        } else {
            shape += "," + select.value(2).toString();
        }
    }
    if (!shape.isEmpty()) shapes << shape;
    return shapes;
}

// The repeated numbers of a numbered table, one text each with the keys of
// their rows.
QStringList repeatedNumbers(db::Database& db, const QString& table) {
    db::Statement select(db, "SELECT NUMURS, COUNT(*), LIST(ISN, ', ') FROM " + table +
                                 " GROUP BY NUMURS HAVING COUNT(*) > 1 ORDER BY 1");
    select.execute();
    QStringList repeated;
    while (select.next())
        repeated << QString("%1: numurs '%2' atkārtojas (%3 rindas, ISN %4); atstāts, kā ir")
                        .arg(table, select.value(0).toString().trimmed())
                        .arg(select.value(1).toInt())
                        .arg(select.value(2).toString());
    return repeated;
}

// Whether the users' stored passwords are this program's hashes (a database
// an earlier version of the program made): then no other program reads them.
bool passwordsAreHashes(db::Database& db) {
    db::Statement select(db, "SELECT PASWORD FROM O_USERS WHERE PASWORD IS NOT NULL");
    select.execute();
    bool any = false;
    while (select.next()) {
        if (security::storedIterations(select.value(0).toString()) == 0) return false;
        any = true;
    }
    return any;
}

// The program's own tables, each made when missing: what it holds and its
// definition.
struct OwnTable {
    const char* name;
    const char* text;
    const char* definition;
};
const OwnTable kOwnTables[] = {
    {kVersionTable,
     "Tabula DX_DATUBAZE: programmas objektu versija un iestatījums "
     "\"noliktavas programma lasa lietotāju paroles\"",
     "CREATE TABLE DX_DATUBAZE (ISN INTEGER NOT NULL PRIMARY KEY, "
     "VERSIJA INTEGER NOT NULL, KODETAS_PAROLES VARCHAR(1) NOT NULL)"},
    {kPasswordTable, "Tabula DX_PAROLES: lietotāju paroļu PBKDF2 jaucējvērtības blakus O_USERS",
     "CREATE TABLE DX_PAROLES (ISUSERS INTEGER NOT NULL PRIMARY KEY, "
     "PAROLE VARCHAR(200) NOT NULL)"},
    // The last backup proven to restore, written by `dorvinex-db backup` and
    // shown to the administrator on every workstation.
    {kBackupTable, "Tabula DX_KOPIJAS: pēdējās pārbaudītās rezerves kopijas laiks, fails un izmērs",
     "CREATE TABLE DX_KOPIJAS (ISN INTEGER NOT NULL PRIMARY KEY, "
     "LAIKS TIMESTAMP NOT NULL, FAILS VARCHAR(250) NOT NULL, "
     "IZMERS DOUBLE PRECISION NOT NULL)"},
    {"DX_GAIDAMIE_IESTAT",
     "Tabula DX_GAIDAMIE_IESTAT: vēstules par beidzamiem līgumiem sagatave un "
     "trūkstošo izpildes lapu atgādinājuma iestatījumi",
     "CREATE TABLE DX_GAIDAMIE_IESTAT (ISN INTEGER NOT NULL PRIMARY KEY, "
     "MAIL_TEXT_BEIGAS BLOB SUB_TYPE 1, TRUKST_RADIT VARCHAR(1), TRUKST_DIENAS INTEGER)"},
    // The program's settings of the whole database the shared tables have no
    // column for, one text value per key (schema/OwnSettings.h).
    {kSettingsTable,
     "Tabula DX_IESTATIJUMI: programmas iestatījumi visai datu bāzei (atslēga un vērtība)",
     "CREATE TABLE DX_IESTATIJUMI (ATSLEGA VARCHAR(60) NOT NULL PRIMARY KEY, "
     "VERTIBA VARCHAR(250))"},
    // The clients' signatures of execution sheets, one per sheet.
    {kSignatureTable,
     "Tabula DX_PARAKSTI: klienta paraksts izpildes lapai (attēls, parakstītājs, laiks, lietotājs)",
     "CREATE TABLE DX_PARAKSTI (ISSIZP INTEGER NOT NULL PRIMARY KEY, "
     "PARAKSTS BLOB SUB_TYPE 0 NOT NULL, PARAKSTITAJS VARCHAR(60) NOT NULL, "
     "LAIKS TIMESTAMP NOT NULL, LIETOTAJS VARCHAR(30) NOT NULL)"},
};

void addIndexActions(db::Database& db, PreparePlan& plan) {
    static const QRegularExpression createIndex(
        R"(^\s*CREATE\s+(?:(ASC|ASCENDING|DESC|DESCENDING)\s+)?(?:UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(([^)]*)\))",
        QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QStringList> shapes;  // per table, including the ones planned
    for (const QString& statement : splitScript(definitionScript())) {
        const QRegularExpressionMatch m = createIndex.match(statement);
        if (!m.hasMatch()) continue;
        const QString table = m.captured(3).toUpper();
        QStringList columns;
        for (const QString& c : m.captured(4).split(',')) columns << c.trimmed().toUpper();
        const bool descending = m.captured(1).toUpper().startsWith("DESC");
        if (!shapes.contains(table)) {
            if (!tableExists(db, table)) continue;
            shapes[table] = indexShapes(db, table);
        }
        const QStringList present = tableColumns(db, table);
        bool hasColumns = true;
        for (const QString& c : columns) hasColumns = hasColumns && present.contains(c);
        const QString shape = (descending ? "DESC:" : "ASC:") + columns.join(",");
        if (!hasColumns || shapes[table].contains(shape)) continue;
        shapes[table] << shape;
        // The program's own name: the definition's name with the prefix DX_
        // and without the mark of uniqueness (the other programs never had
        // a unique index there; the program checks its numbers itself).
        QString name = m.captured(2).toUpper();
        name.remove(QRegularExpression("^(IX|UX)_")).remove(QRegularExpression("_UQ$"));
        name = ("DX_" + name).left(31);
        plan.actions.push_back(
            {QString("Indekss %1 uz %2 (%3%4)")
                 .arg(name, table, columns.join(", "), descending ? ", dilstošs" : ""),
             QString("CREATE %1INDEX %2 ON %3 (%4)")
                 .arg(descending ? "DESCENDING " : "", name, table, columns.join(", ")),
             {}});
    }
}

// The maintenance plans with their indexes and generator, each made only
// when missing.
void addMaintenancePlanActions(db::Database& db, PreparePlan& plan) {
    if (!tableExists(db, "DX_APKOPES_PLANI")) {
        plan.actions.push_back({"Tabula DX_APKOPES_PLANI: sērijas preču apkopes plāni",
                                "CREATE TABLE DX_APKOPES_PLANI (ISN INTEGER NOT NULL PRIMARY KEY, "
                                "ISSN INTEGER, ISKLIENT INTEGER, MENESI INTEGER NOT NULL, "
                                "KONS_VEIDS INTEGER, ISIZPILDITAJS INTEGER, "
                                "SAKUMS TIMESTAMP NOT NULL, PIEZIMES VARCHAR(200))",
                                {}});
        plan.actions.push_back({"Indekss DX_APKOPES_PLANI_SN uz DX_APKOPES_PLANI (ISSN)",
                                "CREATE INDEX DX_APKOPES_PLANI_SN ON DX_APKOPES_PLANI (ISSN)",
                                {}});
        plan.actions.push_back({"Indekss DX_APKOPES_PLANI_KL uz DX_APKOPES_PLANI (ISKLIENT)",
                                "CREATE INDEX DX_APKOPES_PLANI_KL ON DX_APKOPES_PLANI (ISKLIENT)",
                                {}});
    }
    if (!generatorExists(db, "DX_APKOPES_PLANIGEN"))
        plan.actions.push_back({"Ģenerators DX_APKOPES_PLANIGEN: jaunas DX_APKOPES_PLANI atslēgas",
                                "CREATE SEQUENCE DX_APKOPES_PLANIGEN",
                                {}});
}

// Indexes on the names in the Latvian order of the long name lists, so that
// their first screens come from an index, and either way on the clients' and
// agents' names, which the document register and data management's list
// walk to the rows they name; each made only when missing.
void addLatvianNameIndexActions(db::Database& db, PreparePlan& plan) {
    const struct {
        const char* table;
        bool descending;
    } indexes[] = {{"N_KLIENT", false}, {"N_KLPREC", false}, {"N_KLIENT", true},
                   {"N_AGENTS", false}, {"N_AGENTS", true}};
    for (const auto& index : indexes) {
        const QString name =
            QString("DX_%1_GNOS_LV%2").arg(index.table, index.descending ? "_DESC" : "");
        if (!tableExists(db, index.table) || !tableColumns(db, index.table).contains("GNOS") ||
            exists(db, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N", name))
            continue;
        plan.actions.push_back(
            {QString("Indekss %1 uz %2 (nosaukumi latviešu secībā%3)")
                 .arg(name, index.table, index.descending ? ", dilstošs" : ""),
             QString("CREATE %1INDEX %2 ON %3 COMPUTED BY (%4)")
                 .arg(index.descending ? "DESCENDING " : "", name, index.table, db::LatvianOrder("GNOS")),
             {}});
    }
}

}  // namespace

const QStringList& WrittenTables() {
    static const QStringList tables = [] {
        QStringList t{kVersionTable, kPasswordTable, kBackupTable,       kSignatureTable,
                      "O_USERS",     "O_DIENAS_DX",  "DX_APKOPES_PLANI", "DX_GAIDAMIE_IESTAT",
                      kSettingsTable};
        t << TriggerKeyedTables() << ProgramKeyedTables();
        t.removeDuplicates();
        return t;
    }();
    return tables;
}

OwnObjects ReadOwnObjects(db::Database& db) {
    OwnObjects objects;
    if (!tableExists(db, kVersionTable)) return objects;
    db::Statement select(db, "SELECT VERSIJA, KODETAS_PAROLES FROM DX_DATUBAZE WHERE ISN = 1");
    select.execute();
    if (select.next()) {
        objects.version = select.value(0).toInt();
        objects.codedPasswords = select.value(1).toString() == "T";
    }
    select.close();
    return objects;
}

std::optional<LastBackup> ReadLastBackup(db::Database& db) {
    if (!tableExists(db, kBackupTable)) return std::nullopt;
    db::Statement select(db, "SELECT LAIKS, FAILS, IZMERS FROM DX_KOPIJAS WHERE ISN = 1");
    select.execute();
    std::optional<LastBackup> last;
    if (select.next())
        last = LastBackup{select.value(0).toDateTime(), select.value(1).toString(),
                          qint64(select.value(2).toDouble())};
    select.close();
    return last;
}

bool RecordBackup(db::Database& db, const LastBackup& backup) {
    if (!tableExists(db, kBackupTable)) return false;
    db::Statement write(db,
                        "UPDATE OR INSERT INTO DX_KOPIJAS (ISN, LAIKS, FAILS, IZMERS) "
                        "VALUES (1, :LAIKS, :FAILS, :IZMERS) MATCHING (ISN)");
    write.set("LAIKS", backup.time)
        .set("FAILS", backup.file.right(250))
        .set("IZMERS", double(backup.bytes))
        .execute();
    db.defaultTransaction().commit();
    return true;
}

bool OwnTableExists(db::Database& db, const QString& table) {
    const QString fact = QStringLiteral("ownTables");
    std::optional<QVariant> tables = db.definitionFact(fact);
    if (!tables) {
        db::Statement select(db, db.readTransaction(),
                             "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                             "WHERE RDB$RELATION_NAME STARTING WITH 'DX_'");
        select.execute();
        QStringList names;
        while (select.next()) names << select.value(0).toString();
        tables = names;
        db.setDefinitionFact(fact, names);
    }
    return tables->toStringList().contains(table);
}

QString NewerDatabaseText(const OwnObjects& objects) {
    if (objects.version <= kOwnObjectsVersion) return {};
    return QString(
               "Datu bāzi ir sagatavojusi jaunāka programmas versija (datu bāzes versija %1, "
               "šī programma zina versiju %2). Lietojiet jaunāko programmu; vecāku datu bāzi "
               "administrators atjauno ar komandu \"dorvinex-db prepare\".")
        .arg(objects.version)
        .arg(kOwnObjectsVersion);
}

QString PrepareCommandText() {
    return "Datu bāze vēl nav sagatavota šai programmai: administratoram tā jāsagatavo ar "
           "komandu \"dorvinex-db prepare\".";
}

PreparePlan PlanPreparation(db::Database& db, bool codedPasswords) {
    PreparePlan plan;
    const OwnObjects found = ReadOwnObjects(db);
    plan.fromVersion = found.version;
    plan.refusal = NewerDatabaseText(found);
    if (!plan.refusal.isEmpty()) return plan;
    for (const char* table : {"O_SERVIS_PIET", "O_REALIZ_PIET"})
        if (tableExists(db, table)) plan.notes << repeatedNumbers(db, table);

    // The program's own tables, key generators, the indexes of the lists and
    // checks, the maintenance plans (version 2), the names' Latvian order and
    // the database's own settings (version 3), the sales lists' orders, the
    // documents' orders by names and the indexes data management's list
    // walks: descending numbers and dates, the documents' persons, the
    // names either way (version 4). Each is made only when missing, so a
    // later version may repeat none of them.
    const bool hasVersionTable = tableExists(db, kVersionTable);
    for (const OwnTable& table : kOwnTables)
        if (!tableExists(db, table.name))
            plan.actions.push_back({table.text, table.definition, {}});
    for (const QString& table : ProgramKeyedTables()) {
        if (!tableExists(db, table) || !db::KeyGenerator(db, table).isEmpty()) continue;
        const QString generator = "DX_" + table + "GEN";
        plan.actions.push_back({QString("Ģenerators %1: jaunas %2 atslēgas").arg(generator, table),
                                "CREATE SEQUENCE " + generator,
                                {}});
        plan.actions.push_back(
            {QString("Ģenerators %1 pārcelts aiz MAX(ISN) no %2").arg(generator, table),
             {},
             [table](db::Database& d) { db::MoveKeyGeneratorPastKeys(d, table); }});
    }
    for (const QString& table : TriggerKeyedTables()) {
        if (!tableExists(db, table) || !generatorExists(db, table + "GEN")) continue;
        db::Statement lag(
            db, QString("SELECT COALESCE(MAX(ISN), 0) - GEN_ID(%1GEN, 0) FROM %1").arg(table));
        const qint64 behind = lag.scalar().toLongLong();
        if (behind <= 0) continue;
        plan.actions.push_back(
            {QString("Ģenerators %1GEN pārcelts aiz MAX(ISN) no %1 "
                     "(atpaliek par %2)")
                 .arg(table)
                 .arg(behind),
             {},
             [table](db::Database& d) { db::MoveKeyGeneratorPastKeys(d, table); }});
    }
    addIndexActions(db, plan);
    addMaintenancePlanActions(db, plan);
    addLatvianNameIndexActions(db, plan);
    if (found.version < kOwnObjectsVersion) {
        const bool coded =
            hasVersionTable ? found.codedPasswords : codedPasswords && !passwordsAreHashes(db);
        const int version = kOwnObjectsVersion;
        plan.actions.push_back(
            {QString("Versijas rinda: %1 (bija %2); noliktavas programma lasa lietotāju "
                     "paroles: %3")
                 .arg(version)
                 .arg(found.version)
                 .arg(coded ? "jā" : "nē"),
             {},
             [version, coded](db::Database& d) {
                 db::Statement(d, "DELETE FROM DX_DATUBAZE WHERE ISN = 1").execute();
                 db::Statement insert(d,
                                      "INSERT INTO DX_DATUBAZE (ISN, VERSIJA, KODETAS_PAROLES) "
                                      "VALUES (1, :V, :K)");
                 insert.set("V", version).set("K", coded ? "T" : "F").execute();
             }});
    }
    return plan;
}

void RunPreparation(db::Database& db, const PreparePlan& plan,
                    const std::function<void(const QString&)>& say) {
    if (!plan.refusal.isEmpty()) throw db::DbError("prepare", plan.refusal);
    db::Transaction& tr = db.defaultTransaction();
    if (tr.isActive()) tr.commit();
    QStringList made;  // the definitions' objects, to drop when the rows fail
    try {
        for (const PrepareAction& action : plan.actions) {
            if (action.definition.isEmpty()) continue;
            if (say) say(action.text);
            db::Statement(db, action.definition).execute();
            made << action.definition;
        }
        if (tr.isActive()) tr.commit();
    } catch (const db::DbError&) {
        if (tr.isActive()) tr.rollback();
        throw;
    }
    try {
        for (const PrepareAction& action : plan.actions) {
            if (!action.rows) continue;
            if (say) say(action.text);
            action.rows(db);
        }
        if (tr.isActive()) tr.commit();
    } catch (const db::DbError&) {
        if (tr.isActive()) tr.rollback();
        // The objects made a moment ago go again, so that nothing stays half
        // made; a failure here leaves them for the next run to find.
        static const QRegularExpression object(
            R"(^CREATE\s+(?:DESCENDING\s+)?(TABLE|SEQUENCE|INDEX)\s+(\w+))");
        try {
            for (auto it = made.rbegin(); it != made.rend(); ++it) {
                const auto m = object.match(*it);
                if (m.hasMatch())
                    db::Statement(db, "DROP " + m.captured(1) + " " + m.captured(2)).execute();
            }
            if (tr.isActive()) tr.commit();
        } catch (const db::DbError&) {
            if (tr.isActive()) tr.rollback();
        }
        throw;
    }
}

}  // namespace dx::schema
