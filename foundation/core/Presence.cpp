/*
 * Records agents' presence marks in O_SERVIS_IZP from a fixed set of command names. CommandNames
 * builds the names, and ReturnTime and CommandCaption turn a name back into a time or a caption.
 * Run checks the agent and the time, then reads the agent's newest mark of today so that a repeat
 * is not recorded. It then inserts the new mark under a new key and commits only that insert. For
 * a return command it also gives the timer interval from now until the return time. IsStillAway
 * reads the newest kind-0 or kind-1 mark to decide whether the lateness question is due.
 */
#include "core/Presence.h"

#include "data/RecordWrite.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "util/Clock.h"
#include "util/Times.h"

namespace dx::core::presence {
namespace {

const char kPresent[] = "UzVietas";
const char kNotToday[] = "NN";
const char kNotTodayTime[] = "23:59";

}  // namespace

QStringList CommandNames() {
    QStringList names{kPresent};
    // Example: 8*60+30 = 510 gives "N0830". Steps of 30 up to 1080 give "N1800", 20 names in all;
    // with the two fixed names that makes 22.
    for (int minutes = 8 * 60 + 30; minutes <= 18 * 60; minutes += 30)
        names << QString("N%1%2")
                     .arg(minutes / 60, 2, 10, QChar('0'))
                     .arg(minutes % 60, 2, 10, QChar('0'));
    names << kNotToday;
    return names;
}

QString ReturnTime(const QString& command) {
    // Only five-character names starting with N carry a time. "NN" is too short and "UzVietas"
    // does not start with N, so both give empty text. Example: "N0930" gives "09" + ":" + "30".
    if (command.size() != 5 || !command.startsWith('N')) return {};
    return command.mid(1, 2) + ":" + command.mid(3, 2);
}

QString CommandCaption(const QString& command) {
    if (command == kPresent) return QString::fromUtf8("Esmu uz vietas");
    if (command == kNotToday) return QString::fromUtf8("Šodien nebūšu");
    // Every other command is captioned as a return time.
    return QString::fromUtf8("Būšu atpakaļ ") + ReturnTime(command);
}

QString NoAgentMessage() {
    return QString::fromUtf8(
        "Lai jūs varētu atzīmēt laiku, jums jānorāda aģentu (Iestādījumi->Lietotāju "
        "tiesības->Izvēlaties jūsu Lietotājvārdu->Norādiet aģentu)!");
}

Outcome Run(db::Database& db, int agentIsn, const QString& command) {
    // -1 is the Session default for a user without an agent.
    if (agentIsn == -1) return {Outcome::NoAgent, NoAgentMessage()};
    const QDateTime moment = util::Clock::now();
    const QString now = moment.toString("hh:mm");
    const QString returnTime = ReturnTime(command);
    // Comparing the zero-padded "hh:mm" texts orders them like the times themselves, so "09:30" <
    // "10:15". A return time equal to the current minute is still accepted.
    if (!returnTime.isEmpty() && returnTime < now)
        return {Outcome::ReturnTimePassed,
                QString::fromUtf8("Kļūda. Tagad laiks ir '") + now + "'."};

    // Among today's marks of kinds 0 to 2, the row with the highest ISN is taken as the current
    // one.
    db::Statement current(db,
                          "SELECT ISN, DATU_VEIDS, TIME_START, TIME_END FROM O_SERVIS_IZP "
                          "WHERE ISN = (SELECT MAX(ISN) FROM O_SERVIS_IZP "
                          "WHERE (DATU_VEIDS = 0 OR DATU_VEIDS = 1 OR DATU_VEIDS = 2) "
                          "AND (DATUMS = :DATUMS) AND (ISAGENTS = :ISAGENTS))");
    current.set("DATUMS", moment.date()).set("ISAGENTS", agentIsn);
    current.execute();
    if (current.next()) {
        const int kind = current.value("DATU_VEIDS").toInt();
        const QString end = current.value("TIME_END").toString();
        current.close();
        // The same return time twice records once; an empty end of a kind-2
        // mark is no announced return time and blocks nothing.
        if ((command == kPresent && kind == 0) || (command == kNotToday && end == kNotTodayTime) ||
            (!returnTime.isEmpty() && end == returnTime))
            return {Outcome::NothingToRecord, {}};
    }

    db::Statement insert(
        db,
        "INSERT INTO O_SERVIS_IZP "
        "(ISN,ISNODALA,ISAGENTS,ISKLIENT,DATUMS,DATU_VEIDS,TIME_START,TIME_END) "
        "VALUES(:isn,:isnodala,:isagents,:isklient,:datums,:datu_veids,:time_start,:time_end)");
    // The department and client are always written as 1.
    insert.set("isn", db::NewKey(db, "O_SERVIS_IZP"))
        .set("isnodala", 1)
        .set("isagents", agentIsn)
        .set("isklient", 1)
        .set("datums", moment.date())
        .set("time_start", now);
    Outcome outcome{Outcome::Recorded, {}};
    if (command == kPresent) {
        insert.set("datu_veids", 0).set("time_end", now);
    } else if (command == kNotToday) {
        insert.set("datu_veids", 1).set("time_end", kNotTodayTime);
    } else {
        insert.set("datu_veids", 1).set("time_end", returnTime);
        // The interval runs from the recorded start minute to the announced return time.
        outcome.timerMs = util::MillisecondsBetween(now, returnTime);
    }
    // A failure undoes only this command's insert.
    data::WriteAndCommit(db, [&] { insert.execute(); });
    return outcome;
}

bool IsStillAway(db::Database& db, int agentIsn, const QDate& today) {
    db::Statement newest(db,
                         "SELECT MAX(ISN) ISN FROM O_SERVIS_IZP WHERE isagents = :agents and "
                         "(datums = :datums and (datu_veids = 0 or datu_veids = 1))");
    newest.set("agents", agentIsn).set("datums", today);
    const QVariant isn = newest.scalar();
    // A null MAX means the agent has no kind-0 or kind-1 mark today, so the agent is not away.
    if (isn.isNull() || isn.toInt() == 0) return false;
    db::Statement kind(db, "SELECT DATU_VEIDS FROM O_SERVIS_IZP WHERE ISN = :isn");
    kind.set("isn", isn);
    return kind.scalar().toInt() == 1;
}

}  // namespace dx::core::presence
