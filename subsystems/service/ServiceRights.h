#pragma once

#include "core/Session.h"
#include "kit/RegisterPage.h"

namespace dx::service {

/// The session's rights over service requests and their sheets: "Jauns"
/// (new and copies), "Labot" and "Dzēst" (reject and its undoing).
inline kit::CommandRights ServiceRights(const core::Session& s) {
    return {s.RtServissJauns(), s.RtServissLabot(), s.RtServissDzest()};
}

}  // namespace dx::service
