#include "core/DatabaseInUse.h"

#include <QFile>

#include "db/Database.h"
#include "db/DbError.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace dx::core {
namespace {

// The engine's codes (ibase.h stays inside db/): SQL code -902 (a database
// or system failure) and isc_io_error.
constexpr int kSqlCodeUnavailable = -902;
constexpr long kIscIoError = 335544344L;

// True while another process holds the engine's lock on the file: the
// embedded engine (Firebird 3, SuperServer mode) locks a database file it has
// open with flock(LOCK_EX) for the whole attachment.
bool LockedByAnotherProcess(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool locked = false;
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        locked = errno == EWOULDBLOCK;
        break;
    }
    ::close(fd);  // also releases our shared lock at once
    return locked;
#else
    Q_UNUSED(path);
    return false;
#endif
}

}  // namespace

bool OpenInAnotherProgram(const db::DbError& attachError, const QString& location) {
    if (attachError.sqlCode() != kSqlCodeUnavailable || attachError.engineCode() != kIscIoError)
        return false;
    if (location.trimmed().isEmpty() || db::Database::isServerLocation(location)) return false;
    return LockedByAnotherProcess(location);
}

}  // namespace dx::core
