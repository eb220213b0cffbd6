#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QString>
#include <map>
#include <optional>

namespace dx::tools {

/// What a backup made by this program carries to prove itself whole: the
/// time it was taken, the length and SHA-256 of the engine's backup stream,
/// and each table's count of rows as restored from it. It follows the stream
/// as a text of its own (in a gzip member of its own in the compressed file):
/// a file unpacked by gunzip keeps it at its end, after the stream's end
/// record, where the engine's restore does not read.
struct BackupProof {
    QDateTime taken;
    qint64 bytes = 0;
    QByteArray sha256;  ///< raw, 32 bytes
    std::map<QString, qint64> rows;

    QByteArray text() const;
    /// The proof at the end of `tail` (the last bytes of an unpacked
    /// backup), and how many of those bytes it takes; nothing when `tail`
    /// does not end with one.
    static std::optional<std::pair<BackupProof, qsizetype>> atEndOf(const QByteArray& tail);
};

/// Writes a backup file: a new file readable and writable by its owner
/// alone from its first byte (a backup holds every row, password hashes
/// too), the stream compressed into it as it comes, with its length and
/// SHA-256 counted on the way; then the proof appended and the file written
/// to disk. Errors are kept in error(); after one every call is refused.
class BackupFileWriter {
public:
    /// Creates `path`, which must not exist.
    explicit BackupFileWriter(const QString& path);
    ~BackupFileWriter();
    BackupFileWriter(const BackupFileWriter&) = delete;
    BackupFileWriter& operator=(const BackupFileWriter&) = delete;

    bool write(const char* data, int size);
    /// Ends the stream's part of the file.
    bool finishStream();
    /// Appends the proof and writes the whole file to disk.
    bool appendProof(const BackupProof& proof);

    qint64 bytes() const { return m_bytes; }
    QByteArray sha256() const { return m_hash.result(); }
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& text);

    QString m_path;
    void* m_gz = nullptr;  // gzFile
    qint64 m_bytes = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QString m_error;
};

/// A backup file unpacked for the engine's restore.
struct UnpackedBackup {
    /// Why the file cannot be restored: it is damaged or cut short, or it
    /// cannot be read or written; empty when it may be restored.
    QString refusal;
    /// The proof of a backup made by this program, checked against the
    /// stream (its length and SHA-256) before the restore.
    std::optional<BackupProof> proof;
    /// The stream as read: its length and SHA-256.
    qint64 bytes = 0;
    QByteArray sha256;
};

/// Unpacks the backup `from` (gzip-compressed or not) into the new file
/// `to` (its owner's alone), without its proof, and checks the stream
/// against the proof when the file has one.
UnpackedBackup UnpackBackup(const QString& from, const QString& to);

}  // namespace dx::tools
