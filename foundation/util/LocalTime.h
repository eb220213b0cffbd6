#pragma once

namespace dx::util {

/// Makes local-time conversions cheap for the life of the process: with TZ
/// unset, the C library looks at the zone file again (a file system call) at
/// every conversion, and every date or time shown converts. When TZ is unset
/// it is set to the system's zone file, which gives the same local time; a
/// zone set by the user stays. Call at the start of main(), before any thread.
void settleLocalTimeZone();

}  // namespace dx::util
