/*
 * Splits scripts written for isql into single statements and runs them against a database,
 * committing after each one. It also reads the shipped definition script and lists its text-blob
 * columns, adds program users with a coded name and a hashed password, and refreshes index
 * statistics. createDatabase ties these together in order: the definition, the program's own
 * objects, the ADMIN user, then the statistics. Every failing statement surfaces as db::DbError.
 */
#include "schema/Schema.h"

#include <QFile>
#include <QRegularExpression>

#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"

namespace dx::schema {
namespace {

// The piece without its whole-line "--" comments.
QString withoutCommentLines(const QString& piece) {
    // Only lines whose trimmed text starts with "--" are dropped; a statement with a trailing
    // comment keeps it, and a piece of comments alone comes back empty.
    QStringList kept;
    for (const QString& line : piece.split('\n'))
        if (!line.trimmed().startsWith("--")) kept << line;
    return kept.join('\n').trimmed();
}

}  // namespace

QStringList splitScript(const QString& script) {
    // The piece "SET TERM ^ ;" is ended by the old terminator ";", so finish() sees "SET TERM ^"
    // and captures "^" as the new terminator.
    static const QRegularExpression setTerm(R"(^\s*SET\s+TERM\s+(\S+)\s*$)",
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = ";";
    QString current;
    qsizetype i = 0;
    // Comment lines are removed before the SET TERM match, so a SET TERM preceded by comments
    // still switches the terminator and is never kept as a statement.
    auto finish = [&]() {
        const QString text = withoutCommentLines(current);
        current.clear();
        if (text.isEmpty()) return;
        const auto match = setTerm.match(text);
        if (match.hasMatch()) {
            terminator = match.captured(1);
            return;
        }
        statements << text;
    };
    while (i < script.size()) {
        const QChar c = script[i];
        // Quoted text is copied whole, so a terminator inside a string never splits it; a doubled
        // quote closes and reopens, and an unclosed quote runs to the end of the script.
        if (c == '\'' || c == '"') {
            const qsizetype end = script.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? script.size() : end + 1;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (c == '-' && script.mid(i, 2) == "--") {
            const qsizetype end = script.indexOf('\n', i);
            const qsizetype stop = end < 0 ? script.size() : end;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (c == '/' && script.mid(i, 2) == "/*") {
            const qsizetype end = script.indexOf("*/", i + 2);
            const qsizetype stop = end < 0 ? script.size() : end + 2;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (script.mid(i, terminator.size()) == terminator) {
            i += terminator.size();
            finish();
        } else {
            current += c;
            ++i;
        }
    }
    // Text after the last terminator still becomes a statement.
    finish();
    return statements;
}

QString definitionScript() {
    // The definition is read from the program's Qt resources on each call.
    QFile file(":/dorvinex/schema.sql");
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError("schema", "Datu bāzes definīcija nav atrodama programmā.");
    return QString::fromUtf8(file.readAll());
}

QSet<QString> textBlobColumns() {
    static const QRegularExpression textBlob(R"((\w+)\s+BLOB\s+SUB_TYPE\s+1\b)",
                                             QRegularExpression::CaseInsensitiveOption);
    QSet<QString> columns;
    // The word before "BLOB SUB_TYPE 1" is taken as the column name, e.g. "NOTE BLOB SUB_TYPE 1"
    // gives NOTE.
    for (auto it = textBlob.globalMatch(definitionScript()); it.hasNext();)
        columns << it.next().captured(1).toUpper();
    return columns;
}

void applyDefinition(db::Database& db) { runScript(db, definitionScript()); }

void runScript(db::Database& db, const QString& script) {
    db::Transaction& tr = db.defaultTransaction();
    for (const QString& sql : splitScript(script)) {
        try {
            db::Statement statement(db, sql);
            statement.execute();
            // Each statement commits on its own, so a later statement sees the tables made before
            // it; a failure rolls back only the current one.
            tr.commit();
        } catch (const db::DbError& e) {
            if (tr.isActive()) tr.rollback();
            // The first 200 characters of the failing statement are added to the engine's message;
            // the SQL and engine codes are kept.
            throw db::DbError("schema", e.message() + "\n" + sql.left(200), e.sqlCode(),
                              e.engineCode());
        }
    }
}

void addUser(db::Database& db, const QString& name, const QString& password, const QString& rights,
             const QVariant& agentIsn) {
    addUserWithHash(db, name, security::hashPassword(password), rights, agentIsn);
}

void addUserWithHash(db::Database& db, const QString& name, const QString& passwordHash,
                     const QString& rights, const QVariant& agentIsn) {
    // Both inserts share the default transaction and are committed together, so if either throws,
    // this function commits neither.
    const int isn = db::NewKey(db, "O_USERS");
    db::Statement insert(db,
                         "INSERT INTO O_USERS (ISN, GNOS, DX_IESPEJAS, ISAGENTS, SHOWDISABLED) "
                         "VALUES (:ISN, :GNOS, :DX_IESPEJAS, :ISAGENTS, 'T')");
    insert.set("ISN", isn)
        .set("GNOS", security::CodeText(name.toUpper()))
        .set("DX_IESPEJAS", rights)
        .set("ISAGENTS", agentIsn);
    insert.execute();
    db::Statement hash(db, "INSERT INTO DX_PAROLES (ISUSERS, PAROLE) VALUES (:ISN, :PAROLE)");
    hash.set("ISN", isn).set("PAROLE", passwordHash).execute();
    db.defaultTransaction().commit();
}

QStringList indexNames(db::Database& db) {
    db::Statement select(db,
                         "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$INDEX_NAME");
    select.execute();
    QStringList names;
    while (select.next()) names << select.value(0).toString();
    return names;
}

StatisticsResult updateIndexStatistics(db::Database& db) {
    // The program's own indexes and those of the tables it writes; the
    // other programs' indexes on the tables it only reads are theirs.
    db::Statement select(db,
                         "SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$INDEX_NAME");
    select.execute();
    QStringList names;
    while (select.next()) {
        const QString name = select.value(0).toString();
        // Only indexes named with "DX_" or on tables the program writes are kept.
        if (name.startsWith("DX_") || WrittenTables().contains(select.value(1).toString()))
            names << name;
    }
    select.close();
    StatisticsResult result;
    db::Transaction& tr = db.defaultTransaction();
    // Work already open is committed first, so a rollback after one failing index cannot discard
    // it.
    if (tr.isActive()) tr.commit();
    // The name is joined into the SQL text, so only names made of upper-case letters, digits, "_"
    // and "$" are used.
    static const QRegularExpression plain("^[A-Z][A-Z0-9_$]*$");
    for (const QString& name : names) {
        // Index names come from the catalog, never from a user. Dialect 1
        // has no quoted names: the ones here are plain upper-case ones.
        if (!plain.match(name).hasMatch()) {
            result.failures << QString("%1: nosaukums nav vienkāršs, izlaists").arg(name);
            continue;
        }
        // Each index on its own: a missing right or a lock on one index
        // leaves the others to be computed.
        try {
            db::Statement(db, "SET STATISTICS INDEX " + name).execute();
            tr.commit();
            ++result.counted;
        } catch (const db::DbError& e) {
            if (tr.isActive()) tr.rollback();
            result.failures << QString("%1: %2").arg(name, e.message());
        }
    }
    return result;
}

std::unique_ptr<db::Database> createDatabase(const db::ConnectParams& params,
                                             const QString& adminPassword) {
    auto db = db::Database::create(params);
    applyDefinition(*db);
    // A new database: no other program reads its users' passwords.
    RunPreparation(*db, PlanPreparation(*db, false));
    addUser(*db, "ADMIN", adminPassword, QString());
    // The result is not checked: an index whose statistics fail does not stop the creation.
    updateIndexStatistics(*db);
    return db;
}

}  // namespace dx::schema
