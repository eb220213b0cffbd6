/*
 * Sets up the program's main window and runs the login that starts a session. The constructor
 * fixes the process's default locale and stretches the window across the screen's available width.
 * StartSession reuses or creates the login form, shows it modally and maps its result to whether
 * the program continues.
 */
#include "core/TfmMain.h"

#include <QLocale>
#include <QScreen>

#include "core/TInitialForm.h"
#include "widgets/Dialogs.h"

namespace dx::core {

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("fmMain");
    // Numbers use "." as the decimal separator throughout; dates are written
    // "dd.mm.yyyy" by the program's own helpers.
    QLocale::setDefault(QLocale::c());
    setWindowTitle(QString("Pieteikumu un Dorvinex ver.") + kVersion);
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // The window takes the top-left corner and full width of the available area, keeping its
        // current height.
        setGeometry(available.left(), available.top(), available.width(), height());
    }
}

bool TfmMain::StartSession() {
    auto* login = findChild<TInitialForm*>();
    // An existing login form is reused, so a second session does not create another one.
    if (!login) login = new TInitialForm(this);
    widgets::Dialogs::exec(*login);
    switch (login->LoginResult()) {
        case -1:
            widgets::Dialogs::error(this, "Nevaru atvert datu bāzi.");
            return false;
        case 1:
            AfterLogin();
            return true;
        default:
            return false;
    }
}

}  // namespace dx::core
