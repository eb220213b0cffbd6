#include "shell/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "db/DbError.h"
#include "widgets/Dialogs.h"
#include "widgets/LostConnection.h"

namespace dx::shell {

bool InstallQtLatvian(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Latvian, QLocale::Latvia), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool RunGuarded(const std::function<bool()>& handler) {
    // An error inside the box's own events is not shown again (no boxes
    // opening one from another).
    static bool showing = false;
    QString text;
    try {
        return handler();
    } catch (const db::ConnectionLost& e) {
        // Told once by the one path of lost connections, whichever handler met it.
        widgets::NoticeLostConnection(e);
        return false;
    } catch (const db::DbError& e) {
        text = "Sistēmas kļūda: " + e.message();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = "Neparedzēta kļūda.";
    }
    if (!showing) {
        showing = true;
        try {
            widgets::Dialogs::error(QApplication::activeWindow(), text);
        } catch (...) {
        }
        showing = false;
    }
    return false;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    return RunGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace dx::shell
