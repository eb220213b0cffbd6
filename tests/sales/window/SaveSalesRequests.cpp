// Test helper, one workstation of several: shows the sales window on the
// database named by DX_SAVE_DB (user and password in DX_SAVE_USER and
// DX_SAVE_PASSWORD) and prints "ready". Each line "new" of standard input
// starts a new request for client 10 with every value a save needs and
// prints "new|" and its number; any other line saves it with "&Saglabāt"
// and prints "saved" or "editing", the number without its padding, and the
// texts of the message boxes since "new", all separated by "|". The first
// information box of a save holds it: the program prints "paused" and goes
// on at the next line of input, so that a test can let two programs post
// at one moment after both checked their numbers.
#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <iostream>
#include <string>

#include "core/TData.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "sales/TRealizPiet.h"
#include "sales/TRealizPietData.h"
#include "widgets/Dialogs.h"

using namespace dx;

namespace {

class PausingRecorder : public widgets::DialogRecorder {
public:
    bool answer(const widgets::MessageRecord& message) override {
        if (message.kind == widgets::MessageKind::Information && !paused) {
            paused = true;
            std::cout << "paused" << std::endl;
            std::string line;
            std::getline(std::cin, line);
        }
        return DialogRecorder::answer(message);
    }
    bool paused = false;
};

}  // namespace

int main(int argc, char** argv) {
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
        sales::TRealizPietData data(*database);
        sales::TRealizPiet window(data, app, nullptr);
        PausingRecorder dialogs;
        window.show();
        const auto trigger = [&](const char* name) {
            if (auto* action = window.findChild<QAction*>(name)) action->trigger();
        };
        std::cout << "ready" << std::endl;
        data::Dataset& p = data.O_REALIZ_PIET;
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line == "new") {
                dialogs.messages.clear();
                trigger("tbNew");
                p.setValue("ISKLIENT", 10);
                p.setValue("TELEFONS", "67000000");
                p.setValue("ISNODALA", 2);
                p.setValue("ISPIETEICEJS", 3);
                p.setValue("ISIZPILDITAJS", 3);
                std::cout << "new|" << p.value("NUMURS").toString().trimmed().toStdString()
                          << std::endl;
                continue;
            }
            dialogs.paused = false;
            trigger("tbSave");
            const bool saved = p.state() == data::DatasetState::Browse;
            QStringList out{saved ? "saved" : "editing", p.value("NUMURS").toString().trimmed()};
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
