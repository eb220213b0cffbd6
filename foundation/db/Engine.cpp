/*
 * Reads the engine's status vectors. Failures are sorted by the engine codes they carry (lost
 * connection, no server, update conflict), and a vector is turned into the server's message lines.
 * A DbError's first engine code is mapped to Latvian advice for the user. throwIfError is the
 * plain path that raises DbError with the text, the SQL code and the first engine code.
 */
#include "db/Engine.h"

#include <algorithm>
#include <initializer_list>

#include "db/DbError.h"
#include "db/Win1257.h"

namespace dx::db {
namespace {

// Whether any engine code of the status vector is one of `codes`.
bool carriesCode(const ISC_STATUS* status, std::initializer_list<ISC_STATUS> codes) {
    // A vector that reports no failure matches no code, whatever it holds.
    if (!failed(status)) return false;
    // The vector is a run of (kind, value) entries ending at isc_arg_end. An isc_arg_cstring entry
    // has a length and a pointer, so it takes three slots; stepping by two there would read the
    // pointer as the next kind.
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = p[0];
        // Only isc_arg_gds entries are engine codes. Numbers and strings from other kinds could
        // equal a code, so they are never compared.
        if (kind == isc_arg_gds && std::find(codes.begin(), codes.end(), p[1]) != codes.end())
            return true;
        p += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

}  // namespace

bool reportsLostConnection(const ISC_STATUS* status) {
    return carriesCode(
        status, {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                 isc_conn_lost, isc_att_shutdown, isc_shutdown});
}

bool reportsNoServer(const ISC_STATUS* status) {
    // A lost connection also counts as no server, so an attach that fails with a network error is
    // treated like a refused one.
    return reportsLostConnection(status) ||
           carriesCode(status, {isc_connect_reject, isc_net_connect_err, isc_net_connect_listen_err,
                                isc_net_lookup_err, isc_unavailable});
}

QString statusText(const ISC_STATUS* status) {
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = status;
    // fb_interpret moves the cursor past each message it writes and returns 0 once none is left. A
    // message longer than the buffer is cut, and each line is decoded from windows-1257.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << fromWin1257(buffer, int(strlen(buffer)));
    return lines.join('\n');
}

QString ConnectionAdvice(const DbError& error) {
    QString advice;
    // Only the first engine code decides. A failure whose first code is not listed gets no advice,
    // even when a later code would match.
    switch (error.engineCode()) {
        case isc_network_error:
        case isc_net_connect_err:
        case isc_net_connect_listen_err:
        case isc_net_lookup_err:
        case isc_connect_reject:
        case isc_unavailable:
            advice = QStringLiteral(
                "Datu bāzes serveris nav sasniedzams. Pārbaudiet, vai serveris ir ieslēgts un "
                "tīkls darbojas, un vai iestatījumu sadaļā \"Bazes\" ir pareizs servera "
                "nosaukums; tad mēģiniet vēlreiz.");
            break;
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
            advice = QStringLiteral(
                "Savienojums ar datu bāzes serveri pārtrūka (tīkls vai serveris). Saglabātais "
                "nav zaudēts; nesaglabātais ir jāsaglabā vēlreiz, kad savienojums ir atjaunots.");
            break;
        case isc_login:
            advice = QStringLiteral(
                "Datu bāzes serveris neatzina programmas servera lietotāju vai paroli "
                "(iestatījumu sadaļa \"Connection\"). Vērsieties pie administratora.");
            break;
        case isc_shutdown:
        case isc_att_shutdown:
            advice = QStringLiteral(
                "Datu bāze ir slēgta (apkope vai servera apturēšana). Mēģiniet vēlreiz vēlāk "
                "vai vērsieties pie administratora.");
            break;
        case isc_io_error:
            advice = QStringLiteral(
                "Datu bāzes failu nevar atvērt: tas nav atrasts norādītajā vietā vai serverim "
                "nav tiesību to lasīt. Pārbaudiet datu bāzes vietu iestatījumu sadaļā \"Bazes\".");
            break;
        default:
            // Empty advice tells the caller to show the failure as a plain system error.
            return {};
    }
    // The server's own text follows after a blank line, so the advice never hides it.
    return advice + QStringLiteral("\n\nServera ziņojums: ") + error.message();
}

bool IsUpdateConflict(const DbError& error) {
    const long code = error.engineCode();
    // Like ConnectionAdvice, only the first engine code is compared.
    return code == isc_lock_conflict || code == isc_deadlock || code == isc_update_conflict;
}

void throwIfError(const ISC_STATUS* status, const char* where) {
    if (failed(status))
        throw DbError(where, statusText(status), int(isc_sqlcode(status)), long(status[1]));
}

}  // namespace dx::db
