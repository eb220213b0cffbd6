// The three request printouts on a real database: what each reads and
// prints, checked through the laid-out pages.
#include <gtest/gtest.h>

#include "ServiceDb.h"
#include "report/Layout.h"
#include "service/logic/Printouts.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::service;

namespace {

const QString kNumber = QStringLiteral("            101");  // as stored, 15 characters

class Printouts : public dx::service::test::ServiceDb {
protected:
    void SetUp() override {
        run("UPDATE N_ISI SET ISIORGNOS = 'SIA Testa firma', ISIORGADR = 'Rīgas iela 1, Cēsis', "
            "ISIORGTEL = '64100000', ISIORGFAKSS = '64100001'");
        run("UPDATE N_ISI2 SET SERVIS_MAIL = 'serviss@firma.lv'");
        addAgent(2, "Anna Kalniņa");
        addAgent(3, "Jānis Ērglis");
        addClient(10, "SIA Ābols");
        addKind(4, "Remonts");
        run("UPDATE N_KLIENT SET LIGNR = 'L-77', LIGNO = '01.02.2024' WHERE ISN = 10");
        addRequest({{"ISN", 100},
                    {"NUMURS", kNumber},
                    {"ISKLIENT", 10},
                    {"ISPIETEICEJS", 2},
                    {"ISIZPILDITAJS", 3},
                    {"KONS_VEIDS", 4},
                    {"DATUMS", QDateTime(QDate(2024, 3, 12), QTime(0, 0))},
                    {"LAIKS", "09:30"},
                    {"ADRESE", "Liepu iela 5"},
                    {"TELEFONS", "29111111"},
                    {"PERSONA", "Pēteris"},
                    {"PIEZIMES", "Neiet printeris; šķībs papīrs."},
                    {"GREVO", 1},
                    {"TALMOR", 1},
                    {"VESKO", 0},
                    {"APST", 2},
                    {"PLAN_ILGUMS", 2.5},
                    {"PLAN_ILGUMS_1_TEXT", ":"}});
        for (int i = 1; i <= 6; ++i) {
            run(QStringLiteral("INSERT INTO N_KLPREC (ISN, GNOS) VALUES (%1, 'Ierīce %2')").arg(900 + i).arg(i));
            run(QStringLiteral("INSERT INTO O_SN (ISN, ISPRECE, IEN_SN) VALUES (%1, %2, 'SN-%3')")
                    .arg(800 + i).arg(900 + i).arg(i));
            run(QStringLiteral("INSERT INTO O_DETALAS (ISN, ISSPIET, ISPRECE, ISSN) VALUES (%1, 100, %2, %3)")
                    .arg(700 + i).arg(900 + i).arg(800 + i));
        }
    }

    report::Document lay(RequestLayout layout, int isn = 100) {
        printout = ReadRequestPrintout(database(), layout, isn);
        return report::Lay(RequestPrintoutReport(printout), printout.rows,
                           QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
    }
    // How many items print `text` (a caption wrapped into lines counts as
    // its words).
    static int count(const QStringList& texts, const QString& text) {
        return int(std::count_if(texts.begin(), texts.end(), [&](const QString& t) {
            return QString(t).replace('\n', ' ') == text;
        }));
    }

    RequestPrintout printout;
};

TEST(PrintoutLayout, ChosenByTheOrganisationName) {
    const std::pair<const char*, RequestLayout> cases[] = {
        {"SIA Vork Baltic", RequestLayout::Vork},
        {"sia vorkšops", RequestLayout::Vork},
        {"Pelnaks SIA", RequestLayout::Maker},
        {"VORK un PELNAKS", RequestLayout::Vork},
        {"SIA Testa firma", RequestLayout::Standard},
        {"", RequestLayout::Standard},
    };
    for (const auto& [name, layout] : cases)
        EXPECT_EQ(ChooseRequestLayout(QString::fromUtf8(name)), layout) << name;
}

TEST_F(Printouts, StandardLayoutTwoCopiesOnOnePageWithTheFirstFourDevices) {
    const report::Document doc = lay(RequestLayout::Standard);
    SCOPED_TRACE(report::Dump(doc).toStdString());
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = report::PageTexts(doc, 0);
    for (const char* line : {"SIA Testa firma", "Rīgas iela 1, Cēsis", "Tālr.: 64100000",
                             "Fakss: 64100001", "E-pasts: serviss@firma.lv"})
        EXPECT_EQ(count(t, QString::fromUtf8(line)), 1) << line;
    EXPECT_EQ(count(t, "SERVISA PIETEIKUMS"), 2);
    EXPECT_EQ(count(t, "(Pasūtītājam)   Nr.__________ Dat.__________ Laiks __________"), 1);
    EXPECT_EQ(count(t, "(Izpildītājam)   Nr.__________ Dat.__________ Laiks __________"), 1);
    for (const char* value : {"101", "12.03.2024", "09:30", "SIA Ābols", "Liepu iela 5", "29111111",
                              "Pēteris", "Anna Kalniņa", "Jānis Ērglis", "Remonts",
                              "Saņemts -  pretenziju nav:"})
        EXPECT_EQ(count(t, QString::fromUtf8(value)), 2) << value;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(count(t, QStringLiteral("Ierīce %1").arg(i)), 2) << i;
        EXPECT_EQ(count(t, QStringLiteral("SN-%1").arg(i)), 2) << i;
    }
    EXPECT_EQ(count(t, "Ierīce 5"), 0);
    EXPECT_EQ(count(t, "Ierīce 6"), 0);
    EXPECT_EQ(count(t, "Iekārta:"), 8);
    // The description: in italics after a blank indent in both copies, and
    // again in the executor's box "Piezīmes:".
    EXPECT_EQ(count(t, QString(19, ' ') + "Neiet printeris; šķībs papīrs."), 2);
    EXPECT_EQ(count(t, "Neiet printeris; šķībs papīrs."), 1);
    for (const char* box : {"Veiktais darbs:", "Rezerves daļas:", "Piezīmes:"})
        EXPECT_EQ(count(t, QString::fromUtf8(box)), 1) << box;
}

TEST_F(Printouts, LongValuesAreNeverCutInAnyLayout) {
    // A description of many lines, names at their columns' limits.
    QString description;
    for (int i = 1; i <= 60; ++i) description += QStringLiteral("Rinda%1 printera papīra padevējs iestrēgst. ").arg(i);
    const QString longName = QStringLiteral("Akmenavoti Tehnoloģiju Konsultācijas Sabiedrība Daugavpils");
    run("UPDATE N_KLIENT SET GNOS = '" + longName + "' WHERE ISN = 10");
    run("UPDATE O_SERVIS_PIET SET PIEZIMES = '" + description.trimmed() +
        "', ADRESE = 'Ugunsdrošības Sistēmu iela 123, Daugavpils, LV-5401, Latvija'");
    for (const RequestLayout layout : {RequestLayout::Standard, RequestLayout::Vork, RequestLayout::Maker}) {
        SCOPED_TRACE(int(layout));
        const report::Document doc = lay(layout);
        EXPECT_TRUE(doc.unfit.empty()) << report::DescribeUnfit(doc).toStdString();
        if (layout != RequestLayout::Standard) continue;
        // Both copies and the executor's notes hold every line of it.
        int lines = 0;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString& t : report::PageTexts(doc, p)) lines += int(t.count("Rinda60"));
        EXPECT_EQ(lines, 3);
    }
}

TEST_F(Printouts, StandardLayoutLeavesTheLinesOfMissingDevicesEmpty) {
    run("DELETE FROM O_DETALAS WHERE ISN > 701");
    const QStringList t = report::PageTexts(lay(RequestLayout::Standard), 0);
    EXPECT_EQ(count(t, "Ierīce 1"), 2);
    EXPECT_EQ(count(t, "Iekārta:"), 8);
    EXPECT_EQ(count(t, "SN-2"), 0);
}

TEST_F(Printouts, ServiceOrderListsSevenDevicesAndTheContract) {
    const report::Document doc = lay(RequestLayout::Vork);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = report::PageTexts(doc, 0);
    EXPECT_EQ(count(t, "Servisa pasūtījums Nr. 101"), 1);
    for (const char* caption : {"Darba veids", "G", "A1", "A2", "N1", "N2", "LĪGUMA DAT.", "LĪGUMA Nr.",
                                "GRAND TOTAL", "PVN GRAND TOTAL", "PASŪTĪTĀJA V., UZV.",
                                "SERVISA DARBINIEKS", "IEKĀRTAS NOSAUKUMS", "SĒRIJAS Nr.",
                                "NOŅEMTO PLOMBU Nr.", "UZLIKTO PLOMBU NR.", "BOJĀJUMA APRAKSTS",
                                "VEIKTI DARBI", "DARBS PABEIGTS", "JĀ", "NĒ", "DUS PĀRSTĀVJA PARAKSTS"})
        EXPECT_EQ(count(t, QString::fromUtf8(caption)), 1) << caption;
    for (const char* value : {"01.02.2024", "L-77", "SIA Ābols", "Anna Kalniņa", "Jānis Ērglis",
                              "Ierīce 6", "SN-6", "Neiet printeris; šķībs papīrs."})
        EXPECT_EQ(count(t, QString::fromUtf8(value)), 1) << value;
    EXPECT_TRUE(t.contains("SIA Testa firma, Rīgas iela 1, Cēsis, Tālr.: 64100000, Fakss: 64100001, "
                           "E-pasts: serviss@firma.lv"));
}

TEST_F(Printouts, MakersLayoutMarksSystemsAndConfirmation) {
    const report::Document doc = lay(RequestLayout::Maker);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = report::PageTexts(doc, 0);
    EXPECT_EQ(count(t, "Servisa pieteikums Nr. 101"), 1);
    EXPECT_EQ(count(t, "X"), 2);  // GREVO and TALMOR
    for (const char* value : {"Remonts", "SIA Ābols", "Klients apstiprināja", "02:30", "Anna Kalniņa",
                              "Jānis Ērglis", "Neiet printeris; šķībs papīrs.",
                              "Uz visiem jautājumiem atbildes saņemtas, pretenziju nav.",
                              "paraksta atšifrējums", "Nepieciešams 'upgrade'"})
        EXPECT_EQ(count(t, QString::fromUtf8(value)), 1) << value;
    // All six planned-item fields empty (a duration of ":" alone counts as
    // empty): the block prints no numbers and no dashes.
    for (const QString& text : t) EXPECT_FALSE(text.startsWith("1.")) << qPrintable(text);
}

TEST_F(Printouts, MakersLayoutPrintsThePlannedItemsWhenAnyIsFilled) {
    run("UPDATE O_SERVIS_PIET SET PUNKTS_2 = 'Uzstādīt kasi', PLAN_ILGUMS_2_TEXT = '01:30' WHERE ISN = 100");
    const QStringList t = report::PageTexts(lay(RequestLayout::Maker), 0);
    EXPECT_TRUE(t.contains("1.  - "));
    EXPECT_TRUE(t.contains("2. Uzstādīt kasi - 01:30"));
    EXPECT_TRUE(t.contains("3.  - "));
}

TEST(PrintoutTexts, ConfirmationAndSystemMarks) {
    const std::pair<QVariant, const char*> confirmations[] = {
        {1, "Aizsūtīts klientam"}, {2, "Klients apstiprināja"}, {3, "Klients noraidīja"},
        {0, "Nav apstrādāts"},     {4, "Nav apstrādāts"},       {QVariant(), "Nav apstrādāts"}};
    for (const auto& [apst, text] : confirmations)
        EXPECT_EQ(ConfirmationText(apst), QString::fromUtf8(text)) << text;
    EXPECT_EQ(SystemMark(1), "X");
    EXPECT_EQ(SystemMark(0), "");
    EXPECT_EQ(SystemMark(QVariant()), "");
}

TEST_F(Printouts, ARequestWithoutItsClientRowHasNothingToPrint) {
    addRequest({{"ISN", 101}, {"NUMURS", "            102"}, {"ISKLIENT", 55}});
    for (RequestLayout layout : {RequestLayout::Standard, RequestLayout::Vork})
        EXPECT_TRUE(ReadRequestPrintout(database(), layout, 101).rows.isEmpty());
}

}  // namespace
