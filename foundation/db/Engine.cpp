#include "db/Engine.h"

#include <algorithm>
#include <initializer_list>

#include "db/DbError.h"
#include "db/Win1257.h"

namespace dx::db {
namespace {

// Whether any engine code of the status vector is one of `codes`.
bool carriesCode(const ISC_STATUS* status, std::initializer_list<ISC_STATUS> codes) {
    if (!failed(status)) return false;
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = p[0];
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
    return reportsLostConnection(status) ||
           carriesCode(status, {isc_connect_reject, isc_net_connect_err, isc_net_connect_listen_err,
                                isc_net_lookup_err, isc_unavailable});
}

QString statusText(const ISC_STATUS* status) {
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << fromWin1257(buffer, int(strlen(buffer)));
    return lines.join('\n');
}

void throwIfError(const ISC_STATUS* status, const char* where) {
    if (failed(status))
        throw DbError(where, statusText(status), int(isc_sqlcode(status)), long(status[1]));
}

}  // namespace dx::db
