#include "bench/BenchDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <cstdio>

#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "tools/dorvinex-db/DemoData.h"

namespace dx::bench {

QDate benchToday() { return QDate(2024, 6, 14); }

QString demoDatabasePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    const auto env = QProcessEnvironment::systemEnvironment();
    const QString folder = env.value("DX_BENCH_CACHE", QDir::homePath() + "/.cache/dorvinex-bench");
    QDir().mkpath(folder);
    const QByteArray schema =
        QCryptographicHash::hash(schema::definitionScript().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString target = QString("%1/demo-medium-%2-v%3.fdb").arg(folder, QString::fromLatin1(schema)).arg(tools::kDemoGeneratorVersion);
    if (!QFile::exists(target)) {
        std::fprintf(stderr, "Veido vidēju demo datu bāzi %s (vienreiz)...\n", qPrintable(target));
        QElapsedTimer timer;
        timer.start();
        // Made under a private name and renamed, so a second program never
        // opens a half-made file.
        const QString building = target + QString(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile::remove(building);
        db::ConnectParams params;
        params.location = building;
        auto db = schema::createDatabase(params, security::generatePassword());
        tools::DemoData demo(*db, tools::DemoSize::Medium, 1, benchToday());
        demo.generate();
        db->detach();
        QFile::rename(building, target);
        QFile::remove(building);
        std::fprintf(stderr, "Gatavs pēc %.1f s.\n", timer.elapsed() / 1000.0);
    }
    path = target;
    return path;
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
