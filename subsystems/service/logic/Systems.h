#pragma once

namespace dx::service {

/// The firm's products a request concerns (GREVO, TALMOR, VESKO, BRUDIN,
/// DORVINEX, KASVIO on a request) or that an execution sheet changed
/// (IZMGREVO ... IZMKASVIO). Stored as small integers, 1 = ticked.
struct SystemFlags {
    bool grevo = false;
    bool talmor = false;
    bool vesko = false;
    bool brudin = false;
    bool dorvinex = false;
    bool kasvio = false;
    bool operator==(const SystemFlags&) const = default;
};

/// A flag column's value as a tick: only 1 ticks.
inline bool Ticked(int value) { return value == 1; }

}  // namespace dx::service
