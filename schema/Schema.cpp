/*
 * Creates and maintains the database schema from the definition script built into the program's
 * resources. splitScript cuts that script into single statements, respecting quotes, comments and
 * SET TERM. applyDefinition runs every statement, addMissingIndexes runs only the CREATE INDEX
 * statements whose index the catalog lacks, and updateIndexStatistics issues SET STATISTICS for
 * each non-system index. createDatabase chains these on a new database and adds the ADMIN user.
 * Each statement runs on the default transaction and is committed on its own, so a failure leaves
 * the earlier statements in place.
 */
#include "schema/Schema.h"

#include <QFile>
#include <QRegularExpression>

#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"

namespace dx::schema {
namespace {

// The piece without its whole-line "--" comments.
QString withoutCommentLines(const QString& piece) {
    QStringList kept;
    // Only lines whose first non-blank characters are "--" are dropped. A comment after code on
    // the same line stays.
    for (const QString& line : piece.split('\n'))
        if (!line.trimmed().startsWith("--")) kept << line;
    return kept.join('\n').trimmed();
}

}  // namespace

QStringList splitScript(const QString& script) {
    static const QRegularExpression setTerm(R"(^\s*SET\s+TERM\s+(\S+)\s*$)",
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = ";";
    QString current;
    qsizetype i = 0;
    auto finish = [&]() {
        const QString text = withoutCommentLines(current);
        current.clear();
        if (text.isEmpty()) return;
        // With ";" as the terminator, "SET TERM ^ ;" ends at its ";" as "SET TERM ^". That sets
        // the terminator to "^" and yields no statement. A later "SET TERM ; ^" ends at "^" and
        // sets the terminator back.
        const auto match = setTerm.match(text);
        if (match.hasMatch()) {
            terminator = match.captured(1);
            return;
        }
        statements << text;
    };
    while (i < script.size()) {
        const QChar c = script[i];
        // Quoted text is copied whole, so a terminator inside it does not split the statement. A
        // quote with no closing partner takes the rest of the script.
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
    QFile file(":/dorvinex/schema.sql");
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError("schema", "Datu bāzes definīcija nav atrodama programmā.");
    return QString::fromUtf8(file.readAll());
}

void applyDefinition(db::Database& db) {
    db::Transaction& tr = db.defaultTransaction();
    for (const QString& sql : splitScript(definitionScript())) {
        try {
            db::Statement statement(db, sql);
            statement.execute();
            // Committing after each statement keeps every successful statement, even if a later
            // one fails.
            tr.commit();
        } catch (const db::DbError& e) {
            if (tr.isActive()) tr.rollback();
            // The rethrown error carries the first 200 characters of the failing statement.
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
    db::Statement insert(db,
                         "INSERT INTO O_USERS (GNOS, PASWORD, DX_IESPEJAS, ISAGENTS, SHOWDISABLED) "
                         "VALUES (:GNOS, :PASWORD, :DX_IESPEJAS, :ISAGENTS, 'T')");
    // The name is upper-cased before CodeText is applied.
    insert.set("GNOS", security::CodeText(name.toUpper()))
        .set("PASWORD", passwordHash)
        .set("DX_IESPEJAS", rights)
        .set("ISAGENTS", agentIsn);
    insert.execute();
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

QStringList addMissingIndexes(db::Database& db) {
    static const QRegularExpression createIndex(
        R"(^\s*CREATE\s+(?:(?:ASC|ASCENDING|DESC|DESCENDING)\s+)?(?:UNIQUE\s+)?INDEX\s+(\w+)\s)",
        QRegularExpression::CaseInsensitiveOption);
    const QStringList present = indexNames(db);
    QStringList added;
    db::Transaction& tr = db.defaultTransaction();
    for (const QString& statement : splitScript(definitionScript())) {
        // Captures the index name after optional ASC/DESC and UNIQUE words. The name must be
        // followed by whitespace.
        const QRegularExpressionMatch m = createIndex.match(statement);
        if (!m.hasMatch()) continue;
        // The name is upper-cased because the catalog stores unquoted names in upper case.
        const QString name = m.captured(1).toUpper();
        // present is read once before the loop, so indexes added here are not added to it.
        if (present.contains(name)) continue;
        try {
            // The statement is the program's own definition, never a user's.
            db::Statement(db, statement).execute();
            tr.commit();
        } catch (const db::DbError& e) {
            if (tr.isActive()) tr.rollback();
            throw db::DbError("index", e.message() + "\n" + name, e.sqlCode(), e.engineCode());
        }
        added << name;
    }
    return added;
}

int updateIndexStatistics(db::Database& db) {
    const QStringList names = indexNames(db);
    db::Transaction& tr = db.defaultTransaction();
    for (const QString& name : names) {
        try {
            // Index names come from the catalog, never from a user. Dialect 1
            // has no quoted names: the definition's are plain upper-case ones.
            static const QRegularExpression plain("^[A-Z][A-Z0-9_$]*$");
            // The name is pasted into the statement text rather than bound, so it must match the
            // plain upper-case pattern first.
            if (!plain.match(name).hasMatch())
                throw db::DbError("index statistics", "Indeksa nosaukums nav vienkāršs.");
            db::Statement(db, "SET STATISTICS INDEX " + name).execute();
            tr.commit();
        } catch (const db::DbError& e) {
            if (tr.isActive()) tr.rollback();
            throw db::DbError("index statistics", e.message() + "\n" + name, e.sqlCode(),
                              e.engineCode());
        }
    }
    // Returns how many indexes were processed, which is every name read from the catalog.
    return int(names.size());
}

std::unique_ptr<db::Database> createDatabase(const db::ConnectParams& params,
                                             const QString& adminPassword) {
    // The order matters: tables and indexes first, then the ADMIN user with an empty rights
    // string, and statistics last so every created index gets them.
    auto db = db::Database::create(params);
    applyDefinition(*db);
    addUser(*db, "ADMIN", adminPassword, QString());
    updateIndexStatistics(*db);
    return db;
}

}  // namespace dx::schema
