#include "app/Windows.h"
#include "core/TData.h"
#include "shell/Application.h"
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
    dx::shell::TfmMain mainWindow(data);
    dx::app::RegisterWindows(data, mainWindow);
    if (!mainWindow.StartSession()) return 0;
    mainWindow.show();
    return app.exec();
}
