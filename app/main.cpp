#include "app/Windows.h"
#include "core/TData.h"
#include "shell/Application.h"
#include "shell/TInitialForm.h"
#include "shell/TfmMain.h"
#include "util/LocalTime.h"

int main(int argc, char** argv) {
    dx::util::settleLocalTimeZone();
    // Errors no window handler caught are shown, and the program goes on.
    dx::shell::Application app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    dx::shell::InstallQtLatvian(app);
    dx::core::TData data;
    // The login before the main window is built: a start shows it at once.
    if (!dx::shell::LogIn(data)) return 0;
    dx::shell::TfmMain mainWindow(data);
    dx::app::RegisterWindows(data, mainWindow);
    mainWindow.BeginSession();
    mainWindow.show();
    return app.exec();
}
