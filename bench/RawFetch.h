#pragma once

#include <QString>
#include <QVariantMap>
#include <string>
#include <vector>

namespace dx::bench {

/// Every row of a table held in memory as the client API gave it (blob
/// contents included), to be written again elsewhere with insertRows().
struct RawTable {
    struct Column {
        std::string name;
        short type = 0, scale = 0, length = 0, subtype = 0;
    };
    struct Value {
        bool null = false;
        std::string bytes;  // the fetch buffer's bytes, or a blob's contents
    };
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
};

/// The floor a list is measured against: the Firebird client API alone, on
/// its own attachment to a local database file (character set and dialect as
/// the program's), running a statement in a read-only read-committed
/// transaction and fetching rows into the engine's buffers with no conversion
/// at all. Named parameters (":NAME") are bound from a map: dates, integers
/// and texts.
class RawConnection {
public:
    explicit RawConnection(const QString& path);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    /// Prepares and runs `sql`, fetches up to `maxRows` rows (every row when
    /// negative) and returns how many came; each fetched row's bytes are
    /// touched, so nothing can be skipped.
    qint64 fetch(const QString& sql, const QVariantMap& params, qint64 maxRows = -1);

    /// Reads every row of `table` into memory.
    RawTable readTable(const QString& table);
    /// Runs `sql` (no parameters, no result) and commits.
    void run(const QString& sql);
    /// Inserts every row of `table` with one prepared INSERT of all its
    /// columns, committing every `batch` rows and at the end.
    void insertRows(const RawTable& table, int batch);

private:
    struct Handles;
    Handles* m_h;
};

}  // namespace dx::bench
