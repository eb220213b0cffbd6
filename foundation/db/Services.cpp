/*
 * Attaches to an engine's service manager and runs backup, restore and validation through it. Each
 * action builds a service parameter buffer with Spb, starts it on the handle attached by the
 * constructor, then queries the service again and again until it reports its end. run() passes the
 * textual report to a LineSink line by line, while backupToStream passes raw backup bytes to a
 * ByteSink. The handle lives from construction to destruction, and a failed attach, start or query
 * becomes DbError through throwIfFailed.
 */
#include "db/Services.h"

#include <type_traits>
#include <vector>

#include "db/DbError.h"
#include "db/Engine.h"

namespace dx::db {
namespace {

// m_handle is declared unsigned, and each call copies it into a local isc_svc_handle to pass its
// address, so the two types must match.
static_assert(std::is_same_v<isc_svc_handle, unsigned>, "the service handle is kept as unsigned");

// A service parameter buffer: tags followed by a text with a one-byte
// (attach) or two-byte (action) length, or by a four-byte number.
class Spb {
public:
    // The first byte sets the buffer's kind: isc_spb_version for an attach, the action code for a
    // request.
    explicit Spb(char first) { m_bytes.append(first); }
    Spb& tag(char t) {
        m_bytes.append(t);
        return *this;
    }
    Spb& shortText(char t, const QByteArray& value) {
        // One length byte: a five-byte user name is written as the tag, 5, then the five bytes.
        m_bytes.append(t).append(char(value.size())).append(value);
        return *this;
    }
    Spb& text(char t, const QByteArray& value) {
        // The length is two bytes, low byte first: a 300-byte path gives 0x2c, then 0x01.
        m_bytes.append(t)
            .append(char(value.size() & 0xff))
            .append(char((value.size() >> 8) & 0xff));
        m_bytes.append(value);
        return *this;
    }
    Spb& number(char t, quint32 value) {
        m_bytes.append(t);
        // Four bytes, low byte first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) m_bytes.append(char((value >> (8 * i)) & 0xff));
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Paths go to the engine in the local 8-bit encoding, while the user name and password go as
// UTF-8.
QByteArray pathBytes(const QString& path) { return path.toLocal8Bit(); }

void throwIfFailed(const ISC_STATUS* status, const char* where) {
    // Only a failed status reaches throwIfError, labelled with the name of the step.
    if (failed(status)) throwIfError(status, where);
}

}  // namespace

QString Services::serverOf(const QString& location) {
    if (!Database::isServerLocation(location)) return {};
    // The server part ends at the first colon: "host/3050:C:/data/x.fdb" gives "host/3050".
    return location.left(location.indexOf(':'));
}

QString Services::pathOf(const QString& location) {
    if (!Database::isServerLocation(location)) return location;
    // The same location gives "C:/data/x.fdb"; a local location comes back whole.
    return location.mid(location.indexOf(':') + 1);
}

Services::Services(const ConnectParams& params) {
    const QString server = serverOf(params.location);
    const QByteArray name =
        (server.isEmpty() ? QString("service_mgr") : server + ":service_mgr").toLocal8Bit();
    Spb spb(isc_spb_version);
    spb.tag(isc_spb_current_version);
    // An empty user or password is left out of the buffer entirely.
    if (!params.user.isEmpty()) spb.shortText(isc_spb_user_name, params.user.toUtf8());
    if (!params.password.isEmpty()) spb.shortText(isc_spb_password, params.password.toUtf8());
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = 0;
    isc_service_attach(status, 0, name.constData(), &handle, short(spb.bytes().size()),
                       spb.bytes().constData());
    throwIfFailed(status, "service attach");
    // The handle is stored only after the attach succeeded, because a throw above leaves the
    // object unbuilt.
    m_handle = handle;
}

Services::~Services() {
    // Zero means nothing was attached. The detach status is not checked, so the destructor never
    // throws.
    if (m_handle == 0) return;
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = m_handle;
    isc_service_detach(status, &handle);
}

// Each query asks for one report line. The answer is the item byte, a two-byte length, then the
// text. A zero length ends the report; a truncated, timed-out or not-ready answer leads to another
// query.
void Services::run(const QByteArray& request, const LineSink& line, const char* where) {
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = m_handle;
    isc_service_start(status, &handle, nullptr, short(request.size()), request.constData());
    throwIfFailed(status, where);
    // The report, a line at a time, until the service ends; a failure of the
    // service itself comes in the status of the query that ends it.
    const char items[] = {isc_info_svc_line};
    char buffer[16384];
    for (;;) {
        isc_service_query(status, &handle, nullptr, 0, nullptr, sizeof items, items, sizeof buffer,
                          buffer);
        throwIfFailed(status, where);
        const char* p = buffer;
        bool finished = false;
        if (*p == isc_info_svc_line) {
            ++p;
            const int length = int(isc_vax_integer(p, 2));
            p += 2;
            if (length == 0)
                finished = true;
            else if (line)
                line(QString::fromLocal8Bit(p, length).trimmed());
        } else if (*p != isc_info_truncated && *p != isc_info_svc_timeout &&
                   *p != isc_info_data_not_ready) {
            // Any other leading item ends the loop as well.
            finished = true;
        }
        if (finished) break;
    }
}

void Services::backupToStream(const QString& databasePath, const ByteSink& sink) {
    Spb spb(isc_action_svc_backup);
    // "stdout" as the backup file makes the engine send the backup through the service queries
    // instead of writing a file.
    spb.text(isc_spb_dbname, pathBytes(databasePath)).text(isc_spb_bkp_file, "stdout");
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = m_handle;
    isc_service_start(status, &handle, nullptr, short(spb.bytes().size()), spb.bytes().constData());
    throwIfFailed(status, "backup");
    // The stream, a buffer at a time: a full buffer is marked truncated, the
    // end is an empty answer; a failure of the backup comes in the status.
    const char items[] = {isc_info_svc_to_eof};
    std::vector<char> buffer(32768);
    for (;;) {
        isc_service_query(status, &handle, nullptr, 0, nullptr, sizeof items, items,
                          short(buffer.size() - 1), buffer.data());
        throwIfFailed(status, "backup");
        const char* p = buffer.data();
        // Nothing arrived yet, so the engine is queried again and the sink is not called.
        if (*p == isc_info_data_not_ready || *p == isc_info_svc_timeout) continue;
        if (*p != isc_info_svc_to_eof) break;
        // The answer is the item byte, a two-byte length, then that many bytes of the backup.
        const int length = int(isc_vax_integer(p + 1, 2));
        if (length > 0 && sink) sink(p + 3, length);
        // An empty answer followed by isc_info_truncated is not the end, and the loop queries
        // again; any other empty answer ends the stream.
        if (length == 0 && p[3] != isc_info_truncated) break;
    }
}

void Services::backup(const QString& databasePath, const QString& backupFile,
                      const LineSink& line) {
    Spb spb(isc_action_svc_backup);
    spb.text(isc_spb_dbname, pathBytes(databasePath))
        .text(isc_spb_bkp_file, pathBytes(backupFile))
        .tag(isc_spb_verbose);
    run(spb.bytes(), line, "backup");
}

void Services::restore(const QString& backupFile, const QString& databasePath,
                       const LineSink& line) {
    Spb spb(isc_action_svc_restore);
    spb.text(isc_spb_bkp_file, pathBytes(backupFile))
        .text(isc_spb_dbname, pathBytes(databasePath))
        .tag(isc_spb_verbose)
        .number(isc_spb_options, isc_spb_res_create);
    run(spb.bytes(), line, "restore");
}

void Services::validateFull(const QString& databasePath) {
    Spb spb(isc_action_svc_repair);
    spb.text(isc_spb_dbname, pathBytes(databasePath))
        .number(isc_spb_options,
                isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
    // No sink is given, so any report lines are dropped; a failure still arrives in the query
    // status and is thrown.
    run(spb.bytes(), {}, "validate");
}

void Services::validate(const QString& databasePath, const LineSink& line) {
    // Unlike validateFull, this is the engine's online validation, which does not need the
    // database to itself.
    Spb spb(isc_action_svc_validate);
    spb.text(isc_spb_dbname, pathBytes(databasePath));
    run(spb.bytes(), line, "validate");
}

}  // namespace dx::db
