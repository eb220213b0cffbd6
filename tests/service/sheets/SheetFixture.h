// The sheet page on a fresh real database: two agents with mail and one
// without, a client with a contact person, a department, four kinds and one
// service request planned at 09:00 for 1.75 hours. The clock stands at
// 06.03.2024 10:05 and the settings store starts empty.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "core/TData.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "util/Clock.h"
#include "data/Dataset.h"
#include "service/SheetPage.h"
#include "service/TServisaPietDati.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::service::test {

// Keys of the fixture's rows.
enum Agent { Janis = 2, Anna = 3, Zane = 4 };
// Kind values are the ISN keys of the N_VEIDI rows inserted in SetUp: Remonts (10) has every mail
// flag 'F', Apkope (12) has every flag 'T', and 11 and 13 leave them unset.
enum Kind { Remonts = 10, Telefons = 11, Apkope = 12, Marsruts = 13 };
inline constexpr int kClient = 10;
inline constexpr int kDepartment = 2;
// kRequest is the one O_SERVIS_PIET row: client 10, requester 3, performer Jānis (2), kind 10,
// department 2, planned at 09:00 for 1.75 hours.
inline constexpr int kRequest = 101;
// kToday is the fixed clock's date, so a sheet added with the default DATUMS falls on the clock's
// day.
inline const QDate kToday(2024, 3, 6);

// Each test gets its own clock, settings store, database and page; members are built in
// declaration order, so the clock and store exist before the database and page are created.
class SheetFixture : public ::testing::Test {
public:
    // The order of steps matters: the database is attached and the session filled before rows go
    // in, and the rows are committed before the data module opens, so its datasets read them.
    void SetUp() override {
        app.UseDatabase(file.connect());
        app.session().OrgName = "SIA Serviss";
        app.session().RightsMatrix.ParseRights({}, true);
        for (const char* sql : {
                 "INSERT INTO N_AGENTS (ISN, GNOS, MAIL) VALUES (2, 'Jānis', 'janis@firma.lv')",
                 "INSERT INTO N_AGENTS (ISN, GNOS, MAIL) VALUES (3, 'Anna', 'anna@firma.lv')",
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (4, 'Zane')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (10, 'Alfa SIA', 'T')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (11, 'Beta AS', 'T')",
                 "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ADRESE, ATBILDPERSONA1, TELEFONS1, E_MAIL1) "
                 "VALUES (1, 10, 'Rīga, Brīvības 1', 'Pēteris', '67000001', 'peteris@alfa.lv')",
                 "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
                 "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, NEED_SEND_MAIL_AGENTIEM, "
                 "NEED_SEND_MAIL_PIETEICEJAM) VALUES (10, 'Remonts', 'F', 'F', 'F')",
                 "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (11, 'Konsultācija pa telefonu')",
                 "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, NEED_SEND_MAIL_AGENTIEM, "
                 "NEED_SEND_MAIL_PIETEICEJAM) VALUES (12, 'Apkope', 'T', 'T', 'T')",
                 "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (13, 'Maršruts')",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                 "KONS_VEIDS, DATUMS, PLAN_LAIKS, PLAN_ILGUMS, PIEZIMES, STATUSS, ISNODALA, "
                 "ADRESE, TELEFONS, PERSONA, GREVO) VALUES (101, '            101', 10, 3, 2, 10, "
                 "'01.03.2024', '09:00', 1.75, 'Neiet printeris', 'Nav izpildīts', 2, "
                 "'Rīga, Brīvības 1', '67000001', 'Pēteris', 1)",
             })
            run(QString::fromUtf8(sql));
        // commitRetaining commits the inserts while keeping the default transaction in use for
        // later statements.
        db().defaultTransaction().commitRetaining();

        data = std::make_unique<TServisaPietDati>(db());
        data->OpenForWindow();
        // The request list as the request page shows it.
        data->O_SERVIS_PIET.setSelectSql(kPietBaseSql);
        // Opening after setSelectSql makes the request list run that SQL rather than the data
        // module's own.
        data->O_SERVIS_PIET.open();
        // The page is shown, told it is shown and activated before any test touches its controls,
        // as an opened window would be.
        page = std::make_unique<SheetPage>(*data, app.session());
        page->resize(1000, 760);
        page->show();
        page->WindowShown();
        page->Activate();
    }
    // The page is released before the data module it was built on, and TearDown runs before the
    // fixture's members are destroyed, so both go before the database file and app.
    void TearDown() override {
        page.reset();
        data.reset();
    }

    db::Database& db() { return app.Database(); }
    // run does not commit; callers that need other datasets to see the change commit afterwards,
    // as SetUp does.
    void run(const QString& sql) { db::Statement(db(), sql).execute(); }
    // scalar yields the first column of the first row, or a null QVariant when the query returns
    // no row.
    QVariant scalar(const QString& sql) {
        db::Statement st(db(), sql);
        st.execute();
        return st.next() ? st.value(0) : QVariant();
    }

    data::Dataset& sheets() { return data->O_SERVIS_IZP; }

    // A missing child fails the current test through EXPECT_NE but still returns nullptr to the
    // caller.
    template <class T = QWidget>
    T* control(const QString& name) {
        T* w = page->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }

    /// Types into an edit as a user does, replacing what it shows.
    void type(const QString& name, const QString& text) {
        auto* edit = control<QLineEdit>(name);
        // Select-all then Delete empties the edit; home puts the cursor at the start so a masked
        // edit is filled from its first position.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->home(false);
        QString keys = text;
        // The mask supplies its own ':' and '.', so with a mask "10:30" is sent as the keys
        // "1030".
        if (!edit->inputMask().isEmpty()) keys.remove(':').remove('.');
        QTest::keyClicks(edit, keys);
    }
    /// Chooses a row of a lookup list by its key, as a user picks it.
    void choose(const QString& name, int key) {
        auto* box = control<widgets::DbLookupBox>(name);
        int row = -1;
        // The scan stops at the first row whose ISN equals the key; when none matches, ASSERT_GE
        // returns from this helper only.
        for (int r = 0; r < box->list()->rowCount() && row < 0; ++r)
            if (box->list()->value(r, "ISN").toInt() == key) row = r;
        ASSERT_GE(row, 0) << qPrintable(name) << " " << key;
        box->setCurrentIndex(row);
        // Emitting activated after setting the index makes handlers connected to a user's pick run
        // as well.
        emit box->activated(row);
    }
    /// A new sheet that passes every check: Jānis for Alfa SIA, kind
    /// "Remonts", department "Serviss", a work description and the normal
    /// period 10:05-11:05.
    void startValidSheet() {
        // A fatal assertion here ends only this helper, not the calling test, which then goes on
        // with whatever the page holds.
        page->NewSheet();
        ASSERT_TRUE(sheets().isEditing());
        choose("dblcbIzpAgents", Janis);
        choose("dblcbIzpKlients", kClient);
        choose("dblcbIzpVeids", Remonts);
        choose("dblcbIzpNodala", kDepartment);
        typeNotes("Nomainīts toneris");
        // Only the end is typed; the start of 10:05 is the fixed clock's time.
        type("dbeTimeEnd", "11:05");
    }
    void typeNotes(const QString& text) {
        auto* memo = control<QPlainTextEdit>("dbmIzpPiezimes");
        memo->setFocus();
        // The selection makes the typed text replace the old notes; empty text deletes the
        // selection instead.
        memo->selectAll();
        // Typed as one piece: key events carry no Latvian letters here.
        if (text.isEmpty()) QTest::keyClick(memo, Qt::Key_Delete);
        else memo->insertPlainText(text);
    }
    /// Inserts a sheet row directly (committed).
    void addSheet(int isn, QVariantMap values) {
        // Defaults are agent Jānis, client Alfa SIA, DATU_VEIDS 10 and today; a default is only
        // inserted when the caller's map lacks that key, so the caller's values win.
        const QVariantMap defaults{{"ISAGENTS", 2}, {"ISKLIENT", 10}, {"DATU_VEIDS", 10},
                                   {"DATUMS", kToday}};
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            if (!values.contains(it.key())) values.insert(it.key(), it.value());
        // ISN is always the argument, overriding any ISN key in values.
        values.insert("ISN", isn);
        QStringList params;
        // QVariantMap keeps keys sorted and keys() is read twice in the same order, so {DATUMS,
        // ISAGENTS} gives "(DATUMS,ISAGENTS) VALUES (:DATUMS,:ISAGENTS)" with names matching.
        for (const QString& column : values.keys()) params << ":" + column;
        db::Statement insert(db(), "INSERT INTO O_SERVIS_IZP (" + values.keys().join(",") +
                                       ") VALUES (" + params.join(",") + ")");
        for (auto it = values.cbegin(); it != values.cend(); ++it) insert.set(it.key(), it.value());
        insert.execute();
        // Committed so the page's datasets and FindSheetClashes see the row.
        db().defaultTransaction().commitRetaining();
    }
    // shown returns the edit's displayed text, mask separators included.
    QString shown(const QString& name) { return control<QLineEdit>(name)->text(); }

    util::FixedClock clock{QDateTime(kToday, QTime(10, 5))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    widgets::DialogRecorder dialogs;
    std::unique_ptr<TServisaPietDati> data;
    std::unique_ptr<SheetPage> page;
};

}  // namespace dx::service::test
