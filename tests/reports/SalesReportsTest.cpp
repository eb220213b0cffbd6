// The sales request report and the realised goods report on a small fixture:
// which requests and invoices each choice lists, in which order, and the
// dialogs that store the choices and show the reports.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/TData.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "report/Layout.h"
#include "reports/TRealizPietAtsakite.h"
#include "reports/TRealiz_pr_form.h"
#include "reports/logic/SalesReports.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/ReportPreview.h"

using namespace dx;
using namespace dx::reports;

namespace {

// Fixture rows, run in this order by SetUp. The June requests with a sales sheet (flag 'RP') are
// 1, 2 and 3; request 4 has only an 'SP' sheet; request 5 is in July. The half-cent prices
// 1000.005 and 166.675 make the per-line rounding show in the realised goods totals. Request 2 and
// invoice DX3 fall on 30 June with a time of day, which checks that the last day counts whole.
const char* const kSales[] = {
    "UPDATE N_ISI SET ISIORGNOS = 'SIA Testa firma', ISIORGADR = 'Rīga', ISIORGTEL = '67000000', "
    "ISIORGFAKSS = '67000001'",
    "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (10, 'SIA Ābols')",
    "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (11, 'Bērziņa skola')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna Kalniņa')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis Ērglis')",
    // requests: number, client, requester, executor, date, planned, status, rejected
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, PLAN_DAT, STATUSS) VALUES (1, '              1', 11, 2, 3, 1, '03.06.2024', "
    "'20.06.2024', 'Gaidām atbildi')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, PLAN_DAT, STATUSS) VALUES (2, '              2', 10, 3, 2, 1, '30.06.2024 15:00', "
    "'10.06.2024', NULL)",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, PLAN_DAT, STATUSS, NOR_STATUS) VALUES (3, '              3', 10, 2, 2, 1, "
    "'05.06.2024', '06.06.2024', 'Gaidām atbildi', 'T')",
    // no execution sheet: in neither form
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, PLAN_DAT, STATUSS) VALUES (4, '              4', 10, 2, 2, 1, '06.06.2024', "
    "'07.06.2024', 'Gaidām atbildi')",
    // outside June
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, PLAN_DAT, STATUSS) VALUES (5, '              5', 10, 2, 2, 1, '01.07.2024', "
    "'02.07.2024', 'Gaidām atbildi')",
    // sheets made from the requests (request 1 has two)
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, LAIKS_NO, KONT_VEIDS, PED_DATUMS, PIEZIMES) VALUES (11, 1, 'RP', 11, 3, 1, "
    "'04.06.2024', '09:00', 'Izejošais zvans', '04.06.2024', 'Zvanīja direktoram')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, LAIKS_NO, KONT_VEIDS) VALUES (12, 1, 'RP', 11, 3, 1, '05.06.2024', '10:00', "
    "'O''Brien tikšanās')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, KONT_VEIDS) VALUES (13, 2, 'RP', 10, 2, 1, '30.06.2024', 'Izejošais zvans')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (14, 3, 'RP', 10, 2, 1, '05.06.2024')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (15, 5, 'RP', 10, 2, 1, '01.07.2024')",
    // a service sheet's key that happens to equal request 4's: not a sales sheet
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (16, 4, 'SP', 10, 2, 1, '06.06.2024')",
    // outgoing invoices: paid, half paid, outside the period
    "INSERT INTO N_KLPREC (ISN, GNOS, ARTIKULS) VALUES (100, 'Printeris', 'P-1')",
    "INSERT INTO N_KLPREC (ISN, GNOS, ARTIKULS) VALUES (101, 'Tonera kasete', 'T-2')",
    "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT, APMAKS_SUM, KOPSUMMA) VALUES "
    "(1, 'DX1', '10.06.2024', 10, 1500.03, 1500.03)",
    "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, ISPRECAGENTS, CENA, DAUDZUMS) VALUES "
    "(1, 1, 100, 2, 1000.005, 1)",
    "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, ISPRECAGENTS, CENA, DAUDZUMS) VALUES "
    "(2, 1, 101, 2, 166.675, 3)",
    "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, ISPRECAGENTS, CENA, DAUDZUMS) VALUES "
    "(3, 1, 101, 3, 10, 2)",
    "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT, APMAKS_SUM, KOPSUMMA) VALUES "
    "(2, 'DX2', '12.06.2024', 11, 5, 20)",
    "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, ISPRECAGENTS, CENA, DAUDZUMS) VALUES "
    "(4, 2, 100, 2, 20, 1)",
    "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT, APMAKS_SUM, KOPSUMMA) VALUES "
    "(3, 'DX3', '30.06.2024 16:00', 11, 30, 30)",
    "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, ISPRECAGENTS, CENA, DAUDZUMS) VALUES "
    "(5, 3, 100, 3, 30, 1)",
    "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT, APMAKS_SUM, KOPSUMMA) VALUES "
    "(4, 'DX4', '01.07.2024', 11, 40, 40)",
    "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, ISPRECAGENTS, CENA, DAUDZUMS) VALUES "
    "(6, 4, 100, 3, 40, 1)",
};

// Period bounds for the June choices and for the realised goods period.
const QDate kJune1(2024, 6, 1);
const QDate kJune30(2024, 6, 30);

class SalesReports : public ::testing::Test {
protected:
    // Each statement is committed as soon as it has run, so the report queries, and the second
    // connection the dialog tests open, see every fixture row.
    void SetUp() override {
        db = file.connect();
        for (const char* sql : kSales) {
            db::Statement(*db, QString::fromUtf8(sql)).execute();
            db->defaultTransaction().commitRetaining();
        }
    }

    // Base choices for most cases: requests registered from 1 to 30 June. Every other field keeps
    // its SalesReportChoices default.
    static SalesReportChoices June() {
        SalesReportChoices c;
        c.requestFrom = kJune1;
        c.requestTo = kJune30;
        return c;
    }

    // The request numbers (trimmed) of each row of a form.
    QStringList numbers(const SalesReportChoices& c, SalesReportForm form,
                        const QString& allowed = {}) {
        const report::Rows rows = ReadSalesReport(*db, c, form, allowed);
        QStringList out;
        for (int r = 0; r < rows.count(); ++r) {
            // The fixture stores NUMURS left-padded with spaces, so it is trimmed before it is
            // compared with texts like "1".
            out << rows.value(r, "NUMURS").toString().trimmed();
            // NR must be the 1-based row position, so every call also checks the running numbering
            // of the form.
            EXPECT_EQ(rows.value(r, "NR").toInt(), r + 1);
        }
        return out;
    }

    // Owns the test database file. The dialog fixture calls connect() on it again to give the
    // application its own connection.
    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
};

// Each case starts from June() and changes one choice. The summary and the detailed form must list
// the same rows, one per sheet, which is why request 1 appears twice.
TEST_F(SalesReports, ChoicesListTheRequestsWithSheetsInBothForms) {
    struct Case {
        const char* name;
        std::function<void(SalesReportChoices&)> choose;
        QStringList expected;  // one entry per sheet
    };
    // Request 1 has client 11, requester 2 and executor 3, and is planned for 20 June. Request 2
    // has client 10, requester 3 and executor 2, and is planned for 10 June. Request 3 matches
    // several filters but is rejected. So executor 2 and client 10 give only "2", and requester 2
    // gives request 1's two sheets. By planned date and by executor, request 2 comes first. By
    // client, request 1 ('Bērziņa skola', key 11) still precedes request 2 (key 10).
    const std::vector<Case> cases{
        // "Visi" leaves the rejected request 3 out; request 4 has no sales
        // sheet, request 5 is in July.
        {"all", [](SalesReportChoices&) {}, {"1", "1", "2"}},
        {"rejected only", [](SalesReportChoices& c) { c.status = 6; }, {"3"}},
        {"a status", [](SalesReportChoices& c) { c.status = 3; }, {"1", "1"}},
        // An empty status is "Nav izpildīts".
        {"not done", [](SalesReportChoices& c) { c.status = 0; }, {"2"}},
        {"executor", [](SalesReportChoices& c) { c.executor = 2; }, {"2"}},
        {"requester", [](SalesReportChoices& c) { c.requester = 2; }, {"1", "1"}},
        {"client", [](SalesReportChoices& c) { c.client = 10; }, {"2"}},
        // A typed text reaches the statement as a value.
        {"contact kind", [](SalesReportChoices& c) { c.contactKind = "O'Brien tikšanās"; }, {"1"}},
        {"planned dates",
         [](SalesReportChoices& c) {
             // Request 1's planned date, 20 June, is the upper bound itself, so the bound is
             // inclusive. Request 2 (10 June) falls outside.
             c.planFrom = QDate(2024, 6, 15);
             c.planTo = QDate(2024, 6, 20);
         },
         {"1", "1"}},
        // The last day counts whole: request 2 was registered at 15:00.
        {"one day", [](SalesReportChoices& c) { c.requestFrom = kJune30; }, {"2"}},
        // No dates at all: request 5 (July) comes too, 4 never does.
        {"no dates", [](SalesReportChoices& c) { c.requestFrom = c.requestTo = QDate(); },
         {"1", "1", "2", "5"}},
        {"by client", [](SalesReportChoices& c) { c.sort = SalesByClient; }, {"1", "1", "2"}},
        {"by planned date", [](SalesReportChoices& c) { c.sort = SalesByPlanDate; }, {"2", "1", "1"}},
        {"by executor", [](SalesReportChoices& c) { c.sort = SalesByExecutor; }, {"2", "1", "1"}},
    };
    // choices is rebuilt from June() for every case, so one case's change never carries into the
    // next.
    for (const Case& c : cases) {
        SalesReportChoices choices = June();
        c.choose(choices);
        EXPECT_EQ(numbers(choices, SalesReportForm::Summary), c.expected) << c.name;
        EXPECT_EQ(numbers(choices, SalesReportForm::Detailed), c.expected) << c.name;
    }
}

// The allowed text lists agent keys separated by commas. With "3," request 1 (executor 3) stays
// and request 2 (executor 2) goes. With "0" the list equals the unrestricted one.
TEST_F(SalesReports, OnlyTheAgentsTheUserMaySee) {
    EXPECT_EQ(numbers(June(), SalesReportForm::Summary, "3,"), (QStringList{"1", "1"}));
    EXPECT_EQ(numbers(June(), SalesReportForm::Summary, "2,3,"), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(numbers(June(), SalesReportForm::Summary, "0"), (QStringList{"1", "1", "2"}));
}

// Lines of paid invoices dated in the period, listed per agent from the line's ISPRECAGENTS. Agent
// 2's DX1 lines are 1000.005 × 1 and 166.675 × 3 = 500.025, shown as 500.03. Agent 3 has 10 × 2 =
// 20 on DX1 and 30 on DX3, for a total of 50.00. DX2 is left out because only 5 of its 20 is paid.
TEST_F(SalesReports, RealisedGoodsOfPaidInvoicesPerAgent) {
    RealisedGoodsChoices c{kJune1, kJune30};
    report::Rows rows = ReadRealisedGoods(*db, c);
    // DX2 is not paid, DX4 is in July; DX3 was written at 16:00 on the last day.
    QStringList lines;
    // One text per row: agent, invoice, article, line sum and agent total, both amounts formatted
    // by MoneyText.
    for (int r = 0; r < rows.count(); ++r)
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(rows.value(r, "AGENTS").toString(), rows.value(r, "NR_PAVADZ").toString(),
                          rows.value(r, "ARTIKULS").toString(),
                          MoneyText(rows.value(r, "SUMMA").toDouble()),
                          MoneyText(rows.value(r, "AGENT_TOTAL").toDouble()));
    // Each amount rounded to cents: 1 000.01 + 500.03 = 1 500.04 per agent.
    EXPECT_EQ(lines, (QStringList{"Anna Kalniņa DX1 P-1 1 000.01 1 500.04",
                                  "Anna Kalniņa DX1 T-2 500.03 1 500.04",
                                  "Jānis Ērglis DX1 T-2 20.00 50.00",
                                  "Jānis Ērglis DX3 P-1 30.00 50.00"}));
    // Per invoice, agent 3 gets one row for each of DX1 and DX3. The first row's SUMMA is 20 and
    // its CENA is null, so invoice rows carry no unit price.
    c.byInvoice = true;
    c.agent = 3;
    rows = ReadRealisedGoods(*db, c);
    ASSERT_EQ(rows.count(), 2);
    EXPECT_DOUBLE_EQ(rows.value(0, "SUMMA").toDouble(), 20);
    EXPECT_TRUE(rows.value(0, "CENA").isNull());
    // Adding client 10 keeps only DX1, because DX3 belongs to client 11.
    c.client = 10;
    EXPECT_EQ(ReadRealisedGoods(*db, c).count(), 1);
}

// MoneyText rounds to two decimals and separates groups of three digits with a space. For example,
// 999.995 rounds up to 1 000.00, and a negative value keeps its sign before the first group.
TEST(MoneyTexts, GroupsOfThreeDigits) {
    const std::pair<double, const char*> cases[] = {
        {0, "0.00"},           {5.5, "5.50"},          {999.995, "1 000.00"},
        {1234567.891, "1 234 567.89"}, {-1234.5, "-1 234.50"}, {100, "100.00"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(MoneyText(value), text) << value;
}

// Adds an application object on a second connection to the same database, with an admin session
// and rights parsed from an empty list. dialogs intercepts the dialogs the windows open.
class SalesReportDialogs : public SalesReports {
protected:
    void SetUp() override {
        SalesReports::SetUp();
        app.UseDatabase(file.connect());
        app.session().IsAdmin = true;
        app.session().RightsMatrix.ParseRights({}, true);
    }
    // The next dialog shown must be a ReportPreview. The text of each of its pages is collected,
    // and then the dialog is accepted. Any other dialog fails the test and is rejected. The
    // collected texts are returned after click() has run.
    QStringList preview(const std::function<void()>& click) {
        QStringList texts;
        dialogs.onDialog = [&](QDialog& d) {
            auto* p = qobject_cast<widgets::ReportPreview*>(&d);
            EXPECT_NE(p, nullptr);
            if (!p) return int(QDialog::Rejected);
            for (int i = 0; i < p->document().pageCount(); ++i)
                texts << report::PageTexts(p->document(), i);
            return int(QDialog::Accepted);
        };
        click();
        return texts;
    }
    core::TData app;
    dx::test::ScopedSettings store;
    widgets::DialogRecorder dialogs;
};

TEST_F(SalesReportDialogs, FilterStoresItsChoicesAndTheReportPrintsThem) {
    // The clock is fixed at 14 June, so the stored choices can be compared with
    // RestoreSalesReportChoices for that same date.
    util::Clock::set(QDateTime(QDate(2024, 6, 14), QTime(12, 0)));
    TRealizPietAtsakite window(app);
    window.show();
    TfmSalesReportFilter& filter = window.Filter();
    filter.findChild<QDateEdit*>("dtIzpNo")->setDate(kJune1);
    filter.findChild<QToolButton*>("sbClearIzpDat")->click();  // no planned dates after all
    filter.findChild<QDateEdit*>("dtPietNo")->setDate(kJune1);
    filter.findChild<QDateEdit*>("dtPietLidz")->setDate(kJune30);
    auto* client = filter.findChild<QComboBox*>("cmbKlients");
    client->setCurrentIndex(client->findText("Bērziņa skola"));
    // Per the expectations below, combo index 4 is stored as status 3.
    filter.findChild<QComboBox*>("cmbStatuss")->setCurrentIndex(4);  // "Gaidām atbildi"
    filter.findChild<QButtonGroup*>("rgSort")->button(SalesByClient)->setChecked(true);
    // btAtlasit stores the choices; the new TfmSalesReportFilter below reads them back from there.
    filter.findChild<QPushButton*>("btAtlasit")->click();
    // A new dialog reads the same choices back.
    TfmSalesReportFilter again(app);
    const SalesReportChoices stored = again.Choices();
    EXPECT_EQ(stored.requestFrom, kJune1);
    EXPECT_EQ(stored.requestTo, kJune30);
    EXPECT_EQ(stored.client, 11);
    EXPECT_EQ(stored.status, 3);
    EXPECT_EQ(stored.sort, SalesByClient);
    EXPECT_FALSE(stored.planFrom.isValid());
    EXPECT_EQ(stored, RestoreSalesReportChoices(QDate(2024, 6, 14)));

    // Button 1 of rgVeids selects the detailed form, whose heading "Izvērstā forma" is among the
    // expected texts.
    window.findChild<QButtonGroup*>("rgVeids")->button(1)->setChecked(true);
    const QStringList texts =
        preview([&] { window.findChild<QPushButton*>("btAtskaite")->click(); });
    // The planned dates were emptied, so they print as 01.01.1900 - 01.01.3000. "09:00" is the
    // time of request 1's sheet 11.
    for (const char* t : {"Izvērstā forma", "01.06.2024 - 30.06.2024", "01.01.1900 - 01.01.3000",
                             "Gaidām atbildi", "Bērziņa skola", "09:00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The clock is reset, so tests that run later see the real time again.
    util::Clock::reset();
}

// Request dates the user emptied stay empty, also in the next dialog, and
// the report covers every date (printed 01.01.1900 - 01.01.3000) instead of
// the current month.
TEST_F(SalesReportDialogs, EmptiedRequestDatesStayEmptyAndTheReportCoversEveryDate) {
    // On a first use the request dates default to the current month, so 13 December 2026 gives 1
    // December 2026. The inner block destroys the first dialog before the next one is built.
    util::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
    {
        TfmSalesReportFilter first(app);
        EXPECT_EQ(first.Choices().requestFrom, QDate(2026, 12, 1));  // a first use: this month
        first.findChild<QToolButton*>("sbClearPietDat")->click();
        first.findChild<QPushButton*>("btAtlasit")->click();
    }
    TfmSalesReportFilter again(app);
    EXPECT_FALSE(again.Choices().requestFrom.isValid());
    EXPECT_FALSE(again.Choices().requestTo.isValid());
    EXPECT_FALSE(RestoreSalesReportChoices(QDate(2026, 12, 13)).requestFrom.isValid());
    // The report uses the stored empty request dates, so request 1 of 'Bērziņa skola' is printed
    // as well.
    TRealizPietAtsakite window(app);
    window.show();
    const QStringList texts =
        preview([&] { window.findChild<QPushButton*>("btAtskaite")->click(); });
    EXPECT_TRUE(texts.contains("01.01.1900 - 01.01.3000")) << qPrintable(texts.join("|"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Bērziņa skola"))) << qPrintable(texts.join("|"));
    util::Clock::reset();
}

TEST_F(SalesReportDialogs, RealisedGoodsDialogPrintsTheAgentsSubtotals) {
    TRealiz_pr_form window(app);
    window.show();
    window.findChild<QDateEdit*>("dtNo")->setDate(kJune1);
    window.findChild<QDateEdit*>("dtLidz")->setDate(kJune30);
    const QStringList texts =
        preview([&] { window.findChild<QPushButton*>("btAtskaite")->click(); });
    for (const char* t : {"IZRAKSTĪTAS UN APMAKSĀTAS PAVADZĪMES (SUMMĀRA FORMA)", "Anna Kalniņa",
                             "1 000.01", "Kopa agentam:", "1 500.04", "50.00", "Artukuls"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(texts.contains("DX2"));
}

}  // namespace
