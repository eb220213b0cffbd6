/*
 * Attaches to or creates a Firebird database through its C interface and ends that attachment
 * again. A Database owns the attachment handle and a default Transaction bound to it. create and
 * attach build the object first and then let the engine fill its handle, so when the engine call
 * throws, the unique_ptr destroys the half-made object. Connection options travel in a Dpb, a
 * version byte followed by tag, length and value clusters.
 */
#include "db/Database.h"

#include <QRegularExpression>
#include <exception>

#include "db/DbError.h"
#include "db/Engine.h"
#include "db/Transaction.h"
#include "db/Win1257.h"

namespace dx::db {
namespace {

// Builds a database parameter buffer.
class Dpb {
public:
    // The version byte must come first; each add appends one cluster after it.
    Dpb() { m_bytes.append(char(isc_dpb_version1)); }
    void addText(char tag, const QByteArray& value) {
        // The length goes into a single byte, so 255 bytes is the most one value can hold.
        if (value.size() > 255) throw DbError("connect", "Parametrs ir par garu.");
        m_bytes.append(tag);
        m_bytes.append(char(value.size()));
        m_bytes.append(value);
    }
    void addInt(char tag, int value) {
        m_bytes.append(tag);
        m_bytes.append(char(4));
        // Four bytes, least significant first: a page size of 8192 (0x2000) is written as 00 20 00
        // 00.
        for (int i = 0; i < 4; ++i) m_bytes.append(char((value >> (8 * i)) & 0xFF));
    }
    const char* data() const { return m_bytes.constData(); }
    short size() const { return short(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

// User, password and role go in only when given, each converted to windows-1257; the WIN1257
// character set and dialect 1 are always sent.
Dpb connectionDpb(const ConnectParams& params) {
    Dpb dpb;
    if (!params.user.isEmpty()) dpb.addText(isc_dpb_user_name, toWin1257(params.user));
    if (!params.password.isEmpty()) dpb.addText(isc_dpb_password, toWin1257(params.password));
    if (!params.role.isEmpty()) dpb.addText(isc_dpb_sql_role_name, toWin1257(params.role));
    dpb.addText(isc_dpb_lc_ctype, "WIN1257");
    dpb.addInt(isc_dpb_sql_dialect, 1);
    return dpb;
}

// A blank location is refused here, before the engine is called; the path goes to the engine in
// the local 8-bit encoding.
QByteArray locationBytes(const ConnectParams& params) {
    if (params.location.trimmed().isEmpty())
        throw DbError("connect", "Nav norādīta datu bāzes atrašanās vieta.");
    return params.location.toLocal8Bit();
}

}  // namespace

// The default transaction keeps a reference to this object and starts on first use, so nothing
// touches the engine yet.
Database::Database(ConnectParams params)
    : m_params(std::move(params)),
      m_handle(std::make_unique<AttachmentHandle>()),
      m_default(std::make_unique<Transaction>(*this)) {}

Database::~Database() {
    try {
        detach();
    } catch (const DbError&) {
        // A destructor cannot report; the engine drops the attachment anyway.
        m_handle->value = 0;
    }
}

bool Database::isAttached() const { return m_handle->value != 0; }

// create sends the connection options plus the page size, default character set and dialect the
// new file gets.
std::unique_ptr<Database> Database::create(const ConnectParams& params, int pageSize) {
    std::unique_ptr<Database> db(new Database(params));
    const QByteArray location = locationBytes(params);
    Dpb dpb = connectionDpb(params);
    dpb.addInt(isc_dpb_page_size, pageSize);
    dpb.addText(isc_dpb_set_db_charset, "WIN1257");
    dpb.addInt(isc_dpb_set_db_sql_dialect, 1);
    ISC_STATUS_ARRAY status;
    isc_create_database(status, short(location.size()), location.constData(), &db->handle().value,
                        dpb.size(), dpb.data(), 0);
    throwIfError(status, "create database");
    return db;
}

std::unique_ptr<Database> Database::attach(const ConnectParams& params) {
    std::unique_ptr<Database> db(new Database(params));
    const QByteArray location = locationBytes(params);
    const Dpb dpb = connectionDpb(params);
    ISC_STATUS_ARRAY status;
    isc_attach_database(status, short(location.size()), location.constData(), &db->handle().value,
                        dpb.size(), dpb.data());
    throwIfError(status, "attach");
    return db;
}

void Database::detach() {
    // A second call, or a call after a failed attach, returns here.
    if (!isAttached()) return;
    // A refused commit must not keep the attachment open: its work is rolled
    // back (the engine detaches nothing with a transaction open), the
    // attachment ends, and then the refusal is reported.
    std::exception_ptr commitFailure;
    try {
        m_default->commit();
    } catch (const DbError&) {
        commitFailure = std::current_exception();
        try {
            m_default->rollback();
        } catch (const DbError&) {
            // The detach below reports what keeps the attachment open.
        }
    }
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &m_handle->value);
    // The handle is cleared only when the engine confirms the detach, so after a failure
    // isAttached stays true and detach can be called again.
    if (!failed(status)) m_handle->value = 0;
    // A commit failure is reported in preference to a detach failure, which is then not thrown.
    if (commitFailure) std::rethrow_exception(commitFailure);
    throwIfError(status, "detach");
}

// Examples: "srv:/data/x.fdb" has its colon at 3 and counts as a server; "C:\x.fdb" has it at 1
// and counts as local; "/a:b" starts with a slash and counts as local; "x.fdb" has no colon and
// counts as local.
bool Database::isServerLocation(const QString& location) {
    const qsizetype colon = location.indexOf(':');
    if (colon < 0) return false;
    // "C:\..." is a drive letter, not a server.
    if (colon == 1) return false;
    return !location.startsWith('/') && !location.startsWith('\\');
}

}  // namespace dx::db
