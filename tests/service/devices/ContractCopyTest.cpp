// Copies of a request over its device's contract period: the dates, and
// the copies written by the request grid's command.
#include <QMenu>

#include "service/logic/ContractCopy.h"
#include "support/QStringPrinter.h"
#include "tests/service/devices/DevicesFixture.h"

namespace dx::service::test {
namespace {

// ContractStepMonths matches the whole contract type text. Only the three fixed types give a step;
// a rental meter type, an empty text or a type in capitals give 0.
TEST(ContractDates, StepsByContractType) {
    struct Case {
        const char* type;
        int months;
    } cases[] = {{"fiksētais reizi mēnesī", 1},
                 {"fiksētais reizi 2 mēnešos", 2},
                 {"fiksētais reizi 3 mēnešos", 3},
                 {"nomas skaitītājs", 0},
                 {"", 0},
                 {"REIZI MĒNESĪ", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ContractStepMonths(QString::fromUtf8(c.type)), c.months) << c.type;
}

// ContractCopyDates starts from the start date and steps by the given months, keeping each date up
// to and including the end. With 15 January and three months to 31 December, the dates are 15
// April, 15 July and 15 October, and 15 January 2025 lies past the end. From 31 December by two
// months, the copy falls on 1 February 2025, and the next one, 1 April, is past 1 March.
TEST(ContractDates, CopiesUpToTheContractsEnd) {
    struct Case {
        QDate start, end;
        int months;
        std::vector<QDate> dates;
    } cases[] = {
        // 31 February does not exist: the first of the month, and on from there.
        {{2024, 1, 31},
         {2024, 6, 30},
         1,
         {{2024, 2, 1}, {2024, 3, 1}, {2024, 4, 1}, {2024, 5, 1}, {2024, 6, 1}}},
        {{2024, 1, 15}, {2024, 12, 31}, 3, {{2024, 4, 15}, {2024, 7, 15}, {2024, 10, 15}}},
        {{2024, 1, 15}, {2024, 3, 15}, 2, {{2024, 3, 15}}},  // the end day itself counts
        {{2024, 12, 31}, {2025, 3, 1}, 2, {{2025, 2, 1}}},
        {{2024, 1, 15}, {2024, 2, 14}, 1, {}},
        {{2024, 1, 15}, {}, 1, {}},  // no contract end: no copies
    };
    for (const Case& c : cases) {
        std::vector<QDate> dates;
        // Only the copy date is compared here; the weekend test checks the other two dates.
        for (const CopyDates& d : ContractCopyDates(c.start, c.end, c.months))
            dates.push_back(d.date);
        EXPECT_EQ(dates, c.dates) << c.start.toString("dd.MM.yyyy").toStdString();
    }
}

// 1 February 2024 is a Thursday. The to-do day is the copy date plus 7, pulled back to the
// Thursday when it lands on a Friday or Saturday. In each case here, the planned day is the day
// after the to-do day.
TEST(ContractDates, PlannedDaysAvoidTheWeekend) {
    struct Case {
        QDate date, todo, planned;
    } cases[] = {
        {{2024, 2, 1}, {2024, 2, 8}, {2024, 2, 9}},    // + 7 is a Thursday
        {{2024, 2, 2}, {2024, 2, 8}, {2024, 2, 9}},    // + 7 a Friday: one day earlier
        {{2024, 2, 3}, {2024, 2, 8}, {2024, 2, 9}},    // + 7 a Saturday: two days earlier
        {{2024, 2, 4}, {2024, 2, 11}, {2024, 2, 12}},  // + 7 a Sunday stays
    };
    for (const Case& c : cases) {
        // A period of exactly one month ending on the date gives a single copy on the end day
        // itself.
        const std::vector<CopyDates> copies = ContractCopyDates(c.date.addMonths(-1), c.date, 1);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].date, c.date);
        EXPECT_EQ(copies[0].todo, c.todo) << c.date.toString().toStdString();
        EXPECT_EQ(copies[0].planned, c.planned) << c.date.toString().toStdString();
    }
}

// Request 101 is dated 1 March with notes Apkope, and serial item 500 gets a monthly contract to
// 30 June. Request 102 with number 12 is added, so the copies are expected to be numbered 13, 14
// and 15 after it.
class ContractCopy : public DevicesFixture {
protected:
    void SetUp() override {
        DevicesFixture::SetUp();
        run("UPDATE O_SERVIS_PIET SET DATUMS = '01.03.2024', PIEZIMES = 'Apkope'");
        run("UPDATE O_SN SET LIG_TIPS = 'fiksētais reizi mēnesī', LIG_TERM = '30.06.2024' "
            "WHERE ISN = 500");
        run("INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS) VALUES (102, '             12', 10, 3, 3, 3, '02.03.2024')");
        // Committed before the window opens, so its data module reads the changed rows.
        db->defaultTransaction().commit();
        OpenWindow();
        ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", 101));
    }
    // Device rows hang on the request through ISSPIET; the list is reopened so the window sees the
    // committed row.
    void addDevice(const char* values) {
        run(QString("INSERT INTO O_DETALAS (ISSPIET, ISPRECE, ISSN) VALUES %1").arg(values));
        db->defaultTransaction().commit();
        data->O_DETALAS.reopen();
    }
    int requests() { return committed("SELECT COUNT(*) FROM O_SERVIS_PIET").toInt(); }
};

TEST_F(ContractCopy, CopiesWithIncreasingNumbersAndTheDevices) {
    addDevice("(101, 100, 500)");
    run("INSERT INTO O_DETALAS (ISSPIET, ISPRECE) VALUES (101, 102)");
    db->defaultTransaction().commit();
    data->O_DETALAS.reopen();
    trigger("miKopetLigumaPeriodam");
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8("Pieteikums nokopēts !!!"));
    // A second connection, so only what the command committed is read; ISN > 102 picks only the
    // copies.
    auto other = file.connect();
    db::Statement copies(*other,
                         "SELECT ISN, NUMURS, DATUMS, TODO_DATE, PLAN_DAT, PIEZIMES, ISKLIENT "
                         "FROM O_SERVIS_PIET WHERE ISN > 102 ORDER BY ISN");
    copies.execute();
    QStringList numbers;
    std::vector<QDate> dates;
    while (copies.next()) {
        numbers << copies.value(1).toString();
        dates.push_back(copies.value(2).toDate());
        EXPECT_EQ(copies.value(5).toString(), "Apkope");
        EXPECT_EQ(copies.value(6).toInt(), 10);
        EXPECT_EQ(copies.value(4).toDate(), copies.value(3).toDate().addDays(1));
        const int isn = copies.value(0).toInt();
        EXPECT_EQ(
            db::Statement(*other, QString("SELECT COUNT(*) FROM O_DETALAS WHERE ISSPIET = %1 AND "
                                          "((ISPRECE = 100 AND ISSN = 500) OR (ISPRECE = 102 "
                                          "AND ISSN IS NULL))")
                                      .arg(isn))
                .scalar()
                .toInt(),
            2);
    }
    EXPECT_EQ(dates, (std::vector<QDate>{{2024, 4, 1}, {2024, 5, 1}, {2024, 6, 1}}));
    EXPECT_EQ(numbers, (QStringList{"             13", "             14", "             15"}));
}

TEST_F(ContractCopy, RefusedWithoutADeviceOrAPeriodicContract) {
    trigger("miKopetLigumaPeriodam");
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8("Nav ievadīta kaut vai viena iekārta !!!"));
    // The changed type is committed by addDevice, before the second trigger reads it.
    run("UPDATE O_SN SET LIG_TIPS = 'nomas skaitītājs' WHERE ISN = 500");
    addDevice("(101, 100, 500)");
    trigger("miKopetLigumaPeriodam");
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8("Līgums nav periodisks!!!"));
    EXPECT_EQ(requests(), 2);
}

// The database trigger refuses the insert of the third copy, dated 1 June. The counts afterwards,
// two requests and one device line, show that the first two copies and their device lines were
// undone as well.
TEST_F(ContractCopy, FailureHalfWayLeavesNoCopy) {
    addDevice("(101, 100, 500)");
    // The exception is created and committed first, since the trigger body refers to it.
    run("CREATE EXCEPTION E_REFUSED 'copy refused'");
    db->defaultTransaction().commit();
    run("CREATE TRIGGER T_REFUSE FOR O_SERVIS_PIET BEFORE INSERT AS BEGIN "
        "IF (NEW.DATUMS = '01.06.2024') THEN EXCEPTION E_REFUSED; END");
    db->defaultTransaction().commit();
    trigger("miKopetLigumaPeriodam");
    EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8("Sistēmas kļūda: ")));
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_DETALAS").toInt(), 1);
}

}  // namespace
}  // namespace dx::service::test
