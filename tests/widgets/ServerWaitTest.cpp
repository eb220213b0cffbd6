// A database server that stops answering while a window waits for it: the
// window keeps painting, the user is offered to stop waiting, and stopping
// keeps the record being edited.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <thread>

#include "data/Dataset.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/PrivateServer.h"
#include "support/StallingProxy.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::widgets {
namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Runs `action` on the GUI thread every 100 ms from a thread of its own, as
// posted events: timers do not run while the server is waited for, but the
// windows' own events do.
class Poster {
public:
    explicit Poster(std::function<void()> action)
        : m_thread([this, action] {
              while (!m_stop) {
                  QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection);
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
          }) {}
    ~Poster() {
        m_stop = true;
        m_thread.join();
        QCoreApplication::processEvents();  // what it posted last, while its captures live
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

QWidget* shownTopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

TEST(ServerWait, TheWindowPaintsWhileTheServerIsSilentAndStoppingKeepsTheEditedRecord) {
    dx::test::PrivateServer server;
    DX_REQUIRE_PRIVATE_SERVER(server);
    dx::test::StallingProxy proxy(server.port());
    ASSERT_NE(proxy.port(), 0);
    db::ConnectParams params = server.params(proxy.port());
    params.answerTimeout = 120;  // only the user ends the wait here
    auto db = db::Database::attach(params);
    db::Statement(*db, "CREATE TABLE T_WAIT (ISN INTEGER NOT NULL PRIMARY KEY, NOS VARCHAR(20))")
        .execute();
    db->defaultTransaction().commit();
    db::Statement(*db, "INSERT INTO T_WAIT VALUES (1, 'pirms')").execute();
    db->defaultTransaction().commit();

    data::Dataset ds(*db, "T_WAIT");
    ds.setSelectSql("SELECT ISN, NOS FROM T_WAIT");
    ds.setModifySql("UPDATE T_WAIT SET NOS = :NOS WHERE ISN = :OLD_ISN");
    ds.setKeyFields({"ISN"});
    ds.open();
    ds.edit();
    ds.setValue("NOS", "labots");

    PaintCounter window;
    window.resize(200, 100);
    window.show();
    QCoreApplication::processEvents();

    DialogRecorder dialogs;
    std::atomic<bool> offered{false};
    int paintsWhileWaiting = 0;
    Poster poster([&] {
        window.update();
        paintsWhileWaiting = window.paints;
        if (QWidget* wait = shownTopLevel("ServerWait")) {
            offered = true;
            if (auto* stop = wait->findChild<QAbstractButton*>("bbPartraukt")) stop->click();
        }
    });
    const int paintsBefore = window.paints;
    proxy.stall();
    QElapsedTimer waited;
    waited.start();
    const bool saved = TryDataAction(&window, [&] { ds.post(); });

    EXPECT_FALSE(saved);
    EXPECT_TRUE(offered);
    EXPECT_GT(paintsWhileWaiting, paintsBefore) << "the window did not paint while waiting";
    EXPECT_LT(waited.elapsed(), 30000) << "stopping did not end the wait";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.lastText().contains("neatbild")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(ds.state(), data::DatasetState::Edit);
    EXPECT_EQ(ds.value("NOS").toString(), "labots");
    EXPECT_TRUE(db->isLost());
}

}  // namespace
}  // namespace dx::widgets
