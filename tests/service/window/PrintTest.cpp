// "Dr&ukāt" in the service window: the layout by the organisation's name,
// the preview (paged through, saved as PDF and read back), and the status
// question afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include "WindowFixture.h"
#include "service/logic/Statuses.h"
#include "support/QStringPrinter.h"
#include "util/Background.h"
#include "widgets/BackgroundWork.h"
#include "widgets/ReportPreview.h"

using namespace dx;

namespace {

using dx::service::test::WindowFixture;

// The exact status question text; the tests convert it from UTF-8 and compare it with what the
// dialog stub recorded, so even the doubled question mark must match.
const char* kQuestion = "Vai Jūs velāties izmainīt pieteikuma statusu uz 'Izpildes procesā'??";

// Seeds one organisation, two agents, one kind, one client and two requests: 101 is not executed,
// with APST 2 and notes, and 102 is already executed. Each test prints one of them and checks the
// preview and whether the status question follows.
class PrintRequest : public WindowFixture {
protected:
    void SetUp() override {
        // OpenWindow takes the seed SQL and the rights string, so a subclass must set rights
        // before it calls this SetUp.
        OpenWindow(
            {
                "UPDATE N_ISI SET ISIORGNOS = 'SIA Testa firma', ISIORGADR = 'Rīgas iela 1'",
                "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna Kalniņa')",
                "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis Ērglis')",
                "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')",
                "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (10, 'SIA Ābols', 'T')",
                "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                "KONS_VEIDS, DATUMS, LAIKS, STATUSS, APST, PIEZIMES) VALUES (101, '              "
                "9', 10, 2, "
                "3, 3, '05.03.2024', '09:15', 'Nav izpildīts', 2, 'Šķībs papīrs')",
                "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                "KONS_VEIDS, DATUMS, STATUSS) VALUES (102, '             10', 10, 2, 3, 3, "
                "'06.03.2024', 'Ir izpildīts.')",
            },
            rights);
    }

    /// Prints request `isn`; the preview is handed to `inPreview`.
    void print(int isn, std::function<void(widgets::ReportPreview&)> inPreview = {}) {
        // The print action works on the current row. A failing ASSERT here returns only from
        // print, not from the test, and leaves previews as it was.
        ASSERT_TRUE(requests().locate("ISN", isn));
        // Reset on each call so that each print counts only its own previews;
        // NoQuestionForARequestAlreadyExecutedOrBeingExecuted prints twice and expects 1 after
        // each.
        previews = 0;
        // The handler stays installed after print returns, so inPreview is captured by value
        // rather than by reference.
        dialogs.onDialog = [&, inPreview](QDialog& d) {
            auto* preview = qobject_cast<widgets::ReportPreview*>(&d);
            EXPECT_NE(preview, nullptr);
            // Any modal dialog other than the preview is rejected, and the EXPECT above fails the
            // test.
            if (!preview) return int(QDialog::Rejected);
            ++previews;
            if (inPreview) inPreview(*preview);
            // Accepting closes the preview. The status question after it is answered from
            // dialogs.answers, as the tests set them.
            return int(QDialog::Accepted);
        };
        QAction* tbPrint = child<QAction>("tbPrint");
        // The action is enabled only in browse mode on the first page;
        // DisabledWhileEditingAndOnTheSheetPage checks both cases.
        ASSERT_TRUE(tbPrint->isEnabled());
        tbPrint->trigger();
    }

    // Reads the table directly, not the dataset, so it shows what was saved. The column is pasted
    // into the SQL, so only fixed column names may be passed.
    QVariant stored(int isn, const char* column) {
        return scalar(QStringLiteral("SELECT %1 FROM O_SERVIS_PIET WHERE ISN = %2").arg(column).arg(isn));
    }

    int previews = 0;
    QString rights;  ///< empty: every right
};

class PrintRequestViewOnly : public PrintRequest {
protected:
    void SetUp() override {
        // Must come before PrintRequest::SetUp, because OpenWindow reads rights there.
        rights = "00_TFFF";
        PrintRequest::SetUp();
    }
};

TEST_F(PrintRequestViewOnly, AUserWhoMayNotChangeRequestsIsNotAskedAboutTheStatus) {
    print(101);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join(" | "));
    EXPECT_EQ(stored(101, "STATUSS").toString(), "Nav izpildīts");
}

// The counts of 2 mean that each of these texts appears twice on the single page.
TEST_F(PrintRequest, PreviewsTheStandardFormAndSavesItAsPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pieteikums.pdf");
    dialogs.answers = {false};
    print(101, [&](widgets::ReportPreview& preview) {
        EXPECT_EQ(preview.windowTitle(), "Drukas priekšskatījums - Servisa pieteikums");
        ASSERT_EQ(preview.document().pageCount(), 1);
        EXPECT_EQ(preview.findChild<QLabel*>("lblLapa")->text(), "Lapa 1 no 1");
        EXPECT_FALSE(preview.findChild<QAction*>("sbNakama")->isEnabled());
        const QStringList texts = report::PageTexts(preview.document(), 0);
        EXPECT_EQ(texts.count("SERVISA PIETEIKUMS"), 2);
        EXPECT_EQ(texts.count("SIA Ābols"), 2);
        EXPECT_EQ(texts.count("Anna Kalniņa"), 2);
        // Installed inside the preview callback, just before the save is triggered. The
        // QFile::exists check on pdf after print returns is what proves that the ending was added.
        dialogs.onSaveFile = [&](const QString&, const QString& suggested) {
            EXPECT_EQ(suggested, "Servisa pieteikums.pdf");
            return dir.filePath("pieteikums");  // the ending is added
        };
        preview.findChild<QAction*>("sbSaglabatPdf")->trigger();
    });
    EXPECT_EQ(previews, 1);
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(dialogs.texts().join(" | "));
    // Reads the PDF back with the pdftotext tool; "-" sends the text to standard output. If the
    // tool cannot start, waitForFinished returns false and the test fails.
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("SERVISA PIETEIKUMS")) << qPrintable(shown);
    EXPECT_TRUE(shown.contains("SIA Ābols"));
    EXPECT_TRUE(shown.contains("Jānis Ērglis"));
    EXPECT_TRUE(shown.contains("Šķībs papīrs"));
    EXPECT_TRUE(shown.contains("(Izpildītājam)"));
}

// Answering yes moves APST from 2 to 4 and writes the new status both in the table and in the
// dataset, which is left in Browse.
TEST_F(PrintRequest, YesMarksTheRequestAsBeingExecutedAndSavesIt) {
    dialogs.answers = {true};
    print(101);
    ASSERT_EQ(dialogs.texts(), QStringList({QString::fromUtf8(kQuestion)}));
    EXPECT_EQ(requests().state(), data::DatasetState::Browse);
    EXPECT_EQ(stored(101, "STATUSS").toString(), service::status::IzpildesProcesa);
    EXPECT_EQ(stored(101, "APST").toInt(), 4);
    EXPECT_EQ(requests().value("STATUSS").toString(), service::status::IzpildesProcesa);
}

TEST_F(PrintRequest, NoLeavesTheRequestAsItWas) {
    dialogs.answers = {false};
    print(101);
    ASSERT_EQ(dialogs.texts(), QStringList({QString::fromUtf8(kQuestion)}));
    EXPECT_EQ(stored(101, "STATUSS").toString(), "Nav izpildīts");
    EXPECT_EQ(stored(101, "APST").toInt(), 2);
}

// Request 102's status asks nothing. 101 is then changed in the database, committed with
// commitRetaining and refreshed, so the dataset holds the new status before it is printed.
TEST_F(PrintRequest, NoQuestionForARequestAlreadyExecutedOrBeingExecuted) {
    print(102);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join(" | "));
    run("UPDATE O_SERVIS_PIET SET STATUSS = 'Izpildes procesā...' WHERE ISN = 101");
    db->defaultTransaction().commitRetaining();
    requests().refresh();
    print(101);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join(" | "));
}

// Request 101's NUMURS is padded with spaces, yet the expected titles show it as "9".
TEST_F(PrintRequest, TheOrganisationNameChoosesTheLayout) {
    const std::pair<const char*, const char*> cases[] = {
        {"SIA Vork Serviss", "Servisa pasūtījums Nr. 9"},
        {"Pelnaks", "Servisa pieteikums Nr. 9"},
    };
    for (const auto& [organisation, title] : cases) {
        run(QStringLiteral("UPDATE N_ISI SET ISIORGNOS = '%1'").arg(organisation));
        db->defaultTransaction().commitRetaining();
        // The answer is set on each pass because every print of 101 asks again while its status
        // stays unchanged.
        dialogs.answers = {false};
        QStringList texts;
        print(101, [&](widgets::ReportPreview& p) { texts = report::PageTexts(p.document(), 0); });
        EXPECT_TRUE(texts.contains(title)) << organisation << ": " << qPrintable(texts.join(" | "));
    }
}

TEST_F(PrintRequest, DisabledWhileEditingAndOnTheSheetPage) {
    QAction* tbPrint = child<QAction>("tbPrint");
    EXPECT_TRUE(tbPrint->isEnabled());
    trigger("tbEdit");
    ASSERT_TRUE(requests().isEditing());
    EXPECT_FALSE(tbPrint->isEnabled());
    trigger("tbCancel");
    EXPECT_TRUE(tbPrint->isEnabled());
    window->ShowPage(1);
    EXPECT_FALSE(tbPrint->isEnabled());
}

TEST_F(PrintRequest, APreviewCancelledWhileLayingOutAsksNothing) {
    // The layout runs through the background runner; one that cancels at
    // once stands for the user's "Atcelt".
    util::SetBackgroundRunner([](const QString&, const util::BackgroundTask& task) {
        // The progress is cancelled before the task starts, so the layout meets the cancel at its
        // first check.
        util::Progress progress;
        progress.cancel();
        task(progress);
    });
    print(101);
    // Clearing the override and installing the widgets' runner again keeps later tests from
    // inheriting the cancelling runner.
    util::SetBackgroundRunner({});
    widgets::InstallBackgroundRunner();
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join(" | "));
}

}  // namespace
