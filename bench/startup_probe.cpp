// The program's start as main() makes it, up to the login dialog on screen
// (see startup_bench). Linked as the program is, so every library it loads
// before main() is loaded here too.
#include <QElapsedTimer>
#include <cstdio>

#include "bench/StartupProbe.h"
#include "core/TData.h"
#include "shell/Application.h"
#include "shell/TInitialForm.h"
#include "util/LocalTime.h"

namespace {

// With DX_STARTUP_STAGES set, each stage's end in milliseconds since main().
void stage(const char* name) {
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    static const bool shown = qEnvironmentVariableIsSet("DX_STARTUP_STAGES");
    if (shown) std::fprintf(stderr, "%7.1f ms  %s\n", since.nsecsElapsed() / 1e6, name);
}

}  // namespace

int main(int argc, char** argv) {
    stage("main");
    dx::util::settleLocalTimeZone();
    stage("time zone");
    dx::shell::Application app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    stage("application");
    dx::shell::InstallQtLatvian(app);
    stage("translations");
    dx::core::TData data;
    // As main() opens it: the login before the main window is built.
    dx::shell::TInitialForm login(data);
    stage("login dialog made");
    dx::bench::ShowAndStamp(login);
    stage("login dialog painted");
    return 0;
}
