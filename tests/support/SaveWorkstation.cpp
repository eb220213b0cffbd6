/*
 * Runs an offscreen application with Qt's test-mode standard paths, attaches the database named by
 * the DX_SAVE_* variables, has the factory build the window, then reads commands from standard
 * input until it closes. PausingRecorder answers the message boxes and can hold a save partway
 * through.
 */
#include "support/SaveWorkstation.h"

#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <QWidget>
#include <iostream>
#include <string>

#include "core/TData.h"
#include "data/Dataset.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "widgets/Dialogs.h"

namespace dx::test {
namespace {

class PausingRecorder : public widgets::DialogRecorder {
public:
    bool answer(const widgets::MessageRecord& message) override {
        // Only the first information box after `paused` is reset pauses; later ones go straight
        // on.
        if (message.kind == widgets::MessageKind::Information && !paused) {
            paused = true;
            std::cout << "paused" << std::endl;
            std::string line;
            // The line that resumes the save is consumed here, so the main loop never sees it as a
            // command.
            std::getline(std::cin, line);
        }
        return DialogRecorder::answer(message);
    }
    bool paused = false;
};

}  // namespace

int RunSaveWorkstation(int argc, char** argv, const WorkstationFactory& make) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    try {
        db::ConnectParams params;
        params.location = qEnvironmentVariable("DX_SAVE_DB");
        params.user = qEnvironmentVariable("DX_SAVE_USER");
        params.password = qEnvironmentVariable("DX_SAVE_PASSWORD");
        auto database = db::Database::attach(params);
        core::TData app;
        app.session().RightsMatrix.ParseRights({}, true);
        const std::unique_ptr<Workstation> station = make(*database, app);
        QWidget& window = station->Window();
        data::Dataset& p = station->Requests();
        PausingRecorder dialogs;
        window.show();
        // A missing action is ignored.
        const auto trigger = [&](const char* name) {
            if (auto* action = window.findChild<QAction*>(name)) action->trigger();
        };
        std::cout << "ready" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line == "new") {
                // Clearing here makes the reply after a save list only the boxes since this new
                // request.
                dialogs.messages.clear();
                trigger("tbNew");
                station->FillNew(p);
                std::cout << "new|"
                          << p.value(station->NumberColumn()).toString().trimmed().toStdString()
                          << std::endl;
                continue;
            }
            dialogs.paused = false;
            trigger("tbSave");
            // A save counts as done only when the dataset is back in Browse; otherwise tbCancel is
            // triggered after the texts are collected.
            const bool saved = p.state() == data::DatasetState::Browse;
            QStringList out{saved ? "saved" : "editing",
                            p.value(station->NumberColumn()).toString().trimmed()};
            // Newlines inside box texts become spaces, so each reply stays on one output line.
            for (const QString& text : dialogs.texts()) out << QString(text).replace('\n', ' ');
            if (!saved) trigger("tbCancel");
            std::cout << out.join('|').toStdString() << std::endl;
        }
        window.close();
        database->detach();
    } catch (const db::DbError& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace dx::test
