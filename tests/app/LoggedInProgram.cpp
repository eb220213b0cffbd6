// The program as its main() runs it (app::RunProgram), logged in without its
// dialog, for the tests of its end. The database is DX_PROGRAM_DB, the
// connection's user and password DX_PROGRAM_DB_USER and DX_PROGRAM_DB_PASSWORD;
// the program's user is ADMIN with the test databases' password. Once the
// program's loop runs, it opens "Servisa pieteikumi", types into the current
// request's notes without saving them, and prints "ready", its attachment's
// id, the request's key and the window's name.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/Program.h"
#include "core/Login.h"
#include "core/TData.h"
#include "db/Statement.h"
#include "settings/SettingsStore.h"
#include "shell/Application.h"
#include "shell/TfmMain.h"
#include "support/TestDatabase.h"
#include "util/LocalTime.h"
#include "widgets/FieldLink.h"

using namespace dx;

namespace {

void fail(const QString& why) {
    std::printf("failed %s\n", qPrintable(why));
    std::fflush(stdout);
    QCoreApplication::exit(3);
}

// What a user does before the program is told to end: a request in
// editing with a change not saved.
void typeUnsavedNotes(core::TData& data) {
    shell::TfmMain* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((main = qobject_cast<shell::TfmMain*>(w))) break;
    if (!main) return fail("no main window");
    QWidget* window = main->Windows().Open("TServisaPiet");
    if (!window) return fail("no service window");
    auto* edit = window->findChild<QAction*>("tbEdit");
    if (!edit) return fail("no command Labot");
    edit->trigger();
    for (widgets::FieldLink* link : window->findChildren<widgets::FieldLink*>()) {
        if (link->fieldName() != "PIEZIMES" || !link->dataset() ||
            link->dataset()->objectName() != "O_SERVIS_PIET")
            continue;
        if (!link->write(QString::fromUtf8("Nesaglabāts teksts")) || !link->dataset()->isEditing())
            return fail(QString("the notes were not taken (rows %1, state %2, Labot %3, modal %4)")
                            .arg(link->dataset()->rowCount())
                            .arg(int(link->dataset()->state()))
                            .arg(edit->isEnabled())
                            .arg(QApplication::activeModalWidget()
                                     ? QApplication::activeModalWidget()->objectName()
                                     : QString("-")));
        const int attachment =
            db::Statement(data.Database(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE")
                .scalar()
                .toInt();
        std::printf("ready %d %d %s\n", attachment, link->dataset()->value("ISN").toInt(),
                    qPrintable(window->objectName()));
        std::fflush(stdout);
        return;
    }
    fail("no notes field");
}

}  // namespace

int main(int argc, char** argv) {
    util::settleLocalTimeZone();
    shell::Application app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    settings::WriteSettingString(qEnvironmentVariable("DX_PROGRAM_DB_USER"), "User", "Connection");
    settings::WriteSettingString(qEnvironmentVariable("DX_PROGRAM_DB_PASSWORD"), "Password",
                                 "Connection");
    core::TData data;
    return app::RunProgram(data, [](core::TData& d) {
        const core::LoginAttempt attempt = core::Login(d, qEnvironmentVariable("DX_PROGRAM_DB"),
                                                       "ADMIN", test::kAdminPassword);
        if (attempt.outcome != core::LoginOutcome::LoggedIn) {
            std::printf("failed login: %s\n", qPrintable(attempt.errorText));
            std::fflush(stdout);
            return false;
        }
        QTimer::singleShot(0, [&d] { typeUnsavedNotes(d); });
        return true;
    });
}
