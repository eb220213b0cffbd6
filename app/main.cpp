#include <QApplication>

#include "shell/TfmMain.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    dx::shell::TfmMain mainWindow;
    // Windows of the subsystems, created on first use by the main window.
    mainWindow.Windows().Register("TServisaPiet", [&mainWindow](QWidget* owner) -> QWidget* {
        return new dx::service::TServisaPiet(dx::service::TServisaPietDati::Ensure(),
                                             &mainWindow.Windows(), owner);
    });
    if (!mainWindow.StartSession()) return 0;
    mainWindow.show();
    return app.exec();
}
