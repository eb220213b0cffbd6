/*
 * Searches the four record kinds for typed text or a number, with one bounded query per kind.
 * ParseSearchText turns the typed text into a query and keeps a padded number when the text is all
 * digits. RunSearch builds each wanted kind's SQL through SearchSql from the per-kind column set
 * in sqlOf. It reads at most a page of hits per kind and flags kinds that had more. KindCode and
 * KindName give each kind's short code and display name.
 */
#include "search/logic/Search.h"

#include <QRegularExpression>
#include <algorithm>

#include "db/Database.h"
#include "db/Statement.h"
#include "util/Text.h"

namespace dx::search {

QString KindCode(RecordKind kind) {
    switch (kind) {
        case RecordKind::ServiceRequest: return QStringLiteral("SP");
        case RecordKind::ServiceSheet: return QStringLiteral("SI");
        case RecordKind::SalesRequest: return QStringLiteral("RP");
        case RecordKind::SalesSheet: return QStringLiteral("RI");
    }
    // A value outside the enum's cases gives an empty string.
    return {};
}

QString KindName(RecordKind kind) {
    switch (kind) {
        case RecordKind::ServiceRequest: return QStringLiteral("Servisa pieteikums");
        case RecordKind::ServiceSheet: return QStringLiteral("Servisa izpildes lapa");
        case RecordKind::SalesRequest: return QStringLiteral("Realizācijas pieteikums");
        case RecordKind::SalesSheet: return QStringLiteral("Realizācijas izpildes lapa");
    }
    return {};
}

SearchQuery ParseSearchText(const QString& typed) {
    SearchQuery q;
    q.text = typed.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    // Only 1 to 15 digits after trimming count as a number. For example, "  0042 " gives the text
    // "0042" plus a number in util::PadLeft15's form. "42a" or 16 digits leave the number empty,
    // so the search is by text only.
    if (digits.match(q.text).hasMatch()) q.number = util::PadLeft15(q.text);
    return q;
}

namespace {

// The columns each kind shows and searches. Every statement reads the same
// eight columns: key, date, number, client, address, person, description.
struct KindSql {
    const char* select;
    const char* from;
    const char* texts;     // searched with CONTAINING :TEXT
    const char* number;    // compared with the number
    const char* notRejected;
    const char* order;
};

KindSql sqlOf(RecordKind kind) {
    switch (kind) {
        case RecordKind::ServiceRequest:
            return {"R.ISN, R.DATUMS, R.NUMURS, K.GNOS, R.ADRESE, R.PERSONA, R.PIEZIMES",
                    "O_SERVIS_PIET R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT",
                    "R.PIEZIMES|K.GNOS|R.ADRESE|R.PERSONA|R.TELEFONS|R.PIEZIME",
                    "R.NUMURS = :NUMBER",
                    "(R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T')",
                    "R.DATUMS DESC, R.ISN DESC"};
        case RecordKind::ServiceSheet:
            return {"R.ISN, R.DATUMS, R.PASUT_NR, K.GNOS, R.ADRESE, R.PERSONA, R.PIEZIMES",
                    "O_SERVIS_IZP R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT",
                    "R.PIEZIMES|K.GNOS|R.ADRESE|R.PERSONA|R.TELEFONS|R.NEATB_JAUT",
                    "R.PASUT_NR IN (:NUMBER, :TEXT)",
                    "(R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T') "
                    "AND (R.DATU_VEIDS IS NULL OR R.DATU_VEIDS NOT IN (0, 1, 2))",
                    "R.DATUMS DESC, R.ISN DESC"};
        case RecordKind::SalesRequest:
            return {"R.ISN, R.DATUMS, R.NUMURS, K.GNOS, R.ADRESE, R.PERSONA, R.PIEZIMES",
                    "O_REALIZ_PIET R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT",
                    "R.PIEZIMES|K.GNOS|R.ADRESE|R.PERSONA|R.TELEFONS|R.DETPROGNOZE",
                    "R.NUMURS = :NUMBER",
                    "(R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T')",
                    "R.DATUMS DESC, R.ISN DESC"};
        case RecordKind::SalesSheet:
            // Sales sheets take the address from the client record and the contact person from
            // their own fields.
            return {"R.ISN, R.DATUMS, R.NUMURS, K.GNOS, K.ADRESE, R.KONT_PERSONA, R.PIEZIMES",
                    "O_REALIZ_IZP R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT",
                    "R.PIEZIMES|K.GNOS|K.ADRESE|R.KONT_PERSONA|R.KONT_TALR|R.NEXT_ACTION",
                    "R.NUMURS = :NUMBER",
                    "(R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T')",
                    "R.DATUMS DESC, R.ISN DESC"};
    }
    return {};
}

QDate dateOf(const QVariant& v) {
    // DATUMS may arrive as a timestamp; only its date is kept.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

}  // namespace

QString SearchSql(RecordKind kind, bool withNumber, int limit) {
    const KindSql k = sqlOf(kind);
    QStringList conditions;
    // Each searched column gets its own CONTAINING condition. For a service request that gives six
    // conditions, plus "R.NUMURS = :NUMBER" when withNumber holds, all joined with OR. The
    // rejected-record filter is ANDed outside the parentheses, so it applies to every alternative.
    for (const QString& column : QString::fromLatin1(k.texts).split('|'))
        conditions << column + " CONTAINING :TEXT";
    if (withNumber) conditions << QString::fromLatin1(k.number);
    // FIRST caps the number of rows the server returns.
    return QStringLiteral("SELECT FIRST %1 ").arg(limit) + k.select + " FROM " + k.from +
           " WHERE " + k.notRejected + " AND (" + conditions.join(" OR ") + ") ORDER BY " +
           k.order;
}

QString ShortText(const QString& text, int width) {
    QString line = text.trimmed();
    // Only the first line is kept, and "..." shows that the rest was dropped.
    const qsizetype eol = line.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    bool cut = false;
    if (eol >= 0) {
        line = line.left(eol).trimmed();
        cut = true;
    }
    // Example: with width 40, a 50-character line keeps its first 37 characters, trimmed, plus
    // "...", so at most 40.
    if (line.size() > width) {
        line = line.left(width - 3).trimmed();
        cut = true;
    }
    return cut ? line + "..." : line;
}

SearchResults RunSearch(db::Database& db, const SearchQuery& query,
                        const std::vector<RecordKind>& kinds, int pageSize) {
    SearchResults results;
    // An empty query gives no hits and no more-flags.
    if (query.empty()) return results;
    // Kinds run in kRecordKinds order rather than the order of kinds, so hits come grouped in that
    // order. Kinds not listed are skipped.
    for (RecordKind kind : kRecordKinds) {
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
        // One row more than a page tells whether older ones were left out.
        db::Statement st(db, db.readTransaction(),
                         SearchSql(kind, query.number.has_value(), pageSize + 1));
        st.set("TEXT", query.text);
        // NUMBER is bound only when the SQL was built with the number condition.
        if (query.number) st.set("NUMBER", *query.number);
        st.execute();
        int read = 0;
        while (st.next()) {
            // The row after a full page is not added; it only sets the kind's more flag.
            if (++read > pageSize) {
                results.more[int(kind)] = true;
                break;
            }
            SearchHit hit;
            hit.kind = kind;
            hit.isn = st.value(0).toInt();
            hit.date = dateOf(st.value(1));
            hit.number = st.value(2).toString().trimmed();
            hit.client = st.value(3).toString().trimmed();
            hit.address = st.value(4).toString().trimmed();
            hit.person = st.value(5).toString().trimmed();
            hit.text = ShortText(st.value(6).toString());
            results.hits.push_back(std::move(hit));
        }
        // Closes each kind's statement before the next kind's statement is made.
        st.close();
    }
    return results;
}

}  // namespace dx::search
