/*
 * Writes and unpacks gzip backup files that carry a text proof after the engine's stream.
 * BackupFileWriter creates the file for its owner only and compresses the stream into it while
 * hashing and counting the uncompressed bytes. finishStream closes that gzip member; appendProof
 * then reopens the file for appending, adds the proof as a second gzip member and fsyncs.
 * UnpackBackup reads both members back as one stream and writes all of it except a held-back tail.
 * It then looks for a proof at the very end of that tail, writes the rest of the tail, and checks
 * the length and SHA-256 against the proof. BackupProof::text and atEndOf are the two sides of the
 * proof's format: a fixed first line, key/value lines, and a last line giving the proof's whole
 * length so it can be found from the end.
 */
#include "tools/dorvinex-db/BackupFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace dx::tools {
namespace {

// atEndOf accepts a proof only if the text it measures back from the end starts with this line.
const char kFirstLine[] = "DORVINEX-KOPIJA 1\n";
// Followed by the proof's length in decimal and a newline; atEndOf finds the proof through this
// line.
const char kLastLine[] = "DORVINEX-KOPIJA-BEIGAS ";
// The most a proof takes: thousands of tables.
constexpr qsizetype kMaxProof = 4 << 20;

// m_gz is declared as void* in the header; this turns it back into zlib's handle.
gzFile asGz(void* gz) { return static_cast<gzFile>(gz); }

// O_EXCL makes creation fail if anything exists at the path, O_NOFOLLOW refuses a symbolic link
// there, and mode 0600 is applied from creation, so no other user can read the file at any time.
// Returns -1 with errno set on failure.
int createPrivate(const QString& path) {
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

QString damaged(const QString& file, const QString& why) {
    return QString("rezerves kopija %1 ir bojāta vai nepilnīga: %2").arg(file, why);
}

}  // namespace

// Lines follow kFirstLine in a fixed order: time, byte count, hex SHA-256, then one "rindas" line
// per table in the map's sorted key order.
QByteArray BackupProof::text() const {
    QByteArray body = kFirstLine;
    body += "laiks " + taken.toString(Qt::ISODate).toUtf8() + "\n";
    body += "baiti " + QByteArray::number(bytes) + "\n";
    body += "sha256 " + sha256.toHex() + "\n";
    for (const auto& [table, count] : rows)
        body += "rindas " + QByteArray::number(count) + " " + table.toUtf8() + "\n";
    // The last line gives the proof's whole length, itself included.
    for (qsizetype length = body.size() + qstrlen(kLastLine) + 2;; ++length) {
        // The length counts its own digits, so candidates are tried upward from the smallest
        // possible last line (one digit plus newline). Example: a 200-byte body with the 23-byte
        // prefix starts at 225; "…225\n" makes 227 in all, and 226 also gives 227, so the loop
        // stops at 227.
        const QByteArray last = kLastLine + QByteArray::number(length) + "\n";
        if (body.size() + last.size() == length) return body + last;
    }
}

std::optional<std::pair<BackupProof, qsizetype>> BackupProof::atEndOf(const QByteArray& tail) {
    // A proof's last line always ends with a newline; without one there is no proof.
    if (!tail.endsWith('\n')) return std::nullopt;
    // Searching back from the byte before the final newline finds the end of the previous line;
    // when there is none, -1 + 1 gives 0, the start of tail.
    const qsizetype lineStart = tail.lastIndexOf('\n', tail.size() - 2) + 1;
    const QByteArray last = tail.mid(lineStart);
    if (!last.startsWith(kLastLine)) return std::nullopt;
    bool ok = false;
    // trimmed() drops the final newline before the number is read.
    const qsizetype length = last.mid(qstrlen(kLastLine)).trimmed().toLongLong(&ok);
    // A length beyond the bytes held cannot be a proof within this tail.
    if (!ok || length <= 0 || length > tail.size()) return std::nullopt;
    const QByteArray text = tail.right(length);
    if (!text.startsWith(kFirstLine)) return std::nullopt;
    BackupProof proof;
    bool hasTime = false, hasBytes = false;
    // The split also yields an empty piece after the last newline and the first and last marker
    // lines; lines with other keys are ignored.
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        // For a line with no space, indexOf gives -1, so key and value are both the whole line and
        // no key matches.
        const QByteArray key = line.left(space), value = line.mid(space + 1);
        if (key == "laiks") {
            proof.taken = QDateTime::fromString(QString::fromUtf8(value), Qt::ISODate);
            hasTime = proof.taken.isValid();
        } else if (key == "baiti") {
            proof.bytes = value.toLongLong(&hasBytes);
        } else if (key == "sha256") {
            proof.sha256 = QByteArray::fromHex(value);
        } else if (key == "rindas") {
            const qsizetype gap = value.indexOf(' ');
            bool counted = false;
            const qint64 count = value.left(gap).toLongLong(&counted);
            // A table line must hold a count, a space and a name; a malformed one rejects the
            // whole proof.
            if (!counted || gap < 0) return std::nullopt;
            // If a table name appears twice, the later count wins.
            proof.rows[QString::fromUtf8(value.mid(gap + 1))] = count;
        }
    }
    // Time, byte count and a 32-byte hash are required; table lines may be absent.
    if (!hasTime || !hasBytes || proof.sha256.size() != 32) return std::nullopt;
    return std::make_pair(proof, length);
}

// On any failure m_gz stays null and the error is kept, so every later call returns false.
BackupFileWriter::BackupFileWriter(const QString& path) : m_path(path) {
    const int fd = createPrivate(path);
    if (fd < 0) {
        fail(QString("nevar izveidot failu %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    // "wb6" writes gzip at level 6; on success the gzFile owns fd, so fd is closed here only when
    // gzdopen fails.
    m_gz = gzdopen(fd, "wb6");
    if (!m_gz) {
        ::close(fd);
        fail(QString("nevar izveidot failu %1").arg(path));
    }
}

BackupFileWriter::~BackupFileWriter() {
    if (m_gz) gzclose(asGz(m_gz));
}

// Keeps the first error only, and always returns false so callers can write "return fail(...)".
bool BackupFileWriter::fail(const QString& text) {
    if (m_error.isEmpty()) m_error = text;
    return false;
}

// The count and hash cover the uncompressed bytes given, before compression.
bool BackupFileWriter::write(const char* data, int size) {
    if (!m_error.isEmpty() || !m_gz) return false;
    m_hash.addData(QByteArrayView(data, size));
    m_bytes += size;
    // gzwrite returns the number of uncompressed bytes taken, or 0 on error.
    if (gzwrite(asGz(m_gz), data, unsigned(size)) != size)
        return fail(QString("nevar ierakstīt failu %1").arg(m_path));
    return true;
}

// gzclose writes the member's trailer and closes the descriptor; m_gz is cleared so the destructor
// does not close it again and appendProof can see the stream is finished.
bool BackupFileWriter::finishStream() {
    if (!m_error.isEmpty() || !m_gz) return false;
    const int closed = gzclose(asGz(m_gz));
    m_gz = nullptr;
    if (closed != Z_OK) return fail(QString("nevar pabeigt failu %1").arg(m_path));
    return true;
}

bool BackupFileWriter::appendProof(const BackupProof& proof) {
    // Allowed only after finishStream, when m_gz is null.
    if (!m_error.isEmpty() || m_gz) return false;
    // No O_CREAT: the file written by the stream must still be there.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return fail(QString("nevar atvērt failu %1").arg(m_path));
    const QByteArray text = proof.text();
    // The gzFile gets a duplicate so gzclose closes only the copy and fd stays open for the fsync
    // below.
    const int copy = ::dup(fd);
    // "ab9" starts a new gzip member at the end of the file; gzip readers read concatenated
    // members as one stream.
    gzFile gz = copy < 0 ? nullptr : gzdopen(copy, "ab9");
    bool ok = gz && gzwrite(gz, text.constData(), unsigned(text.size())) == int(text.size());
    if (gz)
        ok = gzclose(gz) == Z_OK && ok;
    else if (copy >= 0)
        ::close(copy);
    // Runs after gzclose has handed the compressed bytes to the file, so the whole file, stream
    // and proof, reaches the disk.
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    // Returns true on success; otherwise the error is recorded and false returned.
    return ok || fail(QString("nevar ierakstīt failu %1").arg(m_path));
}

// The target is created as in the writer: new, not a link, owner-only.
UnpackedBackup UnpackBackup(const QString& from, const QString& to) {
    UnpackedBackup result;
    const int fd = createPrivate(to);
    if (fd < 0) {
        result.refusal = QString("nevar izveidot failu %1").arg(to);
        return result;
    }
    QFile out;
    // AutoCloseHandle makes the QFile close fd when out goes away.
    out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    // zlib's gzread also passes through a file that is not gzip-compressed unchanged.
    gzFile gz = gzopen(QFile::encodeName(from).constData(), "rb");
    if (!gz) {
        result.refusal = QString("nevar atvērt kopijas failu %1").arg(from);
        return result;
    }
    gzbuffer(gz, 1 << 17);
    // The stream goes out as it comes, but for the last bytes, which may
    // be the proof.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 bytes = 0;
    QByteArray pending;
    // Writes, hashes and counts the first n pending bytes and drops them; only the first write
    // error is recorded.
    const auto pass = [&](qsizetype n) {
        hash.addData(QByteArrayView(pending.constData(), n));
        bytes += n;
        const bool written = out.write(pending.constData(), n) == n;
        pending.remove(0, n);
        if (!written && result.refusal.isEmpty())
            result.refusal = QString("nevar ierakstīt failu %1 (%2)").arg(to, out.errorString());
        return written;
    };
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const int n = gzread(gz, buffer.data(), unsigned(buffer.size()));
        if (n <= 0) break;
        pending.append(buffer.constData(), n);
        // Once more than 8 MiB are pending, all but the last 4 MiB are written, so the tail that
        // may hold the proof is always kept. Example: 8 MiB + 1 byte pending passes 4 MiB + 1 and
        // keeps 4 MiB.
        if (pending.size() > 2 * kMaxProof && !pass(pending.size() - kMaxProof)) break;
    }
    int code = Z_OK;
    // gzerror is read before gzclose frees the handle.
    const QString zlibText = QString::fromLatin1(gzerror(gz, &code));
    const int closed = gzclose(gz);
    // A write error on the target is reported before any state of the source.
    if (!result.refusal.isEmpty()) return result;
    // Z_BUF_ERROR is zlib's report of input that ended in the middle of a compressed stream.
    if (code == Z_BUF_ERROR || closed == Z_BUF_ERROR) {
        result.refusal = damaged(from, "saspiestā faila beigas trūkst");
        return result;
    }
    if (code != Z_OK || closed != Z_OK) {
        result.refusal = damaged(from, "saspiestais fails ir bojāts (" + zlibText + ")");
        return result;
    }
    // With no proof the whole remaining tail belongs to the stream.
    const auto proof = BackupProof::atEndOf(pending);
    // On a write failure pass has already set the refusal.
    if (!pass(pending.size() - (proof ? proof->second : 0))) return result;
    if (!out.flush()) {
        result.refusal = QString("nevar ierakstīt failu %1 (%2)").arg(to, out.errorString());
        return result;
    }
    result.bytes = bytes;
    result.sha256 = hash.result();
    // Without a proof the length and hash are returned unchecked and the refusal stays empty.
    if (!proof) return result;
    // The length is compared first, then the hash; proof is set only when both match.
    if (bytes != proof->first.bytes)
        result.refusal = damaged(from, QString("tajā ir %1 baiti no %2, ko kopija norāda")
                                           .arg(bytes)
                                           .arg(proof->first.bytes));
    else if (result.sha256 != proof->first.sha256)
        result.refusal = damaged(from, "tās saturs neatbilst kontrolsummai, kas tajā ierakstīta");
    else
        result.proof = proof->first;
    return result;
}

}  // namespace dx::tools
