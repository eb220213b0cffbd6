#pragma once

#include "util/CheckResult.h"

namespace dx::service {

/// The outcome of a save check (util::CheckResult); the controls it focuses
/// are named in ControlNames.h.
using CheckResult = util::CheckResult;

}  // namespace dx::service
