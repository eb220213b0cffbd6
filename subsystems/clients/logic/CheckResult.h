#pragma once

#include "util/CheckResult.h"

namespace dx::clients {

/// The outcome of a check before a write (util::CheckResult).
using Check = util::CheckResult;

}  // namespace dx::clients
