// The program's start as main() makes it, up to the login dialog on screen
// (see startup_bench). Linked as the program is, so every library it loads
// before main() is loaded here too.
#include "app/Windows.h"
#include "bench/StartupProbe.h"
#include "core/TData.h"
#include "shell/Application.h"
#include "shell/TInitialForm.h"
#include "shell/TfmMain.h"
#include "util/LocalTime.h"

int main(int argc, char** argv) {
    dx::util::settleLocalTimeZone();
    dx::shell::Application app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    dx::shell::InstallQtLatvian(app);
    dx::core::TData data;
    dx::shell::TfmMain mainWindow(data);
    dx::app::RegisterWindows(data, mainWindow);
    // As TfmMain::StartSession opens it.
    auto* login = new dx::shell::TInitialForm(data, &mainWindow);
    dx::bench::ShowAndStamp(*login);
    return 0;
}
