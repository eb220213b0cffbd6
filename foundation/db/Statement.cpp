/*
 * Prepares, binds, runs and reads Firebird DSQL statements through the XSQLDA interface,
 * converting between QVariant and the engine's binary formats. A Statement takes a prepared Engine
 * (handle, data areas and description) from the attachment's StatementCache, or prepares a new
 * one. When destroyed, it hands the Engine back to the cache with its cursor closed. Named
 * parameters become markers through parseNamedParams and are bound again on each execute; after
 * next(), value() decodes columns from the output area. A handle from an earlier attachment
 * generation is stale: it is never freed through the engine, and it is prepared again before use.
 */
#include "db/Statement.h"

#include <QByteArrayView>
#include <QHash>
#include <array>
#include <cstdlib>
#include <cstring>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Engine.h"
#include "db/SqlParams.h"
#include "db/StatementCache.h"
#include "db/TextBlobs.h"
#include "db/Transaction.h"
#include "db/Win1257.h"

namespace dx::db {

namespace {

// An XSQLDA with storage for every variable's data and NULL indicator.
struct Buffer {
    // The XSQLDA comes from calloc, so every variable starts zeroed until the engine describes it.
    explicit Buffer(int count) { resize(count); }
    ~Buffer() { std::free(da); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void resize(int count) {
        std::free(da);
        // There is always room for at least one variable, since prepare first describes into a
        // single slot.
        const int n = std::max(count, 1);
        da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
        // Resizing drops all data buffers, so every sqldata pointer must be set again through
        // allocate.
        data.assign(n, QByteArray());
        indicators.assign(n, 0);
    }
    // sqld is what the engine described, and it can exceed sqln; prepare then resizes and
    // describes again.
    int count() const { return da->sqld; }
    XSQLVAR& var(int i) { return da->sqlvar[i]; }

    // Points variable i at a buffer of `size` bytes and its indicator.
    char* allocate(int i, int size) {
        // Each variable owns one QByteArray of at least one byte, and sqldata points into it.
        data[i] = QByteArray(std::max(size, 1), '\0');
        var(i).sqldata = data[i].data();
        var(i).sqlind = &indicators[i];
        return data[i].data();
    }

    XSQLDA* da = nullptr;
    std::vector<QByteArray> data;
    std::vector<short> indicators;
};

// The low bit of sqltype only marks a nullable column, so it is masked off before comparing types.
int baseType(const XSQLVAR& v) { return v.sqltype & ~1; }

QString upperName(const char* name, short length);

// A blob of text: sub-type 1, or sub-type 0 in a column that holds text
// (db/TextBlobs.h: an older database's text blobs).
bool isTextBlob(const XSQLVAR& v) {
    return v.sqlsubtype == 1 ||
           (v.sqlsubtype == 0 && IsTextBlobColumn(upperName(v.sqlname, v.sqlname_length)));
}

FieldType fieldTypeOf(const XSQLVAR& v) {
    switch (baseType(v)) {
        case SQL_SHORT:
            // A negative scale marks a NUMERIC or DECIMAL held as an integer, for example
            // NUMERIC(9,2) as SQL_LONG with scale -2.
            return v.sqlscale < 0 ? FieldType::Numeric : FieldType::SmallInt;
        case SQL_LONG:
            return v.sqlscale < 0 ? FieldType::Numeric : FieldType::Integer;
        case SQL_INT64:
            return v.sqlscale < 0 ? FieldType::Numeric : FieldType::BigInt;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return FieldType::Double;
        case SQL_TIMESTAMP:
            return FieldType::Timestamp;
        case SQL_TYPE_DATE:
            return FieldType::Date;
        case SQL_TYPE_TIME:
            return FieldType::Time;
        case SQL_TEXT:
        case SQL_VARYING:
            return FieldType::Text;
        case SQL_BLOB:
            return isTextBlob(v) ? FieldType::TextBlob : FieldType::BinaryBlob;
        case SQL_BOOLEAN:
            return FieldType::Boolean;
        default:
            return FieldType::Other;
    }
}

QString upperName(const char* name, short length) {
    // The engine's names come as fixed arrays with a length; trimming drops their padding, and the
    // upper case makes lookups case-free.
    return QString::fromLatin1(name, length).trimmed().toUpper();
}

double scaled(qint64 value, int scale) {
    double result = double(value);
    // Dividing once per step of scale gives 12345 with scale -2 as 123.45.
    for (int i = 0; i < -scale; ++i) result /= 10.0;
    return result;
}

// A timestamp is a day number counted from 17 November 1858 (the Modified
// Julian Day) and ten-thousandths of a second since midnight. Converted by
// arithmetic: the client's own helpers go through mktime and the time-zone
// files for every value.
constexpr qint64 kMjdOffset = 2400001;  // Julian day of 17 November 1858
constexpr qint64 kTicksPerSecond = 10000;

ISC_TIMESTAMP encodeTimestamp(const QDateTime& dt) {
    const QTime time = dt.time();
    ISC_TIMESTAMP ts;
    // 1 January 2000 is Julian day 2451545, which gives day number 51544.
    ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kMjdOffset);
    // 12:30:15.250 gives (43200 + 1800 + 15) * 10000 + 250 * 10 = 450152500 ticks.
    ts.timestamp_time = ISC_TIME((qint64(time.hour()) * 3600 + time.minute() * 60 + time.second()) *
                                     kTicksPerSecond +
                                 time.msec() * 10);
    return ts;
}

QDate decodeDate(ISC_DATE date) { return QDate::fromJulianDay(qint64(date) + kMjdOffset); }

QTime decodeTime(ISC_TIME time) {
    const qint64 ticks = time;
    // Decoding 450152500 gives 45015 seconds, that is 12:30:15, and 2500 remaining ticks, which
    // are 250 ms.
    const qint64 seconds = ticks / kTicksPerSecond;
    return QTime(int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60),
                 int(ticks % kTicksPerSecond / 10));
}

// Midnight of a day in local time. Making a local date and time converts it
// to the zone's offset, which costs many times the fetch of the value; most
// timestamps of this database are whole days, so each day is converted once.
QDateTime midnight(ISC_DATE date) {
    // thread_local, so threads never share the map and it needs no lock. Clearing it at 50000 days
    // keeps its size bounded.
    thread_local QHash<ISC_DATE, QDateTime> days;
    const auto known = days.constFind(date);
    if (known != days.constEnd()) return *known;
    if (days.size() >= 50000) days.clear();
    return *days.insert(date, QDateTime(decodeDate(date), QTime(0, 0)));
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP& ts) {
    // Only a time of exactly zero uses the cached midnight; any other time builds its value
    // directly.
    if (ts.timestamp_time == 0) return midnight(ts.timestamp_date);
    return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
}

// Writes a blob in the transaction and returns its id.
ISC_QUAD writeBlob(Database& db, Transaction& tr, const QByteArray& bytes) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, &db.handle().value, &tr.handle().value, &blob, &id, 0, nullptr);
    check(db, status, "write blob");
    constexpr int kSegment = 32000;
    // A segment length is an unsigned short, so 70000 bytes go as 32000, 32000 and 6000.
    for (qsizetype pos = 0; pos < bytes.size(); pos += kSegment) {
        const auto len =
            static_cast<unsigned short>(std::min<qsizetype>(kSegment, bytes.size() - pos));
        isc_put_segment(status, &blob, len, bytes.constData() + pos);
        if (failed(status)) {
            ISC_STATUS_ARRAY ignored;
            // The blob is cancelled with a separate status array, so check still reports the
            // original failure.
            isc_cancel_blob(ignored, &blob);
            check(db, status, "write blob");
        }
    }
    isc_close_blob(status, &blob);
    check(db, status, "write blob");
    return id;
}

// Reads a whole blob by its id.
QByteArray readBlob(Database& db, Transaction& tr, const ISC_QUAD& id) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD quad = id;
    isc_open_blob2(status, &db.handle().value, &tr.handle().value, &blob, &quad, 0, nullptr);
    check(db, status, "read blob");
    QByteArray result;
    char segment[32768];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof segment, segment);
        // isc_segment means a segment larger than the buffer was cut; its part is appended and the
        // rest comes on the next call.
        if (rc == 0 || rc == isc_segment) {
            result.append(segment, got);
            continue;
        }
        if (rc == isc_segstr_eof) break;
        ISC_STATUS_ARRAY ignored;
        // On any other error the blob is closed with a discarded status, and the original status
        // goes to check.
        isc_close_blob(ignored, &blob);
        check(db, status, "read blob");
        break;
    }
    isc_close_blob(status, &blob);
    return result;
}

}  // namespace

// The texts a column gave lately. A list repeats names (of clients, agents,
// kinds) row after row; a text met again is the same shared string, neither
// decoded nor stored a second time. A column whose texts rarely repeat (a
// number, a description) stops looking after a while.
class TextCache {
public:
    // Texts are kept in 64 slots chosen by hash, one text per slot. A hit returns the stored
    // QString, and a miss replaces what the slot held.
    QString text(const char* data, int size) {
        if (!m_on || size > kLongest) return fromWin1257(data, size);
        const QByteArrayView bytes(data, size);
        Entry& e = m_entries[qHash(bytes) % kSlots];
        ++m_reads;
        if (e.bytes == bytes) {
            ++m_hits;
            return e.text;
        }
        // After 512 reads with fewer than 128 hits, the cache turns itself off; a fresh TextCache
        // is made whenever a Statement takes the engine.
        if (m_reads == kTrial && m_hits * 4 < kTrial) m_on = false;
        e.bytes = bytes.toByteArray();
        e.text = fromWin1257(data, size);
        return e.text;
    }

private:
    static constexpr int kSlots = 64;
    // Texts longer than 80 bytes are decoded directly and never stored.
    static constexpr int kLongest = 80;  // longer texts are seldom names
    static constexpr int kTrial = 512;   // reads before a column must show repeats
    struct Entry {
        QByteArray bytes;
        QString text;
    };
    std::array<Entry, kSlots> m_entries;
    int m_reads = 0, m_hits = 0;
    bool m_on = true;
};

// The engine's side of a statement: its handle, freed with this object on
// every path (also when the statement's constructor throws), and the data
// areas of its parameters and columns.
struct Statement::Engine {
    explicit Engine(Database& database) : db(database) {}
    ~Engine() {
        // A stale handle went with its attachment, so only a live handle on an attached database
        // is dropped.
        if (handle && !isStale() && db.isAttached()) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &handle, DSQL_drop);
        }
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Whether the handle belongs to an attachment that is gone (and the
    // engine's handle with it).
    bool isStale() const { return handle && generation != db.generation(); }

    Database& db;
    isc_stmt_handle handle = 0;
    // The attachment generation when the handle was allocated; isStale compares it with the
    // current one.
    unsigned generation = 0;
    Buffer in{1};
    Buffer out{1};
    std::vector<TextCache> texts;  // one per column
    // What the preparation found, for a statement that takes it again.
    int type = 0;
    QStringList paramNames;
    std::vector<FieldInfo> fields;
};

struct StatementCache::Kept {
    QString sql;
    std::unique_ptr<Statement::Engine> engine;
};

namespace {

// Preparations kept per attachment, and of one text.
constexpr size_t kKeptPreparations = 256;
constexpr int kKeptOfOneText = 2;

}  // namespace

StatementCache::StatementCache() = default;
StatementCache::~StatementCache() = default;

std::unique_ptr<Statement::Engine> StatementCache::take(const QString& sql, unsigned generation) {
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        // Engines from another generation are stale and are dropped while searching.
        if (it->engine->generation != generation) {
            it = m_kept.erase(it);
            continue;
        }
        if (it->sql == sql) {
            // The match leaves the cache, so no two statements ever hold one engine.
            std::unique_ptr<Statement::Engine> engine = std::move(it->engine);
            m_kept.erase(it);
            return engine;
        }
        ++it;
    }
    return nullptr;
}

void StatementCache::keep(const QString& sql, std::unique_ptr<Statement::Engine> engine) {
    int same = 0;
    for (const Kept& k : m_kept) same += k.sql == sql;
    // A third copy of one text is not kept. The engine parameter is destroyed on return, which
    // frees its handle.
    if (same >= kKeptOfOneText) return;  // freed on the way out
    m_kept.push_back({sql, std::move(engine)});
    // Past 256 kept preparations, the oldest one, at the front, is freed.
    if (m_kept.size() > kKeptPreparations) m_kept.erase(m_kept.begin());
}

void StatementCache::clear() { m_kept.clear(); }

Statement::Statement(Database& db, const QString& sql)
    : Statement(db, db.defaultTransaction(), sql) {}

Statement::Statement(Database& db, Transaction& tr, const QString& sql)
    : m_db(db), m_tr(&tr), m_sql(sql) {
    if (db.isAttached()) m_engine = db.statementCache().take(sql, db.generation());
    if (!m_engine) {
        m_engine = std::make_unique<Engine>(db);
        prepare();
        return;
    }
    // The cached description is reused. Parameter values start empty, and each column gets a new
    // text cache.
    m_type = m_engine->type;
    m_paramNames = m_engine->paramNames;
    m_fields = m_engine->fields;
    m_paramValues.assign(m_paramNames.size(), QVariant());
    m_engine->texts.assign(m_fields.size(), TextCache());
}

Statement::~Statement() {
    // The preparation is kept for the next statement of the same text, its
    // cursor closed; one that changes the definition never is.
    const bool keep = m_engine && m_engine->handle && !m_engine->isStale() &&
                      m_db.isAttached() && m_type != isc_info_sql_stmt_ddl &&
                      m_type != isc_info_sql_stmt_set_generator;
    // The cursor is closed before keeping, so a cached engine never holds an open cursor. If close
    // throws, the engine is freed by its unique_ptr instead.
    if (keep) {
        try {
            close();
            m_db.statementCache().keep(m_sql, std::move(m_engine));
            return;
        } catch (...) {
            // A connection that fails here reports itself at its next use.
        }
    }
    forgetCursor();
}

void Statement::forgetCursor() {
    // The transaction is told with the token that cursorOpened returned when the cursor opened.
    if (m_cursorOpen) m_tr->cursorClosed(m_cursorStart);
    m_cursorOpen = false;
}

void Statement::prepareAgainIfStale() {
    if (!m_engine->isStale()) return;
    // The handle went with the old attachment; the cursor with its transaction.
    m_engine->handle = 0;
    m_cursorOpen = false;
    m_singletonPending = false;
    // prepare resets the parameter values, so the bound values are saved and put back.
    const std::vector<QVariant> values = m_paramValues;
    prepare();
    m_paramValues = values;
}

void Statement::prepare() {
    isc_stmt_handle& handle = m_engine->handle;
    Buffer& in = m_engine->in;
    Buffer& out = m_engine->out;
    m_db.requireUsable("prepare");
    const ParsedSql parsed = parseNamedParams(m_sql);
    m_paramNames = parsed.names;
    m_fields.clear();
    // The first prepare describes into one slot. A statement of five columns reports sqld 5, the
    // area is resized to 5, and describe fills it.
    out.resize(1);
    const QByteArray text = toWin1257(parsed.text);

    isc_tr_handle& tr = m_tr->handle().value;
    ISC_STATUS_ARRAY status;
    m_db.call([&] {
        isc_dsql_allocate_statement(status, &m_db.handle().value, &handle);
        check(m_db, status, "prepare");
        // The generation is set as soon as the handle exists, so the Engine can judge it even when
        // the prepare below throws.
        m_engine->generation = m_db.generation();
        isc_dsql_prepare(status, &tr, &handle, 0, text.constData(), 1, out.da);
        check(m_db, status, "prepare");
        if (out.da->sqld > out.da->sqln) {
            out.resize(out.da->sqld);
            isc_dsql_describe(status, &handle, 1, out.da);
            check(m_db, status, "describe");
        }
    });

    // Output buffers and field descriptions.
    m_engine->texts.assign(size_t(out.count()), TextCache());
    for (int i = 0; i < out.count(); ++i) {
        XSQLVAR& v = out.var(i);
        // SQL_VARYING data is preceded by a two-byte length, hence two more bytes.
        const int extra = baseType(v) == SQL_VARYING ? 2 : 0;
        out.allocate(i, v.sqllen + extra);
        FieldInfo f;
        // An alias wins: "SELECT NAME AS CLIENT" gives the field CLIENT.
        f.name = v.aliasname_length ? upperName(v.aliasname, v.aliasname_length)
                                    : upperName(v.sqlname, v.sqlname_length);
        f.relation = upperName(v.relname, v.relname_length);
        f.type = fieldTypeOf(v);
        f.size = v.sqllen;
        f.scale = v.sqlscale;
        f.nullable = v.sqltype & 1;
        m_fields.push_back(f);
    }

    // Input description: the server's idea of each marker's type.
    in.resize(std::max<int>(int(m_paramNames.size()), 1));
    isc_dsql_describe_bind(status, &handle, 1, in.da);
    check(m_db, status, "describe parameters");
    // The engine's count of markers must equal the parsed names, so that names[k] still matches
    // the k-th marker; otherwise DbError is thrown.
    if (in.da->sqld != m_paramNames.size())
        throw DbError("prepare", QString("Parametru skaits neatbilst: %1 pret %2.")
                                     .arg(in.da->sqld)
                                     .arg(m_paramNames.size()));
    m_paramValues.assign(m_paramNames.size(), QVariant());

    char item = isc_info_sql_stmt_type;
    char info[16];
    isc_dsql_sql_info(status, &handle, 1, &item, sizeof info, info);
    check(m_db, status, "statement info");
    // The answer is the item byte, a two-byte length, then the statement type in that many bytes.
    if (info[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(info + 1, 2));
        m_type = int(isc_vax_integer(info + 3, len));
    }
    // Saved on the engine, so a statement that later takes it from the cache skips preparing.
    m_engine->type = m_type;
    m_engine->paramNames = m_paramNames;
    m_engine->fields = m_fields;
}

Statement& Statement::set(const QString& name, const QVariant& value) {
    const QString key = name.toUpper();
    bool found = false;
    // Every marker with the name gets the value, so ":ID" used twice is set by one call; the match
    // ignores case.
    for (qsizetype i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames[i] == key) {
            m_paramValues[i] = value;
            found = true;
        }
    }
    if (!found) throw DbError("set parameter", QString("Nav parametra \"%1\".").arg(name));
    return *this;
}

bool Statement::hasParam(const QString& name) const {
    return m_paramNames.contains(name.toUpper());
}

QStringList Statement::paramNames() const {
    QStringList names;
    // Empty names of "?" markers and repeats are left out of this list.
    for (const QString& n : m_paramNames)
        if (!n.isEmpty() && !names.contains(n)) names << n;
    return names;
}

void Statement::clearParams() { std::fill(m_paramValues.begin(), m_paramValues.end(), QVariant()); }

void Statement::bindInput(int i, const QVariant& value) {
    Buffer& in = m_engine->in;
    XSQLVAR& v = in.var(i);
    const int described = baseType(v);
    // The bound type comes from the QVariant, not from the description: the server converts it to
    // the column's type.
    v.sqlscale = 0;
    // An empty date (an invalid QDate or QDateTime, which Qt 6 no longer
    // counts as null) is no date at all.
    const bool noDate = (value.typeId() == QMetaType::QDate && !value.toDate().isValid()) ||
                        (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid());
    if (value.isNull() || !value.isValid() || noDate) {
        // A NULL still gets a data buffer, with indicator -1 and the nullable bit set.
        in.allocate(i, v.sqllen + 2);
        in.indicators[i] = -1;
        v.sqltype = short(described | 1);
        return;
    }
    in.indicators[i] = 0;

    if (described == SQL_BLOB) {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray
                                     ? value.toByteArray()
                                     : toWin1257(value.toString());
        ISC_QUAD id;
        // The blob is written in the statement's transaction first, and only its id is bound.
        m_db.call([&] { id = writeBlob(m_db, *m_tr, bytes); });
        std::memcpy(in.allocate(i, sizeof id), &id, sizeof id);
        v.sqltype = SQL_BLOB | 1;
        return;
    }

    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool: {
            // Every integer kind and bool is sent as a 64-bit integer, so true goes as 1.
            const qint64 n = value.toLongLong();
            const ISC_INT64 big = n;
            std::memcpy(in.allocate(i, sizeof big), &big, sizeof big);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = sizeof big;
            return;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            std::memcpy(in.allocate(i, sizeof d), &d, sizeof d);
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = sizeof d;
            return;
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDateTime dt = value.typeId() == QMetaType::QDate
                                     ? QDateTime(value.toDate(), QTime(0, 0))
                                     : value.toDateTime();
            const ISC_TIMESTAMP ts = encodeTimestamp(dt);
            std::memcpy(in.allocate(i, sizeof ts), &ts, sizeof ts);
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
            return;
        }
        default: {
            // Text (and anything else, as text): the server converts it to the
            // column's type, so "12.03.2024" reaches a DATE as that day.
            const QByteArray bytes = value.typeId() == QMetaType::QByteArray
                                         ? value.toByteArray()
                                         : toWin1257(value.toString());
            if (bytes.size() > 32765) throw DbError("set parameter", "Teksts ir par garu.");
            char* p = in.allocate(i, int(bytes.size()) + 2);
            const short len = short(bytes.size());
            // The two-byte length comes first, in native byte order, as in SQL_VARYING data.
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, bytes.constData(), bytes.size());
            v.sqltype = SQL_VARYING | 1;
            v.sqllen = short(bytes.size());
            v.sqlsubtype = 0;
            return;
        }
    }
}

void Statement::execute() {
    m_db.requireUsable("execute");
    prepareAgainIfStale();
    close();
    // Values are bound again on every execute from m_paramValues, so they persist between
    // executions until clearParams.
    for (int i = 0; i < int(m_paramNames.size()); ++i) bindInput(i, m_paramValues[i]);
    XSQLDA* in = m_paramNames.isEmpty() ? nullptr : m_engine->in.da;

    ISC_STATUS_ARRAY status;
    const bool isSelect =
        m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
    isc_tr_handle& tr = m_tr->handle().value;
    // The transaction is told of a write before any statement that is not a select.
    if (!isSelect) m_tr->wrote();
    // A statement that returns one row, such as EXECUTE PROCEDURE or INSERT ... RETURNING, fills
    // the output area at once, and next() then reports that row a single time.
    if (!isSelect && m_engine->out.count() > 0) {
        m_db.call(
            [&] { isc_dsql_execute2(status, &tr, &m_engine->handle, 1, in, m_engine->out.da); });
        check(m_db, status, "execute");
        m_singletonPending = true;
        m_singletonRow = true;
        return;
    }
    if (m_type == isc_info_sql_stmt_ddl) {
        // The kept preparations may name what this changes, and would hold
        // it in use: they go first, with what was known of the definition.
        m_db.definitionChanged();
    }
    m_db.call([&] { isc_dsql_execute(status, &tr, &m_engine->handle, 1, in); });
    check(m_db, status, "execute");
    if (isSelect) {
        m_cursorOpen = true;
        // The cursor is counted by the transaction until forgetCursor releases it.
        m_cursorStart = m_tr->cursorOpened();
    }
}

void Statement::executeIn(Transaction& tr) {
    // Closed first, so the old cursor is reported to the transaction that opened it.
    close();
    m_tr = &tr;
    execute();
}

bool Statement::next() {
    if (m_singletonPending) {
        m_singletonPending = false;
        return true;
    }
    // After the single row, the following next() finds no cursor and returns false.
    m_singletonRow = false;
    if (!m_cursorOpen) return false;
    m_db.requireUsable("fetch");
    // A stale handle or an ended transaction means the cursor is gone; it is forgotten, and
    // DbError is thrown.
    if (m_engine->isStale() || !m_tr->isActive()) {
        forgetCursor();
        throw DbError("fetch",
                      "Vaicājuma kursors vairs nav atvērts; vaicājums jāizpilda no jauna.");
    }
    ISC_STATUS_ARRAY status;
    ISC_STATUS rc;
    m_db.call([&] { rc = isc_dsql_fetch(status, &m_engine->handle, 1, m_engine->out.da); });
    // 100 is the engine's end of data; the cursor is closed, and false is returned.
    if (rc == 100) {
        close();
        return false;
    }
    // On failure the cursor is forgotten before check throws.
    if (failed(status)) forgetCursor();
    check(m_db, status, "fetch");
    return true;
}

void Statement::close() {
    m_singletonPending = false;
    if (!m_cursorOpen) return;
    // The engine is asked to close the cursor only while the handle, transaction and attachment
    // are alive; otherwise the cursor is just forgotten.
    const bool live = !m_engine->isStale() && m_tr->isActive() && m_db.isAttached();
    forgetCursor();
    if (!live) return;
    ISC_STATUS_ARRAY status;
    m_db.call([&] { isc_dsql_free_statement(status, &m_engine->handle, DSQL_close); });
}

int Statement::fieldIndex(const QString& name) const {
    const QString key = name.toUpper();
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (m_fields[i].name == key) return i;
    return -1;
}

QVariant Statement::value(const QString& name) {
    const int index = fieldIndex(name);
    if (index < 0) throw DbError("read field", QString("Nav lauka \"%1\".").arg(name));
    return value(index);
}

QVariant Statement::value(int index) {
    if (index < 0 || index >= columnCount())
        throw DbError("read field", QString("Nav lauka ar numuru %1.").arg(index));
    XSQLVAR& v = m_engine->out.var(index);
    // A nullable column with a negative indicator reads as a null QVariant.
    if ((v.sqltype & 1) && *v.sqlind < 0) return QVariant();
    const char* p = v.sqldata;
    switch (baseType(v)) {
        case SQL_TEXT:
            // CHAR data is decoded at its full declared length, so any padding is kept.
            return m_engine->texts[size_t(index)].text(p, v.sqllen);
        case SQL_VARYING: {
            short len;
            std::memcpy(&len, p, 2);
            return m_engine->texts[size_t(index)].text(p + 2, len);
        }
        case SQL_SHORT: {
            short n;
            std::memcpy(&n, p, sizeof n);
            // A scaled value comes back as a double; an unscaled one as an int.
            return v.sqlscale < 0 ? QVariant(scaled(n, v.sqlscale)) : QVariant(int(n));
        }
        case SQL_LONG: {
            ISC_LONG n;
            std::memcpy(&n, p, sizeof n);
            return v.sqlscale < 0 ? QVariant(scaled(n, v.sqlscale)) : QVariant(int(n));
        }
        case SQL_INT64: {
            ISC_INT64 n;
            std::memcpy(&n, p, sizeof n);
            return v.sqlscale < 0 ? QVariant(scaled(n, v.sqlscale)) : QVariant(qint64(n));
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, p, sizeof f);
            return double(f);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d;
            std::memcpy(&d, p, sizeof d);
            return d;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            return decodeTimestamp(ts);
        }
        case SQL_TYPE_DATE: {
            ISC_DATE date;
            std::memcpy(&date, p, sizeof date);
            return decodeDate(date);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME time;
            std::memcpy(&time, p, sizeof time);
            return decodeTime(time);
        }
        case SQL_BOOLEAN:
            return bool(*p);
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            m_db.requireUsable("read blob");
            QByteArray bytes;
            // The blob is read in the statement's transaction on every call, so each value() of a
            // blob column reads it again.
            m_db.call([&] { bytes = readBlob(m_db, *m_tr, id); });
            return isTextBlob(v) ? QVariant(fromWin1257(bytes)) : QVariant(bytes);
        }
        default:
            throw DbError("read field", QString("Neatbalstīts lauka tips %1.").arg(baseType(v)));
    }
}

// The answer is the item byte and a two-byte length, then entries of kind, two-byte length and
// count up to isc_info_end. Inserts, updates and deletes are summed, so 3 updated and 2 deleted
// give 5, while selected rows are not counted.
int Statement::affectedRows() {
    m_db.requireUsable("statement info");
    if (m_engine->isStale()) return 0;
    char item = isc_info_sql_records;
    char info[64];
    ISC_STATUS_ARRAY status;
    m_db.call([&] { isc_dsql_sql_info(status, &m_engine->handle, 1, &item, sizeof info, info); });
    check(m_db, status, "statement info");
    if (info[0] != isc_info_sql_records) return 0;
    int total = 0;
    const char* p = info + 3;
    while (*p != isc_info_end) {
        const char kind = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        const int count = int(isc_vax_integer(p, len));
        p += len;
        if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count ||
            kind == isc_info_req_delete_count)
            total += count;
    }
    return total;
}

QString Statement::plan() {
    m_db.requireUsable("statement plan");
    prepareAgainIfStale();
    char item = isc_info_sql_get_plan;
    ISC_STATUS_ARRAY status;
    // A plan of many joined streams can be long: a short answer buffer first,
    // the largest one the call takes when the server cut the plan short.
    for (const short size : {short(4096), short(32767)}) {
        QByteArray info(size, '\0');
        m_db.call(
            [&] { isc_dsql_sql_info(status, &m_engine->handle, 1, &item, size, info.data()); });
        check(m_db, status, "statement plan");
        if (info[0] == isc_info_truncated) continue;
        if (info[0] != isc_info_sql_get_plan) return {};
        const int length =
            int(static_cast<unsigned short>(isc_vax_integer(info.constData() + 1, 2)));
        // The stated length is capped at what the buffer holds after its three header bytes.
        return fromWin1257(info.constData() + 3, std::min(length, int(size) - 3)).trimmed();
    }
    throw DbError("statement plan", "Vaicājuma plāns ir par garu.");
}

QVariant Statement::scalar() {
    execute();
    QVariant result;
    // With no column or no row, the result stays a null QVariant; the cursor is closed either way
    // unless something throws.
    if (columnCount() > 0 && next()) result = value(0);
    close();
    return result;
}

}  // namespace dx::db
