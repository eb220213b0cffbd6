#include "tools/dorvinex-db/Maintenance.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "tools/dorvinex-db/BackupFile.h"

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

// The refusal of a folder this process cannot write a file into, naming the
// folder and the user who needs to: empty when it can.
QString unwritableFolder(const QString& folder) {
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0) return {};
    const passwd* user = ::getpwuid(::geteuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name)
                              : QString::number(::geteuid());
    return QString("mapē %1 nevar ierakstīt: lietotājam %2, kas palaiž šo komandu, tajā vajag "
                   "rakstīšanas tiesības (piemēram, chown %2 %1)")
        .arg(folder, name);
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

// Reads the engine's report of a restore: each table's count of records
// taken from the backup, and whether the restore reached the backup's end.
// A restore that meets the end of the file before the backup's end asks for
// the next volume on the engine's own console and ends as if it had
// succeeded: only its report tells, as it never says it is finishing.
class RestoreReport {
public:
    explicit RestoreReport(QTextStream* out = nullptr) : m_out(out) {}
    void take(const QString& reported) {
        QString line = reported;
        if (line.startsWith("gbak:")) line = line.mid(5).trimmed();
        static const QRegularExpression table(R"(^restoring data for table (\S+))");
        static const QRegularExpression records(R"(^(\d+) records? restored)");
        if (const auto m = table.match(line); m.hasMatch()) {
            m_current = m.captured(1);
            m_rows[m_current] = 0;
            if (m_out) {
                *m_out << "  " << m_rows.size() << " " << m_current << "\n";
                m_out->flush();
            }
        } else if (const auto m = records.match(line); m.hasMatch() && !m_current.isEmpty()) {
            // A long table's count is reported every so many records, then
            // once at its end: the last one counts.
            m_rows[m_current] = m.captured(1).toLongLong();
        } else if (line.startsWith("finishing, closing, and going home")) {
            m_finished = true;
        }
    }
    const std::map<QString, qint64>& rows() const { return m_rows; }
    bool finished() const { return m_finished; }

private:
    QTextStream* m_out;
    QString m_current;
    std::map<QString, qint64> m_rows;
    bool m_finished = false;
};

// What a restored database holds that its restore's report, its proof or
// the source as seen before and after the backup do not: the tables whose
// rows differ. A source table that changed while the backup ran is compared
// with the report and the proof only.
QStringList compareRestore(const std::map<QString, qint64>& restored, const RestoreReport& report,
                           const std::map<QString, qint64>* expected,
                           const std::map<QString, qint64>* before = nullptr,
                           const std::map<QString, qint64>* after = nullptr) {
    QStringList differences;
    if (!report.finished())
        differences << "kopijas beigas trūkst (atjaunošana nesasniedza kopijas beigas)";
    auto countIn = [](const std::map<QString, qint64>& counts, const QString& table) {
        const auto found = counts.find(table);
        return found == counts.end() ? std::optional<qint64>() : found->second;
    };
    for (const auto& [table, count] : restored) {
        const qint64 read = countIn(report.rows(), table).value_or(0);
        if (read != count)
            differences << QString("tabulā %1 no kopijas nolasītas %2 rindas, atjaunotas %3")
                               .arg(table)
                               .arg(read)
                               .arg(count);
        if (expected) {
            const auto e = countIn(*expected, table);
            if (!e)
                differences << QString("tabula %1 nav kopijas pierādījumā").arg(table);
            else if (*e != count)
                differences << QString("tabulā %1 kopijā ierakstītas %2 rindas, atjaunotas %3")
                                   .arg(table)
                                   .arg(*e)
                                   .arg(count);
        }
        if (before && after) {
            const auto b = countIn(*before, table), a = countIn(*after, table);
            if (b && a && *b == *a && *b != count)
                differences << QString("tabulā %1 avotā ir %2 rindas, atjaunotas %3")
                                   .arg(table)
                                   .arg(*b)
                                   .arg(count);
        }
    }
    for (const std::map<QString, qint64>* counts : {expected, before})
        if (counts)
            for (const auto& [table, count] : *counts)
                if (!restored.count(table))
                    differences << QString("tabula %1 nav atjaunota").arg(table);
    differences.removeDuplicates();
    return differences;
}

// While it lives, this process's standard input is /dev/null.
class NoInput {
public:
    NoInput() : m_saved(::dup(STDIN_FILENO)) {
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
    }
    ~NoInput() {
        if (m_saved < 0) return;
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
    }
    NoInput(const NoInput&) = delete;
    NoInput& operator=(const NoInput&) = delete;

private:
    int m_saved;
};

// Restores `backup` into the new database `databasePath` through `services`
// and counts the rows of every table of the result (opened as `result`).
struct RestoredDatabase {
    RestoreReport report;
    std::map<QString, qint64> rows;
    schema::OwnObjects objects;
};
RestoredDatabase restoreAndCount(db::Services& services, const QString& backup,
                                 const db::ConnectParams& result, QTextStream* out) {
    RestoredDatabase restored{RestoreReport(out), {}, {}};
    {
        // The embedded engine asks for a backup's next volume on this
        // process's console: it gets no answer, and the restore ends.
        const NoInput noInput;
        services.restore(backup, db::Services::pathOf(result.location),
                         [&](const QString& line) { restored.report.take(line); });
    }
    const std::unique_ptr<db::Database> database = db::Database::attach(result);
    restored.rows = rowCounts(*database, userTables(*database));
    restored.objects = schema::ReadOwnObjects(*database);
    endReading(*database);
    database->detach();
    return restored;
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

namespace {

// A line of the full validation's summary: "Number of index page errors : 1".
const QRegularExpression& summaryLine() {
    static const QRegularExpression line(R"(Number of (.+) (errors|warnings)\s*:\s*(\d+))");
    return line;
}

}  // namespace

bool FullValidationFound(const QStringList& engineLines) {
    for (const QString& line : engineLines) {
        const auto m = summaryLine().match(line);
        if ((m.hasMatch() && m.captured(2) == "errors" && m.captured(3).toInt() > 0) ||
            line.contains("appears corrupt") || line.contains("wrong type"))
            return true;
    }
    return false;
}

QStringList FullValidationFindings(const QStringList& engineLines) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"record level", "ierakstu"},        {"blob page", "BLOB lapu"},
        {"data page", "datu lapu"},          {"index page", "indeksu lapu"},
        {"pointer page", "rādītāju lapu"},   {"transaction page", "transakciju lapu"},
        {"database page", "datu bāzes lapu"}};
    QStringList findings;
    for (const QString& line : engineLines) {
        const auto m = summaryLine().match(line);
        if (m.hasMatch()) {
            QString kind = m.captured(1);
            for (const auto& [english, latvian] : kinds)
                if (kind == english) kind = latvian;
            findings << QString("%1 %2: %3")
                            .arg(kind, m.captured(2) == "errors" ? "kļūdas" : "brīdinājumi",
                                 m.captured(3));
        } else if (line.startsWith("page ") && line.contains("wrong type")) {
            static const QRegularExpression page(R"(^page (\d+) is of wrong type)");
            if (const auto p = page.match(line); p.hasMatch())
                findings << QString("lapa %1 ir bojāta (nepareizs lapas veids)").arg(p.captured(1));
        }
    }
    findings.removeDuplicates();
    return findings;
}

QString RestoreFailureText(const QString& backup, const QString& folder,
                           const QString& engineText) {
    // The engine creates the new file itself: a server as its own user.
    if (engineText.contains("Permission denied") || engineText.contains("open O_CREAT"))
        return QString("datu bāzes dzinējs nevar izveidot failu mapē %1: Firebird servera "
                       "lietotājam (Debian: firebird) vajag rakstīšanas tiesības šajā mapē "
                       "(%2)")
            .arg(folder, engineText);
    return QString("rezerves kopiju %1 neizdevās atjaunot, tā var būt bojāta vai nepilnīga: %2")
        .arg(backup, engineText);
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
    if (const QString refusal = unwritableFolder(targetInfo.absolutePath()); !refusal.isEmpty())
        return fail(refusal);
    QElapsedTimer timer;
    timer.start();
    TemporaryFiles temporary;
    const QString packedPart = temporary.add(partName(target, "kopija") + ".gz");
    try {
        const std::unique_ptr<db::Database> database = db::Database::attach(source);
        const QStringList tables = userTables(*database);
        const QByteArray before = ownChecksum(*database, tables);
        const std::map<QString, qint64> rowsBefore = rowCounts(*database, tables);
        endReading(*database);
        out << "Rezerves kopija: " << source.location << " -> " << target << "\n";
        out.flush();
        // The engine streams the backup here, where it is compressed into a
        // file of the owner's alone: no uncompressed copy is ever written.
        BackupFileWriter writer(packedPart);
        if (!writer.error().isEmpty()) return fail(writer.error());
        const QDateTime taken = QDateTime::currentDateTime();
        qint64 reported = 0;
        db::Services(source).backupToStream(
            db::Services::pathOf(source.location), [&](const char* data, int size) {
                writer.write(data, size);
                if (writer.bytes() - reported >= (64 << 20)) {
                    reported = writer.bytes();
                    out << "  " << megabytes(reported) << "\n";
                    out.flush();
                }
            });
        if (!writer.finishStream()) return fail(writer.error());
        const QByteArray after = ownChecksum(*database, tables);
        const std::map<QString, qint64> rowsAfter = rowCounts(*database, tables);
        endReading(*database);

        // The proof: the file as written, read back and restored by the
        // embedded engine into a scratch database of its own.
        out << "Pārbauda: atjauno kopiju pagaidu datu bāzē...\n";
        out.flush();
        QTemporaryDir scratchDir;
        if (!scratchDir.isValid()) return fail("nevar izveidot pagaidu mapi");
        const QString scratchBackup = scratchDir.filePath("kopija.fbk");
        const UnpackedBackup unpacked = UnpackBackup(packedPart, scratchBackup);
        if (!unpacked.refusal.isEmpty()) return fail(unpacked.refusal);
        if (unpacked.bytes != writer.bytes() || unpacked.sha256 != writer.sha256())
            return fail(QString("no diska nolasītā kopija %1 atšķiras no ierakstītās").arg(packedPart));
        db::ConnectParams scratch;
        scratch.location = scratchDir.filePath("parbaude.fdb");
        db::Services scratchEngine(scratch);
        RestoredDatabase restored = restoreAndCount(scratchEngine, scratchBackup, scratch, nullptr);
        QFile::remove(scratchBackup);
        if (options.beforeCompare) {
            options.beforeCompare(scratch);
            const std::unique_ptr<db::Database> copy = db::Database::attach(scratch);
            restored.rows = rowCounts(*copy, userTables(*copy));
            endReading(*copy);
            copy->detach();
        }
        QByteArray restoredChecksum;
        {
            const std::unique_ptr<db::Database> copy = db::Database::attach(scratch);
            restoredChecksum = ownChecksum(*copy, userTables(*copy));
            endReading(*copy);
            copy->detach();
        }
        QStringList differences =
            compareRestore(restored.rows, restored.report, nullptr, &rowsBefore, &rowsAfter);
        if (restoredChecksum != before && restoredChecksum != after)
            differences << "programmas tabulu (DX_) kontrolsumma atšķiras no avota";
        if (!differences.isEmpty())
            return fail("atjaunotā kopija neatbilst avotam: " + differences.join("; "));

        if (!writer.appendProof({taken, writer.bytes(), writer.sha256(), restored.rows}))
            return fail(writer.error());
        if (::rename(QFile::encodeName(packedPart).constData(),
                     QFile::encodeName(target).constData()) != 0)
            return fail(QString("nevar pārdēvēt %1 par %2").arg(packedPart, target));
        temporary.release(packedPart);
        const qint64 bytes = QFileInfo(target).size();
        qint64 rows = 0;
        for (const auto& [table, count] : restored.rows) rows += count;
        out << "Rezerves kopija pārbaudīta un saglabāta: " << target << " (" << megabytes(bytes)
            << ", tabulas: " << tables.size() << ", rindas: " << rows << ", laiks "
            << seconds(timer) << ")\n";
        out.flush();
        if (!schema::RecordBackup(*database, {taken, target, bytes}))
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
    int tables = 0;
    // A backup that is damaged or cut short is refused before anything is
    // restored (its proof, or the compressed file's own check), or after the
    // restore into the temporary file (the engine's report, the counts).
    const UnpackedBackup unpacked = UnpackBackup(file, backupPart);
    if (!unpacked.refusal.isEmpty()) return fail(unpacked.refusal);
    // A server reads the backup and writes the new file itself.
    giveToFolderOwner(backupPart);
    try {
        db::Services engine(target);
        const db::ConnectParams result = sameEngine(target, databasePart);
        RestoredDatabase restored;
        try {
            restored = restoreAndCount(engine, backupPart, result, &out);
        } catch (const db::DbError& e) {
            return fail(RestoreFailureText(file, info.absolutePath(), e.message()));
        }
        QFile::remove(backupPart);
        const QStringList differences = compareRestore(
            restored.rows, restored.report, unpacked.proof ? &unpacked.proof->rows : nullptr);
        if (!differences.isEmpty())
            return fail(QString("rezerves kopija %1 ir bojāta vai nepilnīga: %2")
                            .arg(file, differences.join("; ")));
        const schema::OwnObjects& objects = restored.objects;
        if (const QString newer = schema::NewerDatabaseText(objects); !newer.isEmpty())
            return fail(newer);
        if (!objects.prepared() || objects.version < schema::kOwnObjectsVersion) {
            err << "Brīdinājums: atjaunotā datu bāze nav sagatavota šai programmas versijai; "
                   "pirms darba palaidiet \"dorvinex-db prepare "
                << target.location << "\".\n";
        } else {
            out << "Programmas objektu versija: " << objects.version << "\n";
            // The restored database names the backup it came from as its last.
            const QFileInfo backup(file);
            const std::unique_ptr<db::Database> database = db::Database::attach(result);
            schema::RecordBackup(*database, {unpacked.proof ? unpacked.proof->taken
                                                            : backup.lastModified(),
                                             backup.absoluteFilePath(), backup.size()});
            database->detach();
        }
        tables = int(restored.report.rows().size());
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
    const QString path = db::Services::pathOf(database.location);
    // The full validation (every page: the system tables, the index pages
    // and roots) needs the database to itself; a database on this computer
    // in use is not even tried, so its users are not held up.
    QString notFull;
    QStringList engineLines;
    if (QFileInfo::exists(path) && databaseFileInUse(path)) {
        notFull = "datu bāzi pašlaik lieto";
    } else {
        try {
            db::Services(database).validateFull(path);
        } catch (const db::DbError& e) {
            for (const QString& line : e.message().split('\n'))
                if (!line.trimmed().isEmpty()) engineLines << line.trimmed().remove(QRegularExpression("^-"));
            if (!FullValidationFound(engineLines)) {
                notFull = e.message();
                engineLines.clear();
            }
        }
    }
    // The online validation names the tables whose pages or indexes are
    // damaged, and is all that can run while the database is in use.
    QStringList lines;
    QString onlineFailure;
    try {
        db::Services(database).validate(path, [&lines](const QString& line) {
            if (!line.isEmpty()) lines << line;
        });
    } catch (const db::DbError& e) {
        onlineFailure = e.message();
    }
    if (!onlineFailure.isEmpty() && engineLines.isEmpty()) {
        err << "Datu bāzi neizdevās pārbaudīt: " << onlineFailure << "\n";
        err.flush();
        return 1;
    }
    const ValidationSummary summary = summariseValidation(lines);
    if (summary.errors.isEmpty() && engineLines.isEmpty()) {
        if (notFull.isEmpty()) {
            out << "Datu bāze ir vesela: pārbaudītas visas lapas (arī sistēmas tabulas un "
                   "indeksi), tabulas: "
                << summary.tables << ", kļūdu nav (" << database.location << ").\n";
            out.flush();
            return 0;
        }
        out << "Lietotāju tabulās un to indeksos kļūdu nav: pārbaudītas tabulas: "
            << summary.tables << " (" << database.location << ").\n";
        err << "Pilnā pārbaude nav izdarīta (" << notFull
            << "): sistēmas tabulas, indeksu saknes lapas un lapas, kas nepieder nevienai "
               "tabulai, nav pārbaudītas. Pilnai pārbaudei apturiet darbstacijas (neviens "
               "nedrīkst būt pieslēdzies) un palaidiet vēlreiz: dorvinex-db check "
            << database.location << "\n";
        out.flush();
        err.flush();
        return 2;
    }
    err << "Datu bāzē atrastas kļūdas (" << database.location << "):\n";
    for (const QString& finding : FullValidationFindings(engineLines)) err << "  " << finding << "\n";
    for (const QString& line : summary.errors) err << "  " << line << "\n";
    if (!engineLines.isEmpty()) {
        err << "Firebird pilnās pārbaudes ziņojums:\n";
        for (const QString& line : engineLines) err << "  " << line << "\n";
    }
    err << "Atjaunojiet datu bāzi no pēdējās labās rezerves kopijas (dorvinex-db restore) "
           "vai lūdziet palīdzību Firebird speciālistam.\n";
    err.flush();
    return 1;
}

}  // namespace dx::tools
