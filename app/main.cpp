#include <QApplication>

#include "core/TfmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    dx::core::TfmMain mainWindow;
    if (!mainWindow.StartSession()) return 0;
    mainWindow.show();
    return app.exec();
}
