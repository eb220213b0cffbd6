#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "db/CallThread.h"
#include "db/ServerWatch.h"

namespace dx::db {

class Transaction;
class StatementCache;
struct AttachmentHandle;  // the engine's handle, complete only inside db/ (db/Engine.h)

/// Where and as whom to connect. A location "server:path" (or
/// "server/port:path") goes to a Firebird server; any other location is a
/// local database file opened by the embedded engine, which needs no password.
struct ConnectParams {
    QString location;
    QString user = "SYSDBA";
    QString password;
    QString role;
    /// Server locations: seconds to wait for the server to take a new
    /// connection (the engine's connect timeout, also for reconnecting).
    int connectTimeout = 15;
    /// Server locations: seconds a call waits for the server's answer before
    /// the server is checked with a new connection; a server that does not
    /// take it is taken for gone and the call fails with ConnectionLost. A
    /// call to a server that answers the check may take as long as it needs.
    /// 0 waits without end.
    int answerTimeout = 20;
};

/// One attachment to a database, in SQL dialect 1 with the WIN1257 character
/// set, with its two shared transactions: the default one for the program's
/// writes (read committed, record version, no wait) and a read-only one for
/// lists (read committed, which on Firebird 3 holds back no garbage
/// collection). Both start on first use.
///
/// When the connection to the server is lost (see ConnectionLost) the object
/// stays, marked lost, and reconnect() attaches it anew with the same
/// parameters: statements and transactions made on it before then prepare or
/// start again on their next use, and the reattach listeners (the open
/// datasets) reopen what they showed.
///
/// Not copyable; not thread-safe: one GUI thread uses it.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Creates a new database file (dialect 1, default character set WIN1257)
    /// and returns it attached. Throws DbError when the file exists, the
    /// folder is missing or the server refuses.
    static std::unique_ptr<Database> create(const ConnectParams& params, int pageSize = 8192);

    /// Attaches to an existing database. Throws DbError on failure.
    static std::unique_ptr<Database> attach(const ConnectParams& params);

    /// Ends the attachment. A default transaction still open is committed
    /// first (the session's work is never silently dropped). When that commit
    /// fails, the transaction is rolled back, the attachment still ends, and
    /// the commit's DbError is thrown. A lost attachment just ends. Safe to
    /// call twice.
    void detach();
    /// Whether the attachment is open and usable: false after detach() and
    /// while the connection is lost.
    bool isAttached() const;
    /// Whether the connection was lost and not yet attached anew.
    bool isLost() const { return m_lost; }

    /// Drops the current attachment (without committing: a lost one's work
    /// is gone already; a live one's uncommitted work is rolled back by the
    /// server) and attaches again with the same parameters. Then every
    /// reattach listener runs. Throws ConnectionLost when the server cannot be
    /// reached (the object stays lost, and may be reconnected later) or is
    /// lost again while the listeners run; DbError when the server refuses.
    void reconnect();

    /// Counts attachments: changes with every reconnect(). A handle made
    /// under another number belongs to an attachment that is gone.
    unsigned generation() const { return m_generation; }

    /// Adds a function that runs after each successful re-attach, in the
    /// order added; it must not throw. Returns an id for removal.
    int addReattachListener(std::function<void()> listener);
    void removeReattachListener(int id);

    /// The transaction for the program's writes, shared by every window.
    Transaction& defaultTransaction() { return *m_default; }
    /// The read-only transaction that lists read through; never needs ending.
    Transaction& readTransaction() { return *m_read; }

    const ConnectParams& params() const { return m_params; }

    /// True when `location` names a server ("host:path"); false for a local
    /// file path. A one-letter prefix ("C:") counts as a local drive.
    static bool isServerLocation(const QString& location);

    // --- For the access layer's own calls (Statement, Transaction) ---------

    /// The engine's attachment.
    AttachmentHandle& handle() { return *m_handle; }
    /// The preparations of this attachment's statements not in use.
    StatementCache& statementCache() { return *m_statements; }

    /// A fact about the database's definition read once a session (which of
    /// the program's own tables it has), by a name its reader chooses;
    /// nothing until it is set. A change of the definition through this
    /// object forgets them all (definitionChanged()); another program's
    /// change is seen by the next session.
    std::optional<QVariant> definitionFact(const QString& name) const;
    void setDefinitionFact(const QString& name, const QVariant& value);
    /// Forgets the definition facts and the kept preparations: a statement
    /// changing the definition runs.
    void definitionChanged();
    /// Throws unless the attachment can be used: DbError when it is not
    /// attached, ConnectionLost when its connection is lost.
    void requireUsable(const char* where) const;
    /// Throws for a failed engine call on this attachment: ConnectionLost,
    /// marking the attachment lost, when `lostConnection` (the engine's codes
    /// said so, or the call was ended because the server stopped answering);
    /// DbError with the server's text and codes otherwise. (db/Engine.h:
    /// check() reads these from the engine's status vector.)
    [[noreturn]] void fail(const char* where, const QString& message, int sqlCode, long engineCode,
                           bool lostConnection);
    /// Makes one call to the engine on this attachment (or a few that belong
    /// together), watched so that a server that stops answering is noticed
    /// (answerTimeout). From a thread that waits its own way for a slow
    /// server (SetSlowCallWait), a server's call runs on a thread of the
    /// attachment's own while that thread goes on (its windows paint, the
    /// user may give up, and the call then fails with ConnectionLost). What
    /// `engineCall` throws is thrown here.
    template <class F>
    void call(F&& engineCall) {
        const ServerWatch::Call watched(m_watch.get());
        if (!waitsOwnWay()) {
            engineCall();
            return;
        }
        callOffThread([&engineCall] { engineCall(); }, [this] { m_watch->abortNow(); });
    }

private:
    explicit Database(ConnectParams params);
    void attachHandle();
    void dropHandle();
    bool serverAnswers() const;
    // Runs a new connection's attach as call() runs a call, except that it
    // cannot be given up (the connect timeout bounds it).
    void attachWaiting(const std::function<void()>& attach);
    // Whether this thread's calls to the server run on m_calls (call()).
    bool waitsOwnWay() const { return m_watch && HasSlowCallWait(); }
    void callOffThread(const std::function<void()>& engineCall,
                       const std::function<void()>& giveUp);

    ConnectParams m_params;
    std::unique_ptr<AttachmentHandle> m_handle;
    std::unique_ptr<Transaction> m_default;
    std::unique_ptr<Transaction> m_read;
    unsigned m_generation = 1;
    bool m_lost = false;
    std::map<int, std::function<void()>> m_listeners;
    std::map<QString, QVariant> m_definitionFacts;
    int m_nextListener = 1;
    // Lets a ConnectionLost name this object without outliving it.
    std::shared_ptr<Database*> m_self;
    std::unique_ptr<ServerWatch> m_watch;  // server locations only
    std::unique_ptr<CallThread> m_calls;   // made for the first call that waits its own way
    // Last, so that it goes first: its preparations ask whether the
    // attachment is still there.
    std::unique_ptr<StatementCache> m_statements;
};

}  // namespace dx::db
