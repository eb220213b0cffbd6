/*
 * Finds the clients a typed text names and reads one client's coverage card from the database.
 * FindCoverageClients tries three lookups in order: the exact serial number, then telephone
 * digits, then part of the name. A shared lambda skips clients already found and stops at `limit`,
 * so an earlier lookup's reason wins for a client. ReadCoverageCard runs four queries in one read
 * transaction: the client row, the serial items with warranty and contract state judged against
 * `today`, the open requests, and the latest visits.
 */
#include "search/logic/Coverage.h"

#include <QRegularExpression>
#include <QSet>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/Win1257Text.h"
#include "search/logic/Search.h"
#include "util/Dates.h"

namespace dx::search {

namespace {

// A null value gives an invalid QDate; timestamp values are cut down to their date.
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

// Trimmed, so a value made only of blanks reads as empty.
QString textOf(const QVariant& v) { return v.toString().trimmed(); }

// The status texts of requests that need nothing more.
const char* const kClosedStatuses = "'Ir izpildīts.', 'Klients noraidīja'";

}  // namespace

QString MatchedByName(MatchedBy by) {
    switch (by) {
        case MatchedBy::SerialNumber: return QStringLiteral("S/N");
        case MatchedBy::Telephone: return QStringLiteral("Tālrunis");
        case MatchedBy::ClientName: return QStringLiteral("Nosaukums");
    }
    return {};
}

// Accepts only digits, blanks, '+', parentheses and dashes. Example: "+371 2912 3456" gives
// "37129123456", which is longer than 8 and starts with 371, so the result is "29123456". "1234"
// has fewer than 5 digits and gives empty; "ABC-12" fails the pattern and gives empty.
QString TelephoneDigits(const QString& text) {
    static const QRegularExpression phone(QStringLiteral("^[0-9 +()\\-]+$"));
    const QString t = text.trimmed();
    if (!phone.match(t).hasMatch()) return {};
    QString digits;
    for (QChar c : t)
        if (c.isDigit()) digits += c;
    // A Latvian number is eight digits; "+371" before it is the country's code.
    if (digits.size() > 8 && digits.startsWith("371")) digits = digits.mid(3);
    return digits.size() >= 5 ? digits : QString();
}

std::vector<CoverageMatch> FindCoverageClients(db::Database& db, const QString& typed, int limit) {
    std::vector<CoverageMatch> matches;
    const QString text = typed.trimmed();
    if (text.isEmpty()) return matches;
    QSet<int> seen;
    auto add = [&](int client, const QString& name, MatchedBy by, const QString& detail) {
        // Client keys of 1 or less are skipped, as the other queries do with ISN > 1. Once `limit`
        // clients are found, later rows are still read but ignored.
        if (client <= 1 || seen.contains(client) || int(matches.size()) >= limit) return;
        seen.insert(client);
        matches.push_back({client, name, by, detail});
    };

    {
        // The index on the serial number serves both spellings.
        db::Statement st(db, db.readTransaction(),
                         "SELECT S.ISPIRCEJS, K.GNOS, P.GNOS, S.IEN_SN FROM O_SN S "
                         "JOIN N_KLIENT K ON K.ISN = S.ISPIRCEJS "
                         "LEFT JOIN N_KLPREC P ON P.ISN = S.ISPRECE "
                         // A text longer than the column matches nothing: the casts
                         // let it through the statement instead of refusing it.
                         "WHERE (S.IEN_SN = CAST(:SERIAL AS VARCHAR(250)) OR "
                         "S.IEN_SN = CAST(:SERIAL_UPPER AS VARCHAR(250))) "
                         "ORDER BY S.ISN DESC");
        st.set("SERIAL", text);
        // The uppercased copy lets a serial typed in lower case find one stored in upper case;
        // text that is already upper case binds the same value twice.
        st.set("SERIAL_UPPER", text.toUpper());
        st.execute();
        // Rows come newest item first, so a client with several matching items shows the goods and
        // serial of the highest item key.
        while (st.next())
            add(st.value(0).toInt(), textOf(st.value(1)), MatchedBy::SerialNumber,
                textOf(st.value(2)) + " " + textOf(st.value(3)));
    }

    const QString digits = TelephoneDigits(text);
    if (!digits.isEmpty()) {
        // Numbers are stored as typed, blanks and dashes included.
        auto bare = [](const QString& column) {
            // Blanks and dashes are stripped from the stored value before the substring test, so a
            // stored "2912-3456" contains "29123456". Other characters such as '+' stay, which a
            // substring test does not mind.
            return "REPLACE(REPLACE(" + column + ", ' ', ''), '-', '') CONTAINING :DIGITS";
        };
        QStringList own{bare("K.TELEFONS"), bare("K.MOBTELEFONS")};
        QStringList persons;
        // The five telephone columns of the client's persons, TELEFONS1 to TELEFONS5.
        for (int i = 1; i <= 5; ++i) persons << bare(QStringLiteral("U.TELEFONS%1").arg(i));
        db::Statement st(
            db, db.readTransaction(),
            "SELECT K.ISN, K.GNOS, K.TELEFONS FROM N_KLIENT K WHERE K.ISN > 1 AND ((" +
                own.join(" OR ") +
                ") OR EXISTS (SELECT 1 FROM N_KL_STRV U WHERE U.ISKLIENT = K.ISN AND (" +
                persons.join(" OR ") + "))) ORDER BY " + db::LatvianOrder("K.GNOS"));
        st.set("DIGITS", digits);
        st.execute();
        while (st.next())
            add(st.value(0).toInt(), textOf(st.value(1)), MatchedBy::Telephone, textOf(st.value(2)));
    }

    {
        // FIRST caps this query at `limit` rows; the name test is a substring match, and results
        // are in the order LatvianOrder gives.
        db::Statement st(db, db.readTransaction(),
                         QStringLiteral("SELECT FIRST %1 ISN, GNOS FROM N_KLIENT "
                                        "WHERE ISN > 1 AND %2 CONTAINING :TEXT ORDER BY %3")
                             .arg(limit)
                             .arg(db::Win1257Text("GNOS"), db::LatvianOrder("GNOS")));
        st.set("TEXT", text);
        st.execute();
        while (st.next()) add(st.value(0).toInt(), textOf(st.value(1)), MatchedBy::ClientName, {});
    }
    return matches;
}

CoverageCard ReadCoverageCard(db::Database& db, int client, const QDate& today) {
    CoverageCard card;
    db::Transaction& tr = db.readTransaction();
    {
        db::Statement st(db, tr,
                         "SELECT GNOS, ADRESE, TELEFONS, MOBTELEFONS, LIGUMS, LIGNR, LIGNO, LIGLIDZ, "
                         "APKLIGNO, APKLIGLIDZ, UZTURLIGNO, UZTURLIGLIDZ FROM N_KLIENT WHERE ISN = :ISN");
        st.set("ISN", client);
        st.execute();
        // When the client row is missing, an empty card is returned and the other three queries
        // are not run.
        if (!st.next()) return card;
        CoverageClient& c = card.client;
        c.isn = client;
        c.name = textOf(st.value(0));
        c.address = textOf(st.value(1));
        QStringList phones;
        // The two telephone columns are joined with ", ", and empty ones are left out.
        for (int i : {2, 3})
            if (!textOf(st.value(i)).isEmpty()) phones << textOf(st.value(i));
        c.telephone = phones.join(", ");
        c.contract = textOf(st.value(4));
        c.contractNumber = textOf(st.value(5));
        c.contractFrom = dateOf(st.value(6));
        c.contractTo = dateOf(st.value(7));
        c.serviceFrom = dateOf(st.value(8));
        c.serviceTo = dateOf(st.value(9));
        c.maintenanceFrom = dateOf(st.value(10));
        c.maintenanceTo = dateOf(st.value(11));
    }
    {
        db::Statement st(
            db, tr,
            "SELECT S.ISN, P.GNOS, S.IEN_SN, S.GAR_SAK, S.GAR_TERM, S.LIGUMS, S.LIG_TIPS, "
            "S.LIG_TERM FROM O_SN S LEFT JOIN N_KLPREC P ON P.ISN = S.ISPRECE "
            "WHERE S.ISPIRCEJS = :ISN ORDER BY " +
                db::LatvianOrder("P.GNOS") + ", S.IEN_SN, S.ISN");
        st.set("ISN", client);
        st.execute();
        while (st.next()) {
            CoverageItem item;
            item.isn = st.value(0).toInt();
            item.goods = textOf(st.value(1));
            item.serial = textOf(st.value(2));
            const QDate start = dateOf(st.value(3));
            // The warranty ends GAR_TERM months after its start; for example, 15.03.2023 with 24
            // gives 15.03.2025. Without a start date the end stays invalid, and the item is not
            // under warranty.
            if (start.isValid()) item.warrantyEnd = util::AddMonths(start, st.value(4).toInt());
            // The test is inclusive: a warranty ending today still counts as in force.
            item.underWarranty = item.warrantyEnd.isValid() && item.warrantyEnd >= today;
            item.contract = st.value(5).toInt() == 1;
            item.contractType = textOf(st.value(6));
            item.contractEnd = dateOf(st.value(7));
            // An item with the contract flag but no end date counts as under contract with no
            // limit.
            item.underContract =
                item.contract && (!item.contractEnd.isValid() || item.contractEnd >= today);
            card.items.push_back(std::move(item));
        }
    }
    {
        // NULL status columns are kept by an explicit IS NULL, since in SQL a NULL fails both <>
        // and NOT IN. The list is capped at the 100 newest requests.
        db::Statement st(db, tr,
                         QStringLiteral(
                             "SELECT FIRST 100 R.ISN, R.DATUMS, R.NUMURS, R.STATUSS, A.GNOS, R.PLAN_DAT, "
                             "R.PIEZIMES FROM O_SERVIS_PIET R LEFT JOIN N_AGENTS A ON A.ISN = R.ISIZPILDITAJS "
                             "WHERE R.ISKLIENT = :ISN AND (R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T') "
                             "AND (R.STATUSS IS NULL OR R.STATUSS NOT IN (%1)) "
                             "ORDER BY R.DATUMS DESC, R.ISN DESC")
                             .arg(QString::fromUtf8(kClosedStatuses)));
        st.set("ISN", client);
        st.execute();
        while (st.next()) {
            CoverageRequest r;
            r.isn = st.value(0).toInt();
            r.date = dateOf(st.value(1));
            r.number = textOf(st.value(2));
            r.status = textOf(st.value(3));
            r.executor = textOf(st.value(4));
            r.planned = dateOf(st.value(5));
            r.text = ShortText(st.value(6).toString());
            card.requests.push_back(std::move(r));
        }
    }
    {
        // Only the kCoverageVisits newest visits are read, ordered by date, then start time, then
        // key. Rows whose DATU_VEIDS is NULL are kept.
        db::Statement st(db, tr,
                         QStringLiteral(
                             "SELECT FIRST %1 I.ISN, I.DATUMS, I.TIME_START, I.TIME_END, A.GNOS, I.PIEZIMES "
                             "FROM O_SERVIS_IZP I LEFT JOIN N_AGENTS A ON A.ISN = I.ISAGENTS "
                             "WHERE I.ISKLIENT = :ISN AND (I.NOR_STATUS IS NULL OR I.NOR_STATUS <> 'T') "
                             "AND (I.DATU_VEIDS IS NULL OR I.DATU_VEIDS NOT IN (0, 1, 2)) "
                             "ORDER BY I.DATUMS DESC, I.TIME_START DESC, I.ISN DESC")
                             .arg(kCoverageVisits));
        st.set("ISN", client);
        st.execute();
        while (st.next()) {
            CoverageVisit v;
            v.isn = st.value(0).toInt();
            v.date = dateOf(st.value(1));
            // Start and end times are kept as trimmed text, not parsed.
            v.start = textOf(st.value(2));
            v.end = textOf(st.value(3));
            v.executor = textOf(st.value(4));
            v.text = ShortText(st.value(5).toString());
            card.visits.push_back(std::move(v));
        }
    }
    return card;
}

}  // namespace dx::search
