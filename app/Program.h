#pragma once

#include <functional>

namespace dx::core {
class TData;
}

namespace dx::app {

/// The desktop program from its application object on: `logIn` (the login
/// dialog, shell::LogIn), then the main window with every subsystem's
/// windows and the session, until "Beigt darbu" or a signal (SIGTERM,
/// SIGHUP, SIGINT: ended as "Beigt darbu" without asking,
/// shell::EndWithoutAsking). Returns the exit code. The caller makes the
/// application object and `data`, and `data` ends the attachment after.
int RunProgram(core::TData& data, const std::function<bool(core::TData&)>& logIn);

}  // namespace dx::app
