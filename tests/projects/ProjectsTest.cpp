// Projects on the data management fixture: the selection's statuses, the
// printout's lines from the linked works, and the window driven through its
// objectNames (new, save checks, rejection, data management on a project,
// opening on one project).
#include <gtest/gtest.h>

#include <QAction>
#include <QEvent>
#include <QSet>

#include "../datamanagement/LinkFixture.h"
#include "projects/ProjectPage.h"
#include "projects/TProjektiData.h"
#include "projects/TfmProjFiltrs.h"
#include "projects/TfmProjects.h"
#include "projects/logic/ProjectLogic.h"
#include "report/Layout.h"
#include "settings/SettingsStore.h"

using namespace dx;
using namespace dx::projects;

namespace {

class ProjectsTest : public test::LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // SP 701 under PR 501 with two sheets; RP 901 under it with none of
        // its own once its sheet is moved away.
        run("UPDATE O_SERVIS_PIET SET ISPARENT = 501, ISPARENT_FLAG = 'PR' WHERE ISN = 701");
        // The second sheet of request 701, dated 07.03.2024, is why 701 gives two printout lines
        // and why "101" is printed twice.
        run("INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, DATUMS,"
            " TIME_START, TIME_END) VALUES (803, 701, 'SP', 2, 10, '07.03.2024', '08:00',"
            " '09:00')");
        run("UPDATE O_REALIZ_PIET SET ISPARENT = 501, ISPARENT_FLAG = 'PR' WHERE ISN = 901");
        // Detaching sheet 951 leaves request 901 with no sheet of its own. Its printout line
        // therefore has an empty date, which is why the expected text is "R 201 " with a trailing
        // space.
        run("UPDATE O_REALIZ_IZP SET ISPARENT = NULL, ISPARENT_FLAG = NULL WHERE ISN = 951");
        // The links are committed before any dataset is opened, so the queries the tests run see
        // them.
        commit();
    }
    // Runs the project list query under the filter built from f, fetches every row and collects
    // the ISN keys. A set is compared, so row order does not matter.
    QSet<int> listed(const ProjectFilter& f) {
        TProjektiData data(db());
        data::ListQuery q = ProjectListQuery();
        q.setFilter(BuildProjectFilter(f));
        data.ApplyFilter(q);
        data.ibqProjekti.fetchAll();
        QSet<int> keys;
        for (int r = 0; r < data.ibqProjekti.rowCount(); ++r)
            keys << data.ibqProjekti.value(r, "ISN").toInt();
        return keys;
    }
    // Lays out the project's printout at a fixed print time and gathers the texts of every page.
    // Tests can then look for a text or count how often it appears across pages.
    QStringList printed(int project) {
        const ProjectPrintout p = ReadProjectPrintout(db(), project);
        const report::Document doc = report::Lay(ProjectPrintoutDefinition(p), p.lines,
                                                 QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
        QStringList texts;
        for (int page = 0; page < doc.pageCount(); ++page)
            texts << report::PageTexts(doc, page);
        return texts;
    }
};

TEST_F(ProjectsTest, StatusChoicesOfTheSelection) {
    struct Case {
        int status;
        QSet<int> listed;
    } cases[] = {{0, {501, 502}}, {1, {501}}, {2, {}}, {3, {501}}, {4, {502}}};
    for (const Case& c : cases) {
        ProjectFilter f = DefaultProjectFilter(QDate(2024, 3, 13));
        f.status = c.status;
        EXPECT_EQ(listed(f), c.listed) << c.status;
    }
    // A client of 11, and separately a one-day range on 06.03.2024, each narrow the list to 502
    // alone.
    ProjectFilter f = DefaultProjectFilter(QDate(2024, 3, 13));
    f.client = 11;
    EXPECT_EQ(listed(f), (QSet<int>{502}));
    f = DefaultProjectFilter(QDate(2024, 3, 13));
    f.from = f.to = QDate(2024, 3, 6);
    EXPECT_EQ(listed(f), (QSet<int>{502}));
}

TEST_F(ProjectsTest, PrintoutHasALinePerSheetOfEachLinkedRequest) {
    const ProjectPrintout p = ReadProjectPrintout(db(), 501);
    // SP 701 twice (sheets of 06.03 and 07.03), RP 901 once without a date.
    ASSERT_EQ(p.lines.count(), 3);
    QStringList lines;
    for (int r = 0; r < p.lines.count(); ++r)
        lines << p.lines.value(r, "DEP").toString() + " " +
                     p.lines.value(r, "NUMURS").toString().trimmed() + " " +
                     report::FormatValue(p.lines.value(r, "IZPDAT"), {report::FormatKind::Date});
    EXPECT_EQ(lines, (QStringList{"S 101 06.03.2024", "S 101 07.03.2024", "R 201 "}));
    const QStringList texts = printed(501);
    EXPECT_TRUE(texts.contains("Jumts"));
    EXPECT_TRUE(texts.contains("Jumta remonts"));
    EXPECT_TRUE(texts.contains("Saistītie darbi:"));
    // "101" appears once per sheet of request 701, and "201" once for request 901.
    EXPECT_EQ(texts.count("101"), 2);
    EXPECT_EQ(texts.count("201"), 1);
}

// Project 502 has no linked requests. Its printout still carries the header texts, but has no "Nav
// datu" text and no S or R department lines.
TEST_F(ProjectsTest, PrintoutWithoutLinkedRequestsIsTheHeaderAlone) {
    const QStringList texts = printed(502);
    EXPECT_TRUE(texts.contains("Atcelts"));
    EXPECT_TRUE(texts.contains("Bērziņa skola"));
    EXPECT_FALSE(texts.join("|").contains("Nav datu"));
    EXPECT_FALSE(texts.contains("S"));
    EXPECT_FALSE(texts.contains("R"));
}

// The column titles print whole: none is wider than its column.
TEST_F(ProjectsTest, PrintoutColumnTitlesFitTheirColumns) {
    // Fonts are ensured before any measuring, so TextWidth works from the fonts the titles name.
    report::EnsureFonts();
    const ProjectPrintout p = ReadProjectPrintout(db(), 501);
    const report::Definition d = ProjectPrintoutDefinition(p);
    ASSERT_TRUE(d.columnHeader);
    int titles = 0;
    for (const report::Item& item : d.columnHeader->items) {
        if (item.kind != report::ItemKind::Text) continue;
        ++titles;
        EXPECT_LE(report::TextWidth(item.font, item.text), item.rect.width()) << item.text.toStdString();
    }
    // Without this check the loop would pass vacuously if the column header held no text items.
    EXPECT_GT(titles, 0);
}

// Opens the real projects window over its own TProjektiData. Data-management requests are recorded
// in asked instead of being carried out.
class ProjectsWindow : public ProjectsTest {
protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        navigation.dataManagement = [this](const kit::RecordRef& r) { asked.push_back(r); };
        // The data is made before the window because the window is built on *data. TearDown undoes
        // this in reverse order, window first.
        data = std::make_unique<TProjektiData>(db());
        window = std::make_unique<TfmProjects>(*data, app, &navigation);
        window->show();
    }
    void TearDown() override {
        window.reset();
        data.reset();
    }
    data::Dataset& list() { return data->ibqProjekti; }
    // Finds the QAction among the window's children by objectName and triggers it, the way a
    // toolbar press would.
    void trigger(const char* name) { child<QAction>(window.get(), name)->trigger(); }

    std::vector<kit::RecordRef> asked;
    std::unique_ptr<TProjektiData> data;
    std::unique_ptr<TfmProjects> window;
};

TEST_F(ProjectsWindow, ListsTheMonthWithLinkedWorks) {
    list().fetchAll();
    EXPECT_EQ(list().rowCount(), 2);
    ASSERT_TRUE(list().locate("ISN", 501));
    data->ibqSaistitie.fetchAll();
    // These are project 501's three linked sheets left by SetUp: two of request 701 and one of
    // request 901.
    EXPECT_EQ(data->ibqSaistitie.rowCount(), 3);
    EXPECT_EQ(window->Page().edTelefons->text(), "67000010");
}

TEST_F(ProjectsWindow, LinkedWorksAreReadAgainOnActivation) {
    ASSERT_TRUE(list().locate("ISN", 502));
    data->ibqSaistitie.fetchAll();
    EXPECT_EQ(data->ibqSaistitie.rowCount(), 0);
    // Data management links a request meanwhile.
    run("UPDATE O_SERVIS_PIET SET ISPARENT = 502, ISPARENT_FLAG = 'PR' WHERE ISN = 702");
    commit();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    data->ibqSaistitie.fetchAll();
    ASSERT_EQ(data->ibqSaistitie.rowCount(), 1);
    EXPECT_EQ(data->ibqSaistitie.value(0, "NUMURS").toString().trimmed(), "102");
}

TEST_F(ProjectsWindow, NewProjectWithARemovedRequesterAsksForOne) {
    // Stores requester 9, which no agent has, so the new record must start with ISPIETEICEJS empty
    // and not with 9.
    settings::WriteSettingInt(9, "last_pieteicejs",
                              settings::DatabaseSection("Projekti"));  // no such agent
    trigger("tbNew");
    ASSERT_EQ(list().state(), data::DatasetState::Insert);
    EXPECT_TRUE(list().value("ISPIETEICEJS").isNull());
    EXPECT_EQ(list().value("DATUMS").toDate(), QDate(2024, 3, 13));
    EXPECT_EQ(list().value("LAIKS").toString(), "10:00");
    list().setValue("ISKLIENT", 11);
    list().setValue("STATUSS", "Nav pabeigts");
    list().setValue("PIEZIMES", "Jauns projekts");
    // With the requester missing, the save is refused with a message and the record stays in
    // Insert state.
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Vajag noŗādīt pieteiceju!");
    EXPECT_EQ(list().state(), data::DatasetState::Insert);

    list().setValue("ISPIETEICEJS", 3);
    list().setValue("NOSAUKUMS", "Skola");
    trigger("tbSave");
    EXPECT_EQ(list().state(), data::DatasetState::Browse);
    const int isn = list().value("ISN").toInt();
    // The new key lies above 502, the highest project the data holds.
    EXPECT_GT(isn, 502);
    EXPECT_EQ(committed(QStringLiteral("SELECT NOSAUKUMS FROM O_PROJEKTI WHERE ISN = %1").arg(isn))
                  .toString(),
              "Skola");
    // A successful save remembers the requester under the Projekti database section. The next
    // tbNew reads it from there.
    EXPECT_EQ(settings::ReadSettingInt("last_pieteicejs", settings::DatabaseSection("Projekti")),
              3);
    // The next new project starts with that requester.
    trigger("tbNew");
    EXPECT_EQ(list().value("ISPIETEICEJS").toInt(), 3);
    // Cancelling drops the second insert so the test leaves no pending record.
    trigger("tbCancel");
}

TEST_F(ProjectsWindow, SaveChecksInOrder) {
    // Marks 01.03.2024 in O_DIENAS_DX. The final case shows that this date is refused once every
    // other check passes.
    run("INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (1, '01.03.2024', 'T')");
    commit();
    // Each case fills one more field, then saves and expects the next message. This proves the
    // checks run in the order client, requester, status, notes, date. "Citāds" still gets the
    // status message, and a valid status moves on to the notes message.
    struct Case {
        const char* field;
        QVariant value;
        const char* message;
    } cases[] = {
        {"ISKLIENT", QVariant(), "Vajag norādīt klientu!"},
        {"ISKLIENT", 10, "Vajag noŗādīt pieteiceju!"},
        {"ISPIETEICEJS", 2, "Vajag norādīt statusu!"},
        {"STATUSS", "Citāds", "Vajag norādīt statusu!"},
        {"STATUSS", "Pabeigts", "Vajag norādīt piezimes!"},
        {"PIEZIMES", "Teksts", "Datums nav atļauts!"},
    };
    trigger("tbNew");
    // The new record is dated on the day marked above, so the last check in the table is the one
    // that fails.
    list().setValue("DATUMS", QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    for (const Case& c : cases) {
        list().setValue(c.field, c.value);
        trigger("tbSave");
        EXPECT_EQ(dialogs.lastText(), c.message) << c.field;
        EXPECT_TRUE(list().isEditing());
    }
    // An unmarked day lets the save go through, and the dataset leaves editing.
    list().setValue("DATUMS", QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    trigger("tbSave");
    EXPECT_FALSE(list().isEditing());
}

TEST_F(ProjectsWindow, RejectAndDataManagement) {
    ASSERT_TRUE(list().locate("ISN", 501));
    // Hands the current project to the data-management callback as kind PR. Its date, 05.03.2024,
    // is used as both ends of the range.
    trigger("tbDokSaistiba");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].isn, 501);
    EXPECT_EQ(asked[0].kind, "PR");
    EXPECT_EQ(asked[0].from, QDate(2024, 3, 5));
    EXPECT_EQ(asked[0].to, QDate(2024, 3, 5));

    // The project row is kept: tbDelete sets STATUSS to "Noraidīts" and commits.
    trigger("tbDelete");
    EXPECT_EQ(committed("SELECT STATUSS FROM O_PROJEKTI WHERE ISN = 501").toString(),
              "Noraidīts");
    // For a rejected project, data management shows a message and makes no further call, so asked
    // keeps its single entry.
    trigger("tbDokSaistiba");
    EXPECT_EQ(dialogs.lastText(), "Projekts ir noraidīts!");
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ProjectsWindow, OpenOnOneProjectNarrowsToItsDay) {
    // Opening on project 502 sets the filter to that project's day, 06.03.2024, with status 0, so
    // the list holds only that project.
    window->OpenOnProject(502);
    list().fetchAll();
    EXPECT_EQ(list().rowCount(), 1);
    EXPECT_EQ(list().value("ISN").toInt(), 502);
    const ProjectFilter f = window->Filter().Choices();
    EXPECT_EQ(f.from, QDate(2024, 3, 6));
    EXPECT_EQ(f.to, QDate(2024, 3, 6));
    EXPECT_EQ(f.status, 0);
}

TEST_F(ProjectsWindow, TitleClicksOrderAscending) {
    // A title click orders the list by that column, ascending. Clicking KLIENTS a second time
    // keeps ascending order and does not flip to descending.
    window->ProjektiDBGridTitleClick("KLIENTS");
    list().fetchAll();
    EXPECT_EQ(list().value(0, "KLIENTS").toString(), "Bērziņa skola");
    window->ProjektiDBGridTitleClick("NOSAUKUMS");
    EXPECT_EQ(list().value(0, "NOSAUKUMS").toString(), "Atcelts");
    window->ProjektiDBGridTitleClick("KLIENTS");
    EXPECT_EQ(list().value(0, "KLIENTS").toString(), "Bērziņa skola");
}

}  // namespace
