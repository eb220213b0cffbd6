#pragma once

#include "data/SqlFragment.h"

namespace dx::service {

using data::SqlFragment;

}  // namespace dx::service
