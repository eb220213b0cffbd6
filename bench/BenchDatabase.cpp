#include "bench/BenchDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <cstdio>

#include <QHash>
#include <functional>
#include <stdexcept>

#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "tools/dorvinex-db/DemoData.h"

namespace dx::bench {

QDate benchToday() { return QDate(2024, 6, 14); }

namespace {

QString cacheFolder() {
    const auto env = QProcessEnvironment::systemEnvironment();
    const QString folder = env.value("DX_BENCH_CACHE", QDir::homePath() + "/.cache/dorvinex-bench");
    QDir().mkpath(folder);
    return folder;
}

// The definition and the version of the program's own objects (the indexes
// and tables its preparing command adds) name the files: either changing
// makes new ones.
QString schemaTag() {
    const QByteArray schema =
        QCryptographicHash::hash((schema::definitionScript() + QString::number(schema::kOwnObjectsVersion)).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return QString("%1-v%2").arg(QString::fromLatin1(schema)).arg(tools::kDemoGeneratorVersion);
}

// Makes `target` once with `make` (given a file name to fill), under a
// private name renamed at the end, so a second program never opens a
// half-made file.
QString madeOnce(const QString& target, const std::function<void(const QString&)>& make) {
    if (QFile::exists(target)) return target;
    std::fprintf(stderr, "Veido %s (vienreiz)...\n", qPrintable(target));
    QElapsedTimer timer;
    timer.start();
    const QString building = target + QString(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(building);
    make(building);
    QFile::rename(building, target);
    QFile::remove(building);
    std::fprintf(stderr, "Gatavs pēc %.1f s.\n", timer.elapsed() / 1000.0);
    return target;
}

// Inserts `copies` copies of every row of `table` with keys moved by
// multiples of `step`, and of `parentColumn` (when given) by the same amount.
// `renumbered` names a text column of numbers under a unique index (the
// request numbers): the k-th copy's number is the original plus k times
// `numberStep`, padded to the column's 15 places as the program pads them.
void copyRows(db::Database& db, const QString& table, int copies, int step,
              const QString& parentColumn, const QString& renumbered = {}, int numberStep = 0) {
    db::Statement columns(db,
                          "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
                          "ORDER BY RDB$FIELD_POSITION");
    columns.set("T", table).execute();
    QStringList names;
    while (columns.next()) names << columns.value(0).toString();
    for (int k = 1; k <= copies; ++k) {
        // Dialect 1 has no 64-bit integers: the sums stay within INTEGER.
        QStringList values;
        for (const QString& c : names) {
            if (c == "ISN" || c == parentColumn)
                values << c + " + " + QString::number(k * step);
            else if (c == renumbered)
                values << QString(
                              "LPAD(CAST(CAST(TRIM(%1) AS INTEGER) + %2 AS VARCHAR(15)), 15, ' ')")
                              .arg(c)
                              .arg(k * numberStep);
            else
                values << c;
        }
        db::Statement insert(db, "INSERT INTO " + table + " (" + names.join(", ") + ") SELECT " +
                                     values.join(", ") + " FROM " + table + " WHERE ISN < " +
                                     QString::number(step));
        insert.execute();
        db.defaultTransaction().commitRetaining();
    }
}

}  // namespace

QString demoDatabasePath(tools::DemoSize size) {
    static QHash<int, QString> paths;
    if (paths.contains(int(size))) return paths[int(size)];
    const QString target =
        QString("%1/demo-%2-%3.fdb").arg(cacheFolder(), tools::demoSizeName(size), schemaTag());
    paths[int(size)] = madeOnce(target, [size](const QString& file) {
        db::ConnectParams params;
        params.location = file;
        auto db = schema::createDatabase(params, security::generatePassword());
        tools::DemoData demo(*db, size, 1, benchToday());
        demo.generate();
        schema::updateIndexStatistics(*db);
        db->detach();
    });
    return paths[int(size)];
}

QString millionDatabasePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    const QString large = demoDatabasePath(tools::DemoSize::Large);
    path = madeOnce(QString("%1/demo-million-%2.fdb").arg(cacheFolder(), schemaTag()), [&](const QString& file) {
        if (!QFile::copy(large, file)) throw std::runtime_error("cannot copy the large demo database");
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        auto db = attach(file);
        constexpr int kStep = 10'000'000;  // above every key of the large demo
        if (db::Statement(*db, "SELECT MAX(ISN) FROM O_SERVIS_PIET").scalar().toInt() >= kStep ||
            db::Statement(*db, "SELECT MAX(ISN) FROM O_SERVIS_IZP").scalar().toInt() >= kStep)
            throw std::runtime_error("the large demo's keys reach the copies' step");
        // The request numbers of the copies come after every number of the
        // large demo, which never reaches a million.
        constexpr int kNumberStep = 1'000'000;
        if (db::Statement(*db, "SELECT MAX(CAST(TRIM(NUMURS) AS INTEGER)) FROM O_SERVIS_PIET")
                .scalar()
                .toInt() >= kNumberStep)
            throw std::runtime_error("the large demo's request numbers reach the copies' step");
        copyRows(*db, "O_SERVIS_PIET", 9, kStep, {}, "NUMURS", kNumberStep);
        copyRows(*db, "O_SERVIS_IZP", 9, kStep, "ISPARENT");
        db->defaultTransaction().commit();
        schema::updateIndexStatistics(*db);
        db->detach();
    });
    return path;
}

QStringList benchSizes() {
    const QString sizes = QProcessEnvironment::systemEnvironment().value("DX_BENCH_SIZES", "medium");
    return sizes.split(',', Qt::SkipEmptyParts);
}

QString databaseOfSize(const QString& size) {
    if (size == "million") return millionDatabasePath();
    const auto parsed = tools::parseDemoSize(size);
    if (!parsed) throw std::runtime_error("unknown benchmark size: " + size.toStdString());
    return demoDatabasePath(*parsed);
}

ScratchCopy::ScratchCopy() {
    m_path = m_dir.filePath("bench.fdb");
    if (!QFile::copy(demoDatabasePath(), m_path)) throw std::runtime_error("cannot copy the demo database");
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<db::Database> attach(const QString& path) {
    db::ConnectParams params;
    params.location = path;
    return db::Database::attach(params);
}

}  // namespace dx::bench
