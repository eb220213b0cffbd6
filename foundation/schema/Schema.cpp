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
        const auto match = setTerm.match(text);
        if (match.hasMatch()) {
            terminator = match.captured(1);
            return;
        }
        statements << text;
    };
    while (i < script.size()) {
        const QChar c = script[i];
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
            tr.commit();
        } catch (const db::DbError& e) {
            if (tr.isActive()) tr.rollback();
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

namespace {

// The repeated values of `columns` (a comma list) in `table`, one text per
// value with the keys (ISN) of its rows; empty when every value is its own.
// The names come from the program's definition, never from a user.
QStringList repeatedValues(db::Database& db, const QString& table, const QString& columns) {
    db::Statement hasKey(db,
                         "SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                         "WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = 'ISN'");
    const bool keyed = hasKey.set("T", table.toUpper()).scalar().toInt() > 0;
    QStringList parts;
    for (const QString& c : columns.split(',')) parts << c.trimmed();
    QString values;
    for (const QString& c : parts)
        values += (values.isEmpty() ? "" : " || ', ' || ") + QString("COALESCE(%1, '')").arg(c);
    db::Statement select(db, QString("SELECT %1, COUNT(*), %2 FROM %3 GROUP BY %4 "
                                     "HAVING COUNT(*) > 1 ORDER BY 1")
                                 .arg(values, keyed ? "LIST(ISN, ', ')" : "''", table,
                                      parts.join(", ")));
    select.execute();
    QStringList repeated;
    while (select.next()) {
        QString text = QString("'%1' (%2 rindas").arg(select.value(0).toString().trimmed())
                           .arg(select.value(1).toInt());
        if (keyed) text += ", ISN " + select.value(2).toString();
        repeated << text + ")";
    }
    return repeated;
}

}  // namespace

MissingIndexes addMissingIndexes(db::Database& db) {
    static const QRegularExpression createIndex(
        R"(^\s*CREATE\s+(?:(?:ASC|ASCENDING|DESC|DESCENDING)\s+)?(UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(([^)]*)\))",
        QRegularExpression::CaseInsensitiveOption);
    const QStringList present = indexNames(db);
    MissingIndexes result;
    db::Transaction& tr = db.defaultTransaction();
    for (const QString& statement : splitScript(definitionScript())) {
        const QRegularExpressionMatch m = createIndex.match(statement);
        if (!m.hasMatch()) continue;
        const QString name = m.captured(2).toUpper();
        if (present.contains(name)) continue;
        try {
            if (!m.captured(1).isEmpty()) {
                const QStringList repeated = repeatedValues(db, m.captured(3), m.captured(4));
                tr.commit();
                if (!repeated.isEmpty()) {
                    result.duplicates << QString("Indekss %1 nav izveidots: %2 (%3) vērtības "
                                                 "atkārtojas: %4")
                                             .arg(name, m.captured(3).toUpper(),
                                                  m.captured(4).trimmed().toUpper(),
                                                  repeated.join("; "));
                    continue;
                }
            }
            // The statement is the program's own definition, never a user's.
            db::Statement(db, statement).execute();
            tr.commit();
        } catch (const db::DbError& e) {
            if (tr.isActive()) tr.rollback();
            throw db::DbError("index", e.message() + "\n" + name, e.sqlCode(), e.engineCode());
        }
        result.added << name;
    }
    return result;
}

int updateIndexStatistics(db::Database& db) {
    const QStringList names = indexNames(db);
    db::Transaction& tr = db.defaultTransaction();
    for (const QString& name : names) {
        try {
            // Index names come from the catalog, never from a user. Dialect 1
            // has no quoted names: the definition's are plain upper-case ones.
            static const QRegularExpression plain("^[A-Z][A-Z0-9_$]*$");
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
    return int(names.size());
}

std::unique_ptr<db::Database> createDatabase(const db::ConnectParams& params,
                                             const QString& adminPassword) {
    auto db = db::Database::create(params);
    applyDefinition(*db);
    addUser(*db, "ADMIN", adminPassword, QString());
    updateIndexStatistics(*db);
    return db;
}

}  // namespace dx::schema
