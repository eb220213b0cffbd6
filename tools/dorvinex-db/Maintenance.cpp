#include "tools/dorvinex-db/Maintenance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <map>
#include <set>

#include "db/DbError.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"

namespace dx::tools {
namespace {

const char kBackupSuffix[] = ".fbk.gz";

QString seconds(const QElapsedTimer& timer) {
    return QString::number(timer.elapsed() / 1000.0, 'f', 1) + " s";
}

QString megabytes(qint64 bytes) {
    return bytes < 1048576 ? QString::number((bytes + 1023) / 1024) + " kB"
                           : QString::number(bytes / 1048576.0, 'f', 1) + " MB";
}

// A temporary file's name beside `path`, hidden and marked as unfinished.
QString partName(const QString& path, const QString& what) {
    const QFileInfo info(path);
    return info.absolutePath() + "/." + info.fileName() + "." + what + "-" +
           QString::number(QCoreApplication::applicationPid());
}

// The unfinished files of the running command, also for a stop by a signal
// (Ctrl+C, or systemd stopping the nightly backup): the handler may only
// unlink, so the names wait here already encoded.
constexpr int kMaxParts = 4;
char g_parts[kMaxParts][4096];
volatile sig_atomic_t g_partsUsed[kMaxParts];

extern "C" void removePartsAndExit(int signal) {
    for (int i = 0; i < kMaxParts; ++i)
        if (g_partsUsed[i]) ::unlink(g_parts[i]);
    ::_exit(128 + signal);
}

// Removes the temporary files it names when it goes (or when the process is
// stopped by SIGINT or SIGTERM), unless released.
class TemporaryFiles {
public:
    TemporaryFiles() {
        struct sigaction action {};
        action.sa_handler = removePartsAndExit;
        sigemptyset(&action.sa_mask);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    }
    ~TemporaryFiles() {
        const QStringList paths = m_paths;
        for (const QString& path : paths) {
            release(path);
            QFile::remove(path);
        }
    }
    const QString& add(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        for (int i = 0; i < kMaxParts; ++i)
            if (!g_partsUsed[i] && size_t(name.size()) < sizeof g_parts[i]) {
                qstrcpy(g_parts[i], name.constData());
                g_partsUsed[i] = 1;
                break;
            }
        m_paths << path;
        return m_paths.last();
    }
    void release(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        for (int i = 0; i < kMaxParts; ++i)
            if (g_partsUsed[i] && name == g_parts[i]) g_partsUsed[i] = 0;
        m_paths.removeAll(path);
    }

private:
    QStringList m_paths;
};

// Writes everything of `fd` to disk; false on failure.
bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies `from` into `to` through zlib: compressing when `compress`, else
// reading a gzip file (or a plain one, which gzread passes through).
// Returns an error text, or empty on success.
QString gzipCopy(const QString& from, const QString& to, bool compress) {
    // A backup holds every row, the password hashes too: its files are the
    // owner's alone.
    const int fd =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return QString("Nevar izveidot failu: %1").arg(to);
    QFile plain(compress ? from : to);
    gzFile gz = nullptr;
    bool opened = false;
    if (compress) {
        opened = plain.open(QIODevice::ReadOnly);
        gz = gzdopen(fd, "wb6");
    } else {
        opened = plain.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        gz = gzopen(QFile::encodeName(from).constData(), "rb");
    }
    if (!opened || !gz) {
        if (gz) gzclose(gz);
        if (!compress && !opened) ::close(fd);
        return QString("Nevar atvērt failu: %1").arg(from);
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    QString error;
    for (;;) {
        if (compress) {
            const qint64 n = plain.read(buffer.data(), buffer.size());
            if (n < 0) error = QString("Nevar nolasīt failu: %1").arg(from);
            if (n <= 0) break;
            if (gzwrite(gz, buffer.constData(), unsigned(n)) != int(n)) {
                error = QString("Nevar ierakstīt failu: %1").arg(to);
                break;
            }
        } else {
            const int n = gzread(gz, buffer.data(), unsigned(buffer.size()));
            if (n < 0) error = QString("Bojāts saspiests fails: %1").arg(from);
            if (n <= 0) break;
            if (plain.write(buffer.constData(), n) != n) {
                error = QString("Nevar ierakstīt failu: %1 (%2)").arg(to, plain.errorString());
                break;
            }
        }
    }
    if (gzclose(gz) != Z_OK && error.isEmpty())
        error = QString("Nevar pabeigt failu: %1").arg(compress ? to : from);
    plain.close();
    return error;
}

// Gives `path` to the owner of its folder (a server's data or backup
// folder), so that a server reading or writing there as its own user can;
// only root can, and only root needs to.
void giveToFolderOwner(const QString& path) {
    if (::geteuid() != 0) return;
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0) return;
    if (::chown(QFile::encodeName(path).constData(), folder.st_uid, folder.st_gid) != 0) {
        // The server reports a file it cannot read.
    }
}

// The persistent user tables (no views, no temporary tables).
QStringList userTables(db::Database& database) {
    db::Statement select(database,
                         "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                         "WHERE RDB$VIEW_BLR IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                         "AND COALESCE(RDB$RELATION_TYPE, 0) = 0 ORDER BY 1");
    select.execute();
    QStringList tables;
    while (select.next()) tables << select.value(0).toString();
    return tables;
}

std::map<QString, qint64> rowCounts(db::Database& database, const QStringList& tables) {
    std::map<QString, qint64> counts;
    for (const QString& table : tables)
        counts[table] = db::Statement(database, QString("SELECT COUNT(*) FROM %1").arg(table))
                            .scalar()
                            .toLongLong();
    return counts;
}

// A checksum over every row of the program's own tables (DX_...), in the
// order of their first column.
QByteArray ownChecksum(db::Database& database, const QStringList& tables) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& table : tables) {
        if (!table.startsWith("DX_")) continue;
        hash.addData(table.toUtf8());
        db::Statement select(database, QString("SELECT * FROM %1 ORDER BY 1").arg(table));
        select.execute();
        while (select.next()) {
            for (int i = 0; i < select.columnCount(); ++i) {
                const QVariant v = select.value(i);
                hash.addData((v.isNull() ? QString("<null>") : v.toString()).toUtf8());
                hash.addData(QByteArrayView("\x1f"));
            }
            hash.addData(QByteArrayView("\x1e"));
        }
    }
    return hash.result();
}

// Reads the backup's report: each table's count of records written, in the
// backup's own snapshot.
class BackupReport {
public:
    BackupReport(QTextStream& out, int tables) : m_out(out), m_tables(tables) {}
    void take(const QString& reported) {
        QString line = reported;
        if (line.startsWith("gbak:")) line = line.mid(5).trimmed();
        static const QRegularExpression table(R"(writing data for table (\S+))");
        static const QRegularExpression records(R"((\d+) records? written)");
        if (const auto m = table.match(line); m.hasMatch()) {
            m_current = m.captured(1);
            ++m_done;
            m_out << "  " << m_done << "/" << m_tables << " " << m_current << "\n";
            m_out.flush();
        } else if (const auto m = records.match(line); m.hasMatch() && !m_current.isEmpty()) {
            // A long table's count is reported every so many records, then
            // once at its end: the last one counts.
            m_written[m_current] = m.captured(1).toLongLong();
        } else if (line.startsWith("writing ")) {
            m_current.clear();  // indexes, triggers, ... after the data
        }
    }
    const std::map<QString, qint64>& written() const { return m_written; }

private:
    QTextStream& m_out;
    int m_tables, m_done = 0;
    QString m_current;
    std::map<QString, qint64> m_written;
};

// The differences between the source as the backup saw it and the restore.
QStringList compareRestore(const QStringList& tables, const std::map<QString, qint64>& written,
                           const std::map<QString, qint64>& restored) {
    QStringList differences;
    for (const QString& table : tables) {
        const auto w = written.find(table);
        const auto r = restored.find(table);
        if (w == written.end())
            differences << QString("tabula %1 nav rezerves kopijā").arg(table);
        else if (r == restored.end())
            differences << QString("tabula %1 nav atjaunota").arg(table);
        else if (w->second != r->second)
            differences << QString("tabulā %1 kopijā ierakstītas %2 rindas, atjaunotas %3")
                               .arg(table)
                               .arg(w->second)
                               .arg(r->second);
    }
    return differences;
}

// The backups of a folder, newest first.
QFileInfoList backupsOf(const QString& folder) {
    return QDir(folder).entryInfoList({QString("*") + kBackupSuffix}, QDir::Files, QDir::Time);
}

QString newBackupName(const QString& folder) {
    return QDir(folder).filePath(
        "dorvinex-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + kBackupSuffix);
}

// An open file holding the engine's lock (flock, exclusive), or -1.
int lockDatabaseFile(const QString& path, int waitMs) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        if (errno != EINTR && (errno != EWOULDBLOCK || timer.elapsed() >= waitMs)) break;
        QThread::msleep(100);
    }
    ::close(fd);
    return -1;
}

// Ends the reading transaction, so the next read sees what is committed now.
void endReading(db::Database& database) {
    db::Transaction& tr = database.defaultTransaction();
    if (tr.isActive()) tr.commit();
}

db::ConnectParams sameEngine(const db::ConnectParams& params, const QString& path) {
    db::ConnectParams other = params;
    const QString server = db::Services::serverOf(params.location);
    other.location = server.isEmpty() ? path : server + ":" + path;
    return other;
}

}  // namespace

ValidationSummary summariseValidation(const QStringList& lines) {
    static const QRegularExpression relation(R"(^(?:[\d:.]+\s+)?Relation \d+ \(.*\) is ok)");
    static const QRegularExpression error(R"(error|corrupt|wrong|damaged|broken|orphan)",
                                          QRegularExpression::CaseInsensitiveOption);
    ValidationSummary summary;
    for (const QString& line : lines) {
        if (relation.match(line).hasMatch())
            ++summary.tables;
        else if (error.match(line).hasMatch())
            summary.errors << line;
    }
    return summary;
}

bool databaseFileInUse(const QString& path, int waitMs) {
    const int fd = lockDatabaseFile(path, waitMs);
    if (fd < 0) return QFileInfo::exists(path);
    ::close(fd);
    return false;
}

int backupDatabase(const db::ConnectParams& source, const QString& file,
                   const BackupOptions& options, QTextStream& out, QTextStream& err) {
    auto fail = [&err](const QString& text) {
        err << "Rezerves kopija nav izveidota: " << text << "\n";
        err.flush();
        return 1;
    };
    const QString target = QFileInfo(file).isDir() ? newBackupName(file) : file;
    const QFileInfo targetInfo(target);
    if (!targetInfo.absoluteDir().exists())
        return fail(QString("mape neeksistē: %1").arg(targetInfo.absolutePath()));
    if (targetInfo.isSymLink()) return fail(QString("%1 ir simboliska saite").arg(target));
    QElapsedTimer timer;
    timer.start();
    TemporaryFiles temporary;
    const QString backupPart = temporary.add(partName(target, "kopija") + ".fbk");
    const QString packedPart = temporary.add(partName(target, "kopija") + ".gz");
    try {
        const std::unique_ptr<db::Database> database = db::Database::attach(source);
        const QStringList tables = userTables(*database);
        const QByteArray before = ownChecksum(*database, tables);
        endReading(*database);
        out << "Rezerves kopija: " << source.location << " -> " << target << "\n";
        out.flush();
        BackupReport report(out, int(tables.size()));
        db::Services(source).backup(db::Services::pathOf(source.location), backupPart,
                                    [&report](const QString& line) { report.take(line); });
        const QByteArray after = ownChecksum(*database, tables);
        endReading(*database);

        if (!QFileInfo::exists(backupPart))
            return fail(QString("serveris kopiju ierakstīja savā datorā (%1), ne šajā: servera "
                                "datu bāzes kopiju veido uz servera datora")
                            .arg(backupPart));
        out << "Saspiež...\n";
        out.flush();
        if (const QString e = gzipCopy(backupPart, packedPart, true); !e.isEmpty()) return fail(e);
        QFile::remove(backupPart);
        if (!syncFile(packedPart))
            return fail(QString("nevar ierakstīt diskā: %1").arg(packedPart));

        // The proof: the file as written, restored by the embedded engine
        // into a scratch database of its own.
        out << "Pārbauda: atjauno kopiju pagaidu datu bāzē...\n";
        out.flush();
        QTemporaryDir scratchDir;
        if (!scratchDir.isValid()) return fail("nevar izveidot pagaidu mapi");
        const QString scratchBackup = scratchDir.filePath("kopija.fbk");
        if (const QString e = gzipCopy(packedPart, scratchBackup, false); !e.isEmpty())
            return fail(e);
        db::ConnectParams scratch;
        scratch.location = scratchDir.filePath("parbaude.fdb");
        db::Services(scratch).restore(scratchBackup, scratch.location, {});
        QFile::remove(scratchBackup);
        if (options.beforeCompare) options.beforeCompare(scratch);
        std::map<QString, qint64> restored;
        QByteArray restoredChecksum;
        {
            const std::unique_ptr<db::Database> copy = db::Database::attach(scratch);
            const QStringList restoredTables = userTables(*copy);
            restored = rowCounts(*copy, restoredTables);
            restoredChecksum = ownChecksum(*copy, restoredTables);
            endReading(*copy);
            copy->detach();
        }
        QStringList differences = compareRestore(tables, report.written(), restored);
        if (restoredChecksum != before && restoredChecksum != after)
            differences << "programmas tabulu (DX_) kontrolsumma atšķiras no avota";
        if (!differences.isEmpty())
            return fail("atjaunotā kopija neatbilst avotam: " + differences.join("; "));

        if (::rename(QFile::encodeName(packedPart).constData(),
                     QFile::encodeName(target).constData()) != 0)
            return fail(QString("nevar pārdēvēt %1 par %2").arg(packedPart, target));
        temporary.release(packedPart);
        const qint64 bytes = QFileInfo(target).size();
        qint64 rows = 0;
        for (const auto& [table, count] : report.written()) rows += count;
        out << "Rezerves kopija pārbaudīta un saglabāta: " << target << " (" << megabytes(bytes)
            << ", tabulas: " << tables.size() << ", rindas: " << rows << ", laiks "
            << seconds(timer) << ")\n";
        out.flush();
        if (!schema::RecordBackup(*database, {QDateTime::currentDateTime(), target, bytes}))
            err << "Brīdinājums: datu bāze nav sagatavota šai programmas versijai (dorvinex-db "
                   "prepare), tāpēc pēdējās kopijas datums tajā nav ierakstīts.\n";
        database->detach();
    } catch (const db::DbError& e) {
        return fail(e.message());
    }
    if (options.keep > 0) {
        const QFileInfoList backups = backupsOf(targetInfo.absolutePath());
        for (qsizetype i = options.keep; i < backups.size(); ++i) {
            if (QFile::remove(backups[i].filePath()))
                out << "Vecā kopija izdzēsta: " << backups[i].fileName() << "\n";
            else
                err << "Brīdinājums: nevar izdzēst veco kopiju " << backups[i].filePath() << "\n";
        }
    }
    out.flush();
    err.flush();
    return 0;
}

int restoreDatabase(const QString& file, const db::ConnectParams& target, bool replace,
                    QTextStream& out, QTextStream& err) {
    auto fail = [&err](const QString& text) {
        err << "Datu bāze nav atjaunota: " << text << "\n";
        err.flush();
        return 1;
    };
    const QString path = db::Services::pathOf(target.location);
    const QFileInfo info(path);
    if (!QFileInfo(file).isFile()) return fail(QString("nav kopijas faila %1").arg(file));
    if (!info.absoluteDir().exists())
        return fail(QString("mape neeksistē uz šī datora: %1").arg(info.absolutePath()));
    if (info.isSymLink()) return fail(QString("%1 ir simboliska saite").arg(path));
    const bool exists = info.exists();
    const QString inUse =
        QString(
            "datu bāzi %1 pašlaik lieto (tai ir pieslēgusies programma vai Firebird "
            "serveris); to var aizstāt tikai tad, kad neviens nav pieslēdzies")
            .arg(path);
    if (exists && !replace)
        return fail(QString("%1 jau eksistē; lai to aizstātu, norādiet --replace").arg(path));
    if (exists && databaseFileInUse(path)) return fail(inUse);

    QElapsedTimer timer;
    timer.start();
    TemporaryFiles temporary;
    const QString backupPart = temporary.add(partName(path, "atjauno") + ".fbk");
    const QString databasePart = temporary.add(partName(path, "atjauno") + ".fdb");
    out << "Atjauno " << file << " -> " << target.location << "\n";
    out.flush();
    if (const QString e = gzipCopy(file, backupPart, false); !e.isEmpty()) return fail(e);
    // A server reads the backup and writes the new file itself.
    giveToFolderOwner(backupPart);
    int tables = 0;
    try {
        db::Services(target).restore(backupPart, databasePart, [&](const QString& line) {
            static const QRegularExpression table(R"(restoring data for table (\S+))");
            if (const auto m = table.match(line); m.hasMatch()) {
                out << "  " << ++tables << " " << m.captured(1) << "\n";
                out.flush();
            }
        });
        QFile::remove(backupPart);
        const std::unique_ptr<db::Database> restored =
            db::Database::attach(sameEngine(target, databasePart));
        const schema::OwnObjects objects = schema::ReadOwnObjects(*restored);
        restored->detach();
        if (const QString newer = schema::NewerDatabaseText(objects); !newer.isEmpty())
            return fail(newer);
        if (!objects.prepared() || objects.version < schema::kOwnObjectsVersion)
            err << "Brīdinājums: atjaunotā datu bāze nav sagatavota šai programmas versijai; "
                   "pirms darba palaidiet \"dorvinex-db prepare "
                << target.location << "\".\n";
        else
            out << "Programmas objektu versija: " << objects.version << "\n";
    } catch (const db::DbError& e) {
        return fail(e.message());
    }
    // The old file is held locked while the new one takes its name: no
    // engine can open it between the check and the rename.
    int lock = -1;
    if (exists) {
        lock = lockDatabaseFile(path, 3000);
        if (lock < 0) return fail(inUse);
        struct stat old {};
        if (::fstat(lock, &old) == 0) {
            const QByteArray part = QFile::encodeName(databasePart);
            ::chmod(part.constData(), old.st_mode & 07777);
            if (::chown(part.constData(), old.st_uid, old.st_gid) != 0) {
                // Only root may give the file away; the restored file keeps
                // the engine's owner.
            }
        }
    }
    const bool renamed = ::rename(QFile::encodeName(databasePart).constData(),
                                  QFile::encodeName(path).constData()) == 0;
    if (lock >= 0) ::close(lock);
    if (!renamed) return fail(QString("nevar pārdēvēt %1 par %2").arg(databasePart, path));
    temporary.release(databasePart);
    out << "Datu bāze atjaunota: " << target.location << " (tabulas ar datiem: " << tables
        << ", laiks " << seconds(timer) << ")\n";
    out.flush();
    err.flush();
    return 0;
}

int checkDatabase(const db::ConnectParams& database, QTextStream& out, QTextStream& err) {
    QStringList lines;
    try {
        db::Services(database).validate(db::Services::pathOf(database.location),
                                        [&lines](const QString& line) {
                                            if (!line.isEmpty()) lines << line;
                                        });
    } catch (const db::DbError& e) {
        err << "Datu bāzi neizdevās pārbaudīt: " << e.message() << "\n";
        err.flush();
        return 1;
    }
    const ValidationSummary summary = summariseValidation(lines);
    if (summary.errors.isEmpty()) {
        out << "Datu bāze ir vesela: pārbaudītas tabulas: " << summary.tables << ", kļūdu nav ("
            << database.location << ").\n";
        out.flush();
        return 0;
    }
    err << "Datu bāzē atrastas kļūdas (" << database.location << "):\n";
    for (const QString& line : summary.errors) err << "  " << line << "\n";
    err << "Atjaunojiet datu bāzi no pēdējās labās rezerves kopijas (dorvinex-db restore) "
           "vai lūdziet palīdzību Firebird speciālistam.\n";
    err.flush();
    return 1;
}

}  // namespace dx::tools
