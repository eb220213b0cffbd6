/*
 * Plans and writes the copies of a service request over its device contract's period.
 * ContractStepMonths turns the contract type into a month step. ContractCopyDates lays out the
 * dates using AddContractMonths. WriteContractCopies inserts each copy with its devices inside one
 * data::WriteAndCommit.
 */
#include "service/logic/ContractCopy.h"

#include "data/RecordWrite.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "service/logic/RequestEditing.h"
#include "util/Text.h"

namespace dx::service {

int ContractStepMonths(const QString& contractType) {
    if (contractType.contains(QStringLiteral("reizi mēnesī"))) return 1;
    if (contractType.contains(QStringLiteral("reizi 2 mēnešos"))) return 2;
    if (contractType.contains(QStringLiteral("reizi 3 mēnešos"))) return 3;
    return 0;
}

QDate AddContractMonths(const QDate& date, int months) {
    // Stepping from the first of the month avoids any day clamping: 31 January plus one month
    // gives 1 February, because 31 February is invalid.
    const QDate firstOfTarget = QDate(date.year(), date.month(), 1).addMonths(months);
    const QDate same(firstOfTarget.year(), firstOfTarget.month(), date.day());
    return same.isValid() ? same : firstOfTarget;
}

std::vector<CopyDates> ContractCopyDates(const QDate& start, const QDate& end, int months) {
    std::vector<CopyDates> copies;
    if (!start.isValid() || !end.isValid() || months <= 0) return copies;
    // Each date steps from the previous copy, not from start, and start itself gets no copy.
    // Monthly from 31 January gives 1 February, then 1 March, so a day lost once stays lost.
    for (QDate date = AddContractMonths(start, months); date <= end;
         date = AddContractMonths(date, months)) {
        QDate todo = date.addDays(7);
        if (todo.dayOfWeek() == Qt::Friday) todo = todo.addDays(-1);
        if (todo.dayOfWeek() == Qt::Saturday) todo = todo.addDays(-2);
        copies.push_back({date, todo, todo.addDays(1)});
    }
    return copies;
}

std::vector<int> WriteContractCopies(db::Database& db, int source, const QStringList& columns,
                                     const std::vector<CopyDates>& copies) {
    // These four columns always get fresh values, whether or not `columns` names them.
    static const QStringList kSet = {"NUMURS", "DATUMS", "TODO_DATE", "PLAN_DAT"};
    QStringList names{"ISN"};
    // Parameters in a select list need their types spelled out.
    auto param = [](const QString& c) {
        return "CAST(:" + c + (c == "NUMURS" ? " AS VARCHAR(15))" : " AS TIMESTAMP)");
    };
    // ISN is always first and always the new key, so an ISN in `columns` is skipped.
    QStringList values{"CAST(:NEW_ISN AS INTEGER)"};
    for (const QString& c : columns) {
        if (c == "ISN") continue;
        names << c;
        // Every other column selects itself from the source row, so it is copied as stored.
        values << (kSet.contains(c) ? param(c) : c);
    }
    // Set columns absent from `columns` are appended, so every copy still gets a number and dates.
    for (const QString& c : kSet)
        if (!names.contains(c)) {
            names << c;
            values << param(c);
        }
    const QString copySql = "INSERT INTO O_SERVIS_PIET (" + names.join(", ") + ") SELECT " +
                            values.join(", ") + " FROM O_SERVIS_PIET WHERE ISN = :SOURCE";
    std::vector<int> keys;
    data::WriteAndCommit(db, [&] {
        // Cleared at the start of the body, so a body that runs again keeps no keys from an
        // earlier run.
        keys.clear();
        db::Statement copy(db, copySql);
        db::Statement devices(
            db, QStringLiteral("INSERT INTO O_DETALAS (ISSPIET, ISPRECE, ISSN) SELECT "
                               "CAST(:ISSPIET AS INTEGER), ISPRECE, ISSN FROM O_DETALAS "
                               "WHERE ISSPIET = :SOURCE"));
        for (const CopyDates& c : copies) {
            const int isn = db::NewKey(db, QStringLiteral("O_SERVIS_PIET"));
            db::MoveKeyGeneratorPastKeys(db, QStringLiteral("O_DETALAS"));
            // Read afresh for each copy, after the previous copy's insert; an empty result starts
            // at "1".
            QString number = NextRequestNumber(db);
            if (number.isEmpty()) number = QStringLiteral("1");
            util::GuardNewNumber(db, ServiceRequestNumbers(), util::PadLeft15(number));
            copy.set("NEW_ISN", isn)
                .set("NUMURS", util::PadLeft15(number))
                .set("DATUMS", QDateTime(c.date, QTime(0, 0)))
                .set("TODO_DATE", QDateTime(c.todo, QTime(0, 0)))
                .set("PLAN_DAT", QDateTime(c.planned, QTime(0, 0)))
                .set("SOURCE", source);
            copy.execute();
            // Each copy gets the source's O_DETALAS rows, with ISSPIET set to the new key.
            devices.set("ISSPIET", isn).set("SOURCE", source);
            devices.execute();
            keys.push_back(isn);
        }
    });
    return keys;
}

}  // namespace dx::service
