/*
 * Talks to a Firebird database through the C client API alone, with none of the program's own
 * layers in between. A RawConnection holds one attachment, opened in its constructor and detached
 * in its destructor, and fetch, run, readTable and insertRows each start and end their own
 * transaction on it. The helpers follow one pattern: allocate sizes an XSQLDA descriptor,
 * giveBuffers points each of its variables at a byte vector and a null flag owned by the caller,
 * and check turns a failed status vector into an exception. readTable keeps each value's raw
 * buffer bytes or blob contents so that insertRows can bind them back unchanged.
 */
#include "bench/RawFetch.h"

#include <ibase.h>

#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "db/SqlParams.h"
#include "db/Win1257.h"

namespace dx::bench {
namespace {

// A failure shows as 1 followed by a nonzero code in the status vector's first two entries;
// fb_interpret advances p through the vector and yields one text per entry, each appended after
// `what`.
void check(const ISC_STATUS* status, const char* what) {
    if (status[0] == 1 && status[1] != 0) {
        char text[512];
        const ISC_STATUS* p = status;
        std::string message = what;
        while (fb_interpret(text, sizeof text, &p)) message += std::string(": ") + text;
        throw std::runtime_error(message);
    }
}

// Leaves room for at least one variable, so a statement with no parameters still gets a valid
// descriptor; calloc zeroes every variable, and the caller frees the result with std::free.
XSQLDA* allocate(int n) {
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(std::max(n, 1))));
    da->version = SQLDA_VERSION1;
    da->sqln = short(std::max(n, 1));
    return da;
}

// Buffers for every variable of a descriptor, as the fetch needs them.
void giveBuffers(XSQLDA* da, std::vector<std::vector<char>>& buffers, std::vector<short>& nulls) {
    // The vectors are sized before any pointer is taken, because the variables point into them and
    // any later growth would leave those pointers dangling; the caller must keep them alive while
    // the descriptor is in use.
    buffers.assign(da->sqld, {});
    nulls.assign(da->sqld, 0);
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        int size = v.sqllen;
        // A VARCHAR buffer starts with a two-byte length ahead of its sqllen bytes of text.
        if ((v.sqltype & ~1) == SQL_VARYING) size += 2;
        // readTable copies this whole buffer, so its values carry the padding up to the 8-byte
        // minimum as well.
        buffers[i].assign(size_t(std::max(size, 8)), 0);
        v.sqldata = buffers[i].data();
        v.sqlind = &nulls[i];
    }
}

}  // namespace

// Keeps the client API's handle type out of the header, which holds only a pointer to this struct.
struct RawConnection::Handles {
    isc_db_handle db = 0;
};

RawConnection::RawConnection(const QString& path) : m_h(new Handles) {
    ISC_STATUS_ARRAY status;
    // Database parameter buffer: a version byte, then a tag, a one-byte length and the value for
    // each item.
    std::string dpb{char(isc_dpb_version1)};
    auto add = [&](char tag, const std::string& value) {
        dpb += tag;
        dpb += char(value.size());
        dpb += value;
    };
    add(isc_dpb_lc_ctype, "WIN1257");
    // The dialect is sent as a four-byte little-endian integer, here 1.
    dpb += char(isc_dpb_sql_dialect);
    dpb += char(4);
    dpb.append("\1\0\0\0", 4);
    const QByteArray location = path.toLocal8Bit();
    isc_attach_database(status, short(location.size()), location.constData(), &m_h->db,
                        short(dpb.size()), dpb.data());
    check(status, "attach");
}

RawConnection::~RawConnection() {
    ISC_STATUS_ARRAY status;
    if (m_h->db) isc_detach_database(status, &m_h->db);
    delete m_h;
}

qint64 RawConnection::fetch(const QString& sql, const QVariantMap& params, qint64 maxRows) {
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    // Read-only and read-committed with record versions; nowait makes a lock conflict fail at once
    // instead of waiting.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_nowait};
    isc_start_transaction(status, &tr, 1, &m_h->db, short(sizeof tpb), tpb);
    check(status, "start");
    isc_stmt_handle st = 0;
    isc_dsql_allocate_statement(status, &m_h->db, &st);
    check(status, "allocate");

    const db::ParsedSql parsed = db::parseNamedParams(sql);
    const QByteArray text = db::toWin1257(parsed.text);
    // Starts with room for 64 columns; prepare reports the true count in sqld, and only when that
    // count is larger is the descriptor made again at that size and described. For example, 70
    // columns give a second descriptor of 70.
    XSQLDA* out = allocate(64);
    isc_dsql_prepare(status, &tr, &st, 0, text.constData(), 1, out);
    check(status, "prepare");
    if (out->sqld > out->sqln) {
        const int n = out->sqld;
        std::free(out);
        out = allocate(n);
        isc_dsql_describe(status, &st, 1, out);
        check(status, "describe");
    }
    std::vector<std::vector<char>> outBuffers, inBuffers;
    std::vector<short> outNulls, inNulls;
    giveBuffers(out, outBuffers, outNulls);

    // Sized from the parsed names; describe_bind fills in each marker's type and length.
    XSQLDA* in = allocate(int(parsed.names.size()));
    isc_dsql_describe_bind(status, &st, 1, in);
    check(status, "describe bind");
    giveBuffers(in, inBuffers, inNulls);
    for (int i = 0; i < in->sqld; ++i) {
        XSQLVAR& v = in->sqlvar[i];
        // A name that is missing from `params` gives a null QVariant, so that marker is bound as
        // NULL.
        const QVariant value = params.value(parsed.names.value(i));
        if (value.isNull()) {
            inNulls[i] = -1;
            continue;
        }
        switch (v.sqltype & ~1) {
            // Only the date is encoded and the time fields stay zero, so a timestamp parameter
            // means midnight of that day.
            case SQL_TIMESTAMP: {
                const QDate d = value.toDate();
                tm t{};
                t.tm_year = d.year() - 1900;
                t.tm_mon = d.month() - 1;
                t.tm_mday = d.day();
                isc_encode_timestamp(&t, reinterpret_cast<ISC_TIMESTAMP*>(v.sqldata));
                break;
            }
            case SQL_TYPE_DATE: {
                const QDate d = value.toDate();
                tm t{};
                t.tm_year = d.year() - 1900;
                t.tm_mon = d.month() - 1;
                t.tm_mday = d.day();
                isc_encode_sql_date(&t, reinterpret_cast<ISC_DATE*>(v.sqldata));
                break;
            }
            case SQL_LONG:
                *reinterpret_cast<ISC_LONG*>(v.sqldata) = ISC_LONG(value.toInt());
                break;
            case SQL_SHORT:
                *reinterpret_cast<short*>(v.sqldata) = short(value.toInt());
                break;
            case SQL_TEXT:
            case SQL_VARYING: {
                // The text is converted to Windows-1257, cut to the declared length and bound as
                // fixed-length SQL_TEXT of exactly its byte count, with the nullable bit kept. The
                // buffer was sized from the original sqllen, so it always holds the text; "abc"
                // for a VARCHAR(10), for example, binds as 3-byte SQL_TEXT.
                const QByteArray bytes = db::toWin1257(value.toString()).left(v.sqllen);
                v.sqltype = short(SQL_TEXT | (v.sqltype & 1));
                v.sqllen = short(bytes.size());
                std::memcpy(v.sqldata, bytes.constData(), size_t(bytes.size()));
                break;
            }
            default:
                throw std::runtime_error("a parameter type the raw fetch does not bind");
        }
    }

    isc_dsql_execute(status, &tr, &st, 1, in);
    check(status, "execute");
    qint64 rows = 0;
    unsigned touched = 0;
    // A negative maxRows fetches until the cursor ends; zero fetches nothing and returns 0.
    while (maxRows < 0 || rows < maxRows) {
        const ISC_STATUS fetched = isc_dsql_fetch(status, &st, 1, out);
        // 100 is the fetch's end-of-cursor result, not an error, so it is tested before check.
        if (fetched == 100) break;
        check(status, "fetch");
        // Reading each buffer's first byte and null flag on every row forces the fetched data to
        // be read; the sum is used only in the comparison below.
        for (int i = 0; i < out->sqld; ++i) touched += unsigned(outBuffers[i][0]) + unsigned(outNulls[i]);
        ++rows;
    }
    isc_dsql_free_statement(status, &st, DSQL_drop);
    isc_commit_transaction(status, &tr);
    std::free(in);
    std::free(out);
    if (touched == 0xdeadbeef) std::fputc(' ', stderr);  // keeps the reads
    return rows;
}

namespace {

// Reads the blob in chunks of up to 32768 bytes, inside the caller's transaction.
std::string readBlob(isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    isc_open_blob2(status, db, tr, &blob, &id, 0, nullptr);
    check(status, "open blob");
    std::string bytes;
    char chunk[32768];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof chunk, chunk);
        // isc_segment means a segment longer than the chunk was cut short; its bytes are kept and
        // the rest comes on the next call, so only other nonzero results are errors.
        if (rc == isc_segstr_eof) break;
        if (rc != 0 && rc != isc_segment) check(status, "read blob");
        bytes.append(chunk, got);
    }
    isc_close_blob(status, &blob);
    return bytes;
}

// Creates the blob in the caller's transaction and writes it in segments of at most 32768 bytes;
// 70000 bytes, for example, go as 32768, 32768 and 4464. An empty string makes an empty blob. The
// returned id is what the row binds in its column.
ISC_QUAD writeBlob(isc_db_handle* db, isc_tr_handle* tr, const std::string& bytes) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, db, tr, &blob, &id, 0, nullptr);
    check(status, "create blob");
    for (size_t at = 0; at < bytes.size(); at += 32768) {
        const auto n = static_cast<unsigned short>(std::min<size_t>(32768, bytes.size() - at));
        isc_put_segment(status, &blob, n, bytes.data() + at);
        check(status, "write blob");
    }
    isc_close_blob(status, &blob);
    check(status, "close blob");
    return id;
}

}  // namespace

void RawConnection::run(const QString& sql) {
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    // A null parameter buffer gives the client's default transaction.
    isc_start_transaction(status, &tr, 1, &m_h->db, 0, nullptr);
    check(status, "start");
    const QByteArray text = db::toWin1257(sql);
    isc_dsql_execute_immediate(status, &m_h->db, &tr, 0, text.constData(), 1, nullptr);
    check(status, "run");
    isc_commit_transaction(status, &tr);
    check(status, "commit");
}

RawTable RawConnection::readTable(const QString& table) {
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, &m_h->db, 0, nullptr);
    check(status, "start");
    isc_stmt_handle st = 0;
    isc_dsql_allocate_statement(status, &m_h->db, &st);
    const QByteArray text = db::toWin1257("SELECT * FROM " + table);
    XSQLDA* out = allocate(200);
    isc_dsql_prepare(status, &tr, &st, 0, text.constData(), 1, out);
    check(status, "prepare");
    std::vector<std::vector<char>> buffers;
    std::vector<short> nulls;
    giveBuffers(out, buffers, nulls);
    RawTable t;
    t.name = table.toStdString();
    // Each column's type is recorded without the nullable bit, together with its scale, length and
    // subtype, which are exactly what insertRows binds later.
    for (int i = 0; i < out->sqld; ++i) {
        const XSQLVAR& v = out->sqlvar[i];
        t.columns.push_back({std::string(v.sqlname, size_t(v.sqlname_length)), short(v.sqltype & ~1), v.sqlscale,
                             v.sqllen, v.sqlsubtype});
    }
    isc_dsql_execute(status, &tr, &st, 1, nullptr);
    check(status, "execute");
    while (isc_dsql_fetch(status, &st, 1, out) == 0) {
        std::vector<RawTable::Value> row(size_t(out->sqld));
        for (int i = 0; i < out->sqld; ++i) {
            RawTable::Value& value = row[size_t(i)];
            // A negative null flag marks NULL, and such a value keeps empty bytes.
            value.null = nulls[size_t(i)] < 0;
            if (value.null) continue;
            const XSQLVAR& v = out->sqlvar[i];
            // A blob column's buffer holds only the blob id, so the contents are read now, while
            // the same transaction is open. Every other value keeps its whole buffer, padding and
            // a VARCHAR's length prefix included, and insertRows hands those bytes back unchanged.
            if ((v.sqltype & ~1) == SQL_BLOB)
                value.bytes = readBlob(&m_h->db, &tr, *reinterpret_cast<ISC_QUAD*>(v.sqldata));
            else
                value.bytes.assign(v.sqldata, buffers[size_t(i)].size());
        }
        t.rows.push_back(std::move(row));
    }
    isc_dsql_free_statement(status, &st, DSQL_drop);
    isc_commit_transaction(status, &tr);
    std::free(out);
    return t;
}

void RawConnection::insertRows(const RawTable& table, int batch) {
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, &m_h->db, 0, nullptr);
    check(status, "start");
    std::string names, markers;
    for (const RawTable::Column& c : table.columns) {
        names += (names.empty() ? "" : ", ") + c.name;
        markers += markers.empty() ? "?" : ", ?";
    }
    const std::string sql = "INSERT INTO " + table.name + " (" + names + ") VALUES (" + markers + ")";
    isc_stmt_handle st = 0;
    isc_dsql_allocate_statement(status, &m_h->db, &st);
    isc_dsql_prepare(status, &tr, &st, 0, sql.c_str(), 1, nullptr);
    check(status, "prepare insert");
    const int n = int(table.columns.size());
    XSQLDA* in = allocate(n);
    // No describe_bind fills in this descriptor, so sqld and each variable's type come from the
    // columns readTable recorded, in table.columns order, which must match the order of each row's
    // values.
    in->sqld = short(n);
    std::vector<short> nulls(static_cast<size_t>(n), 0);
    std::vector<ISC_QUAD> blobs(static_cast<size_t>(n), ISC_QUAD{});
    for (int i = 0; i < n; ++i) {
        const RawTable::Column& c = table.columns[size_t(i)];
        XSQLVAR& v = in->sqlvar[i];
        // Setting the low bit makes every variable nullable, so the engine reads its null flag.
        v.sqltype = short(c.type | 1);
        v.sqlscale = c.scale;
        v.sqllen = c.length;
        v.sqlsubtype = c.subtype;
        v.sqlind = &nulls[size_t(i)];
    }
    int pending = 0;
    for (const auto& row : table.rows) {
        for (int i = 0; i < n; ++i) {
            const RawTable::Value& value = row[size_t(i)];
            XSQLVAR& v = in->sqlvar[i];
            nulls[size_t(i)] = value.null ? -1 : 0;
            if (value.null) continue;
            if (table.columns[size_t(i)].type == SQL_BLOB) {
                blobs[size_t(i)] = writeBlob(&m_h->db, &tr, value.bytes);
                v.sqldata = reinterpret_cast<char*>(&blobs[size_t(i)]);
            } else {
                // Non-blob values are bound in place from the table's strings with no copy, so
                // `table` must stay unchanged while this runs; the blob ids live in `blobs`, one
                // slot per column, and are rewritten for each row.
                v.sqldata = const_cast<char*>(value.bytes.data());
            }
        }
        isc_dsql_execute(status, &tr, &st, 1, in);
        check(status, "insert");
        // commit_retaining keeps the same transaction and prepared statement. With a batch of
        // 1000, for example, it commits after rows 1000, 2000 and so on, and a batch of 1 or less
        // commits after every row.
        if (++pending >= batch) {
            isc_commit_retaining(status, &tr);
            check(status, "commit");
            pending = 0;
        }
    }
    isc_dsql_free_statement(status, &st, DSQL_drop);
    // This last commit covers the rows left after the final full batch.
    isc_commit_transaction(status, &tr);
    check(status, "commit");
    std::free(in);
}

}  // namespace dx::bench
