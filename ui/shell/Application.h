#pragma once

#include <QApplication>
#include <functional>

namespace dx::shell {

/// Runs `handler` (an event's delivery); an exception that escapes it is
/// shown to the user in an error box and the program goes on: a database
/// error as "Sistēmas kļūda: " + the server's text, any other with its own
/// text; a lost connection takes the one path of lost connections
/// (widgets::NoticeLostConnection: attached anew and told once). Returns
/// what the handler returned, or false after an exception.
bool RunGuarded(const std::function<bool()>& handler);

/// The program's application object: every event goes through RunGuarded,
/// so an error no window handler caught is said and the program keeps
/// running.
class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

/// Qt's own dialogs and buttons (file choice, printing, "Cancel") in
/// Latvian: Qt's Latvian translation from its translations folder, installed
/// on `app`. False, leaving them in English, when the translation is not
/// there.
bool InstallQtLatvian(QCoreApplication& app);

}  // namespace dx::shell
