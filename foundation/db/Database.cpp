#include "db/Database.h"

#include <QRegularExpression>
#include <exception>

#include "db/DbError.h"
#include "db/Engine.h"
#include "db/StatementCache.h"
#include "db/Transaction.h"
#include "db/Win1257.h"

namespace dx::db {
namespace {

// Builds a database parameter buffer.
class Dpb {
public:
    Dpb() { m_bytes.append(char(isc_dpb_version1)); }
    void addText(char tag, const QByteArray& value) {
        if (value.size() > 255) throw DbError("connect", "Parametrs ir par garu.");
        m_bytes.append(tag);
        m_bytes.append(char(value.size()));
        m_bytes.append(value);
    }
    void addInt(char tag, int value) {
        m_bytes.append(tag);
        m_bytes.append(char(4));
        for (int i = 0; i < 4; ++i) m_bytes.append(char((value >> (8 * i)) & 0xFF));
    }
    const char* data() const { return m_bytes.constData(); }
    short size() const { return short(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

QByteArray locationBytes(const ConnectParams& params) {
    if (params.location.trimmed().isEmpty())
        throw DbError("connect", "Nav norādīta datu bāzes atrašanās vieta.");
    return params.location.toLocal8Bit();
}

Dpb connectionDpb(const ConnectParams& params) {
    Dpb dpb;
    if (!params.user.isEmpty()) dpb.addText(isc_dpb_user_name, toWin1257(params.user));
    if (!params.password.isEmpty()) dpb.addText(isc_dpb_password, toWin1257(params.password));
    if (!params.role.isEmpty()) dpb.addText(isc_dpb_sql_role_name, toWin1257(params.role));
    dpb.addText(isc_dpb_lc_ctype, "WIN1257");
    dpb.addInt(isc_dpb_sql_dialect, 1);
    if (Database::isServerLocation(params.location) && params.connectTimeout > 0)
        dpb.addInt(isc_dpb_connect_timeout, params.connectTimeout);
    return dpb;
}

// Attaches `handle` (0 on entry); the status vector says how it went.
void attachTo(const ConnectParams& params, isc_db_handle& handle, ISC_STATUS* status) {
    const QByteArray location = locationBytes(params);
    const Dpb dpb = connectionDpb(params);
    isc_attach_database(status, short(location.size()), location.constData(), &handle, dpb.size(),
                        dpb.data());
}

const char kLostText[] = "Savienojums ar datu bāzi ir pārtraukts.";
const char kNoAnswerText[] = "Datu bāzes serveris neatbild.";

}  // namespace

Database::Database(ConnectParams params)
    : m_params(std::move(params)),
      m_handle(std::make_unique<AttachmentHandle>()),
      m_default(std::make_unique<Transaction>(*this)),
      m_read(std::make_unique<Transaction>(*this, Transaction::Kind::ReadOnly)),
      m_self(std::make_shared<Database*>(this)),
      m_statements(std::make_unique<StatementCache>()) {
    if (isServerLocation(m_params.location) && m_params.answerTimeout > 0)
        m_watch = std::make_unique<ServerWatch>(
            std::chrono::seconds(m_params.answerTimeout), [this] { return serverAnswers(); },
            [this] {
                // The engine's way to end a connection from another thread:
                // the waiting call returns with a network error.
                ISC_STATUS_ARRAY status;
                fb_cancel_operation(status, &m_handle->value, fb_cancel_abort);
            });
}

Database::~Database() {
    try {
        detach();
    } catch (const DbError&) {
        // A destructor cannot report; the engine drops the attachment anyway.
        m_handle->value = 0;
    }
    // Stop the watch before the handle it may abort goes away.
    m_watch.reset();
}

bool Database::isAttached() const { return m_handle->value != 0 && !m_lost; }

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
    db->attachHandle();
    return db;
}

void Database::attachHandle() {
    // The connect timeout bounds the wait for a server (ConnectParams).
    ISC_STATUS_ARRAY status;
    attachWaiting([&] { attachTo(m_params, m_handle->value, status); });
    throwIfError(status, "attach");
}

void Database::attachWaiting(const std::function<void()>& attach) {
    if (waitsOwnWay())
        callOffThread(attach, {});
    else
        attach();
}

void Database::callOffThread(const std::function<void()>& engineCall,
                             const std::function<void()>& giveUp) {
    if (!m_calls) m_calls = std::make_unique<CallThread>();
    m_calls->run(engineCall, giveUp);
}

bool Database::serverAnswers() const {
    // A connection of its own, bounded by the connect timeout: a server that
    // takes it is alive, whatever it then says.
    isc_db_handle probe = 0;
    ISC_STATUS_ARRAY status;
    attachTo(m_params, probe, status);
    if (!failed(status)) {
        ISC_STATUS_ARRAY ignored;
        isc_detach_database(ignored, &probe);
        return true;
    }
    return !reportsNoServer(status);
}

void Database::fail(const char* where, const QString& message, int sqlCode, long engineCode,
                    bool lostConnection) {
    const bool noAnswer = m_watch && m_watch->abortedLastCall();
    if (!lostConnection && !noAnswer) throw DbError(where, message, sqlCode, engineCode);
    m_lost = true;
    const ConnectionLost lost(where, noAnswer ? QString(kNoAnswerText) : message, engineCode,
                              m_self, noAnswer, m_generation);
    NoticeLoss(lost);
    throw lost;
}

void Database::requireUsable(const char* where) const {
    if (m_lost) {
        const ConnectionLost lost(where, kLostText, 0, m_self, false, m_generation);
        NoticeLoss(lost);
        throw lost;
    }
    if (!m_handle->value) throw DbError(where, "Nav savienojuma ar datu bāzi.");
}

void Database::dropHandle() {
    if (!m_handle->value) return;
    // A lost connection detaches without a word; a live one with transactions
    // of its own still open refuses, and is then closed the hard way (the
    // server rolls its transactions back).
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &m_handle->value);
    if (failed(status)) {
        fb_cancel_operation(status, &m_handle->value, fb_cancel_abort);
        isc_detach_database(status, &m_handle->value);
    }
    m_handle->value = 0;
}

void Database::reconnect() {
    dropHandle();
    // Whatever was made on the old attachment is stale from here on, even
    // when the new one cannot be had now.
    ++m_generation;
    m_statements->clear();
    m_lost = true;
    ISC_STATUS_ARRAY status;
    attachWaiting([&] { attachTo(m_params, m_handle->value, status); });
    if (failed(status)) {
        m_handle->value = 0;
        if (reportsNoServer(status))
            throw ConnectionLost("reconnect", statusText(status), long(status[1]), m_self, false,
                                 m_generation);
        throw DbError("reconnect", statusText(status), int(isc_sqlcode(status)), long(status[1]));
    }
    m_lost = false;
    // A listener may remove itself or others: run those still present.
    std::vector<int> ids;
    for (const auto& entry : m_listeners) ids.push_back(entry.first);
    for (int id : ids) {
        const auto it = m_listeners.find(id);
        if (it != m_listeners.end()) it->second();
    }
    requireUsable("reconnect");
}

std::optional<QVariant> Database::definitionFact(const QString& name) const {
    const auto found = m_definitionFacts.find(name);
    if (found == m_definitionFacts.end()) return std::nullopt;
    return found->second;
}

void Database::setDefinitionFact(const QString& name, const QVariant& value) {
    m_definitionFacts[name] = value;
}

void Database::definitionChanged() {
    m_definitionFacts.clear();
    m_statements->clear();
}

int Database::addReattachListener(std::function<void()> listener) {
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void Database::removeReattachListener(int id) { m_listeners.erase(id); }

void Database::detach() {
    if (!m_handle->value) return;
    if (m_lost) {
        dropHandle();
        return;
    }
    // A refused commit must not keep the attachment open: its work is rolled
    // back (the engine detaches nothing with a transaction open), the
    // attachment ends, and then the refusal is reported.
    std::exception_ptr commitFailure;
    try {
        m_read->commit();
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
    call([&] { isc_detach_database(status, &m_handle->value); });
    if (!failed(status)) {
        m_handle->value = 0;
        m_statements->clear();  // gone with the attachment
    }
    if (commitFailure) std::rethrow_exception(commitFailure);
    // A connection lost on the way out ends the attachment all the same.
    if (reportsLostConnection(status)) {
        dropHandle();
        return;
    }
    throwIfError(status, "detach");
}

bool Database::isServerLocation(const QString& location) {
    const qsizetype colon = location.indexOf(':');
    if (colon < 0) return false;
    // "C:\..." is a drive letter, not a server.
    if (colon == 1) return false;
    return !location.startsWith('/') && !location.startsWith('\\');
}

void check(Database& db, const ISC_STATUS* status, const char* where) {
    if (!failed(status)) return;
    db.fail(where, statusText(status), int(isc_sqlcode(status)), long(status[1]),
            reportsLostConnection(status));
}

}  // namespace dx::db
