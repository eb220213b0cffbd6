// An error that escapes an event handler is shown and the program goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <stdexcept>

#include "db/DbError.h"
#include "shell/Application.h"
#include "support/QStringPrinter.h"
#include "widgets/Dialogs.h"

using namespace dx;

namespace {

// A QObject whose handler runs whatever onEvent holds when a QEvent::User arrives, so each case
// can make a handler throw from inside Qt's event delivery.
class Throwing : public QObject {
public:
    std::function<void()> onEvent;
    bool event(QEvent* e) override {
        // onEvent must be set before a User event is sent; an empty std::function would throw
        // std::bad_function_call here.
        if (e->type() == QEvent::User) onEvent();
        return QObject::event(e);
    }
};

TEST(Application, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
    widgets::DialogRecorder dialogs;
    Throwing target;
    const struct {
        std::function<void()> fault;
        QString shown;
    } cases[] = {
        {[] { throw db::DbError("execute", "lock conflict on no wait transaction"); },
         "Sistēmas kļūda: lock conflict on no wait transaction"},
        {[] { throw db::EncodingError(char32_t(0x1F600)); },
         QString::fromUtf8("Sistēmas kļūda: Simbola \"😀\" (U+1F600) datu bāzes kodu tabulā "
                           "windows-1257 nav: to nevar ne saglabāt, ne meklēt.")},
        {[] { throw std::runtime_error("bad things"); }, "bad things"},
        {[] { throw 7; }, "Neparedzēta kļūda."},
    };
    for (const auto& c : cases) {
        target.onEvent = c.fault;
        QEvent event(QEvent::User);
        // RunGuarded wraps the send. The test expects it to answer false when the handler threw,
        // and to record an Error message whose text is the case's shown text. Database errors get
        // the "Sistēmas kļūda" prefix, a std::runtime_error shows its what() alone, and anything
        // else gets a fixed text.
        EXPECT_FALSE(shell::RunGuarded([&] { return QCoreApplication::sendEvent(&target, &event); }));
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().kind, widgets::MessageKind::Error);
        EXPECT_EQ(dialogs.lastText(), c.shown);
    }
    // A handler that ends normally answers as it does.
    target.onEvent = [] {};
    QEvent event(QEvent::User);
    const size_t shown = dialogs.messages.size();
    // With no throw, RunGuarded is expected to pass on the handler's own answer and to add no
    // message.
    EXPECT_TRUE(shell::RunGuarded([&] { return QCoreApplication::sendEvent(&target, &event); }));
    EXPECT_EQ(dialogs.messages.size(), shown);
}

}  // namespace

// Qt's own buttons and dialogs speak Latvian once the translation is
// installed (Debian's Qt translations package).
TEST(Application, QtsOwnTextsAreLatvian) {
    // This assertion first checks that no Latvian translation is installed yet, so the later
    // "Atcelt" shows that InstallQtLatvian made the change.
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    ASSERT_TRUE(dx::shell::InstallQtLatvian(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Atcelt");
    // This only checks that a second context was translated, without fixing its exact text.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Save As"), "Save As");
}
