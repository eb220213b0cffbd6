#pragma once

#include <QString>
#include <QVariantMap>

namespace dx::bench {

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

private:
    struct Handles;
    Handles* m_h;
};

}  // namespace dx::bench
