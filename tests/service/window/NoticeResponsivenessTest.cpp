// A saved request's notice to a mail server that takes the connection and
// never answers: the service request window keeps handling events while the
// notice waits, a progress dialog blocks it meanwhile, and the outcome is
// shown afterwards as it always was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "WindowFixture.h"
#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "mail/SmtpServer.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "settings/SettingsStore.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

using namespace dx;
using dx::service::TServisaPiet;
using dx::service::TServisaPietDati;
namespace c = dx::service::controls;

namespace {

using dx::service::test::WindowFixture;

class NoticeResponsiveness : public WindowFixture {
protected:
    void SetUp() override {
        const QString started = silent.start();
        ASSERT_TRUE(started.isEmpty()) << qPrintable(started);
        OpenWindow({
            "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
            "INSERT INTO N_AGENTS (ISN, GNOS, MAIL, ISNODALA) VALUES (2, 'Anna', "
            "'anna@firma.lv', 2)",
            "INSERT INTO N_AGENTS (ISN, GNOS, MAIL) VALUES (3, 'Jānis', 'janis@firma.lv')",
            // Asks for the executor's notice only: no question before it.
            "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
            "NEED_SEND_MAIL_IZPILDITAJAM) VALUES (4, 'Uzstādīšana', 'F', 'T')",
            "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS, LIGLIDZ) VALUES (10, 'SIA "
            "Alfa', 'T', 3, '31.12.2030')",
            // An earlier request, so new ones get numbers.
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS) VALUES (105, '              8', 10, 2, 3, 4, "
            "'20.02.2024')",
        });
        run(QString("UPDATE N_ISI SET ISIHOST_MY = '127.0.0.1:%1'").arg(silent.port()));
        db->defaultTransaction().commitRetaining();
    }

    /// A new request of the notifying kind with every value a save needs.
    void newNotifyingRequest() {
        child<QAction>("tbNew")->trigger();
        ASSERT_EQ(requests().state(), data::DatasetState::Insert);
        chooseClient("SIA Alfa");
        data::Dataset& p = requests();
        p.setValue("ISIZPILDITAJS", 3);
        p.setValue("KONS_VEIDS", 4);
        p.setValue("ISNODALA", 2);
        p.setValue("ISPIETEICEJS", 2);
        p.setValue("PIEZIMES", "Nedarbojas kase");
    }

    /// Requests committed, as another workstation sees them.
    int committedRequests() {
        auto other = file.connect();
        return db::Statement(*other, "SELECT COUNT(*) FROM O_SERVIS_PIET").scalar().toInt();
    }

    dx::test::SilentServer silent;
};

TEST_F(NoticeResponsiveness, TheWindowLivesWhileTheNoticeWaitsAndTheOutcomeFollows) {
    const struct {
        const char* what;
        int timeout;  // seconds, for connecting (greeting included) and answering
        bool cancel;  // click "Atcelt" once the progress dialog shows
        widgets::MessageKind kind;
        QString text;
        bool whole;  // the text is all of it, not only its beginning
    } cases[] = {
        {"the server's silence runs out", 3, false, widgets::MessageKind::Error,
         "Sistēmas kļūda: ", false},
        {"the user cancels", 120, true, widgets::MessageKind::Information,
         "Vēstule netika nosūtīta - sūtīšana atcelta!", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        settings::WriteSettingInt(k.timeout, "ConnectTimeout", "Mail");
        settings::WriteSettingInt(k.timeout, "ResponseTimeout", "Mail");
        dialogs.messages.clear();
        QApplication::setActiveWindow(window.get());  // as when the user clicks in it
        const int committedBefore = committedRequests();
        newNotifyingRequest();

        // What the GUI thread sees while the save's notice is pending.
        int ticks = 0;
        bool progressShown = false, windowBlocked = false, committedMeanwhile = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!dialogs.messages.empty()) return;  // the outcome is out: no longer pending
            ++ticks;
            auto* progress = window->findChild<QDialog*>("BackgroundProgress");
            if (!progress || !progress->isVisible() || progressShown) return;
            progressShown = true;
            windowBlocked = QApplication::activeModalWidget() == progress;
            committedMeanwhile = committedRequests() == committedBefore + 1;
            if (k.cancel) progress->findChild<QPushButton*>("bbAtcelt")->click();
        });
        watcher.start(20);
        QElapsedTimer elapsed;
        elapsed.start();
        child<QAction>("tbSave")->trigger();
        watcher.stop();

        EXPECT_LT(elapsed.elapsed(), 30000) << "the save hung on the mail server";
        ASSERT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
        EXPECT_GE(ticks, 3) << "no events were handled while the notice was pending";
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(windowBlocked);
        EXPECT_TRUE(committedMeanwhile) << "the notice went out before the commit";
        EXPECT_EQ(window->findChild<QDialog*>("BackgroundProgress"), nullptr);

        ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join("\n"));
        EXPECT_EQ(dialogs.messages[0].kind, k.kind);
        const QString shown = dialogs.messages[0].text;
        if (k.whole) {
            EXPECT_EQ(shown, k.text);
        } else {
            EXPECT_TRUE(shown.startsWith(k.text)) << qPrintable(shown);
            EXPECT_GT(shown.size(), k.text.size()) << "the mail error's own text is missing";
        }
    }
}

}  // namespace
