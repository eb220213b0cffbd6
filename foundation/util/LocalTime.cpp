/*
 * Sets TZ to the system zone file when unset, then tzset applies it.
 */
#include "util/LocalTime.h"

#include <QtGlobal>
#include <ctime>

namespace dx::util {

void settleLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

}  // namespace dx::util
