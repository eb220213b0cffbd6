/*
 * Turns a failed status vector into a DbError carrying its message lines, its SQL code and the
 * first engine code, status[1].
 */
#include "db/Engine.h"

#include "db/DbError.h"
#include "db/Win1257.h"

namespace dx::db {

QString statusText(const ISC_STATUS* status) {
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = status;
    // Each fb_interpret call writes one message and advances the cursor; it returns zero after the
    // last one.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << fromWin1257(buffer, int(strlen(buffer)));
    return lines.join('\n');
}

void throwIfError(const ISC_STATUS* status, const char* where) {
    if (failed(status))
        throw DbError(where, statusText(status), int(isc_sqlcode(status)), long(status[1]));
}

}  // namespace dx::db
