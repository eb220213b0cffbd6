/*
 * Finds service and sales requests and execution sheets by a typed text, reading each kind in
 * date-bounded steps so that a rare text does not scan a whole large table at once. RunSearch
 * first looks up a typed number with no date bound, then runs one step for each chosen kind.
 * SearchOlder runs further steps for the kinds whose page is not yet full. Each step asks stepEnd
 * where its window ends, runs SearchSql over that window and records in KindProgress how far down
 * it read. settle then sorts the hits gathered so far, drops duplicates and trims each kind to a
 * page.
 */
#include "search/logic/Search.h"

#include <QRegularExpression>
#include <algorithm>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "util/Text.h"

namespace dx::search {

QString KindCode(RecordKind kind) {
    switch (kind) {
        case RecordKind::ServiceRequest: return QStringLiteral("SP");
        case RecordKind::ServiceSheet: return QStringLiteral("SI");
        case RecordKind::SalesRequest: return QStringLiteral("RP");
        case RecordKind::SalesSheet: return QStringLiteral("RI");
    }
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

// A digit-only text is searched both as text and as a number. For example, " 0042 " gives the text
// "0042" and the number "0042" padded on the left to 15 characters. Sixteen digits, or any other
// character, leave number empty, so only the text is searched.
SearchQuery ParseSearchText(const QString& typed) {
    SearchQuery q;
    q.text = typed.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (digits.match(q.text).hasMatch()) q.number = util::PadLeft15(q.text);
    return q;
}

namespace {

// The columns each kind shows and searches. Every statement reads the same
// eight columns: key, date, number, client, address, person, description.
struct KindSql {
    const char* table;
    const char* select;
    const char* from;
    const char* texts;     // searched with CONTAINING :TEXT
    const char* notes;     // text blobs, searched the same way
    const char* number;    // compared with the number
    const char* notRejected;
    const char* order;
};

// In each entry, select gives key, date, number, client, address, person and description in the
// positions readHit reads. The field table is the bare table stepEnd counts. The service sheet
// matches its number padded or as typed, and it alone also drops records whose DATU_VEIDS is 0, 1
// or 2. The sales sheet takes the address from the client, not from the record.
KindSql sqlOf(RecordKind kind) {
    switch (kind) {
        case RecordKind::ServiceRequest:
            return {"O_SERVIS_PIET", "R.ISN, R.DATUMS, R.NUMURS, K.GNOS, R.ADRESE, R.PERSONA, R.PIEZIMES",
                    "O_SERVIS_PIET R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT",
                    "K.GNOS|R.ADRESE|R.PERSONA|R.TELEFONS|R.PIEZIME", "R.PIEZIMES",
                    "R.NUMURS = :NUMBER",
                    "(R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T')",
                    "R.DATUMS DESC, R.ISN DESC"};
        case RecordKind::ServiceSheet:
            return {"O_SERVIS_IZP",
                    "R.ISN, R.DATUMS, R.PASUT_NR, K.GNOS, R.ADRESE, R.PERSONA, R.PIEZIMES",
                    "O_SERVIS_IZP R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT",
                    "K.GNOS|R.ADRESE|R.PERSONA|R.TELEFONS",
                    "R.PIEZIMES|R.NEATB_JAUT",
                    "R.PASUT_NR IN (:NUMBER, CAST(:TEXT AS VARCHAR(250)))",
                    "(R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T') "
                    "AND (R.DATU_VEIDS IS NULL OR R.DATU_VEIDS NOT IN (0, 1, 2))",
                    "R.DATUMS DESC, R.ISN DESC"};
        case RecordKind::SalesRequest:
            return {"O_REALIZ_PIET", "R.ISN, R.DATUMS, R.NUMURS, K.GNOS, R.ADRESE, R.PERSONA, R.PIEZIMES",
                    "O_REALIZ_PIET R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT",
                    "K.GNOS|R.ADRESE|R.PERSONA|R.TELEFONS|R.DETPROGNOZE", "R.PIEZIMES",
                    "R.NUMURS = :NUMBER",
                    "(R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T')",
                    "R.DATUMS DESC, R.ISN DESC"};
        case RecordKind::SalesSheet:
            return {"O_REALIZ_IZP", "R.ISN, R.DATUMS, R.NUMURS, K.GNOS, K.ADRESE, R.KONT_PERSONA, R.PIEZIMES",
                    "O_REALIZ_IZP R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT",
                    "K.GNOS|K.ADRESE|R.KONT_PERSONA|R.KONT_TALR|R.NEXT_ACTION", "R.PIEZIMES",
                    "R.NUMURS = :NUMBER",
                    "(R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T')",
                    "R.DATUMS DESC, R.ISN DESC"};
    }
    return {};
}

}  // namespace

// The OR-ed text conditions sit in parentheses so that they do not bind with the rejection and
// date conditions. A record without a date passes only when there is no lower bound. With no
// window there is no date filter. With only DATE_BEFORE, such records are added explicitly. A
// DATE_FROM comparison fails on null. So the last step of a kind is the one that reads the undated
// records.
QString SearchSql(RecordKind kind, int limit, bool withFrom, bool withBefore) {
    const KindSql k = sqlOf(kind);
    QStringList conditions;
    // As windows-1257 text: in a database without a character set
    // CONTAINING would fold only the ASCII letters.
    for (const QString& column : QString::fromLatin1(k.notes).split('|'))
        conditions << db::Win1257TextBlob(column) + " CONTAINING :TEXT";
    for (const QString& column : QString::fromLatin1(k.texts).split('|'))
        conditions << db::Win1257Text(column) + " CONTAINING :TEXT";
    QString window;
    if (withFrom) window += " AND R.DATUMS >= :DATE_FROM";
    if (withBefore)
        window += withFrom ? " AND R.DATUMS < :DATE_BEFORE"
                           : " AND (R.DATUMS < :DATE_BEFORE OR R.DATUMS IS NULL)";
    return QStringLiteral("SELECT FIRST %1 ").arg(limit) + k.select + " FROM " + k.from +
           " WHERE " + k.notRejected + window + " AND (" + conditions.join(" OR ") +
           ") ORDER BY " + k.order;
}

// With no date window, a number is found whatever the record's age.
QString NumberSql(RecordKind kind, int limit) {
    const KindSql k = sqlOf(kind);
    return QStringLiteral("SELECT FIRST %1 ").arg(limit) + k.select + " FROM " + k.from +
           " WHERE " + k.notRejected + " AND " + k.number + " ORDER BY " + k.order;
}

// The text is cut at the first CR or LF, then to width-3 characters plus "...". For example, with
// width 80 a 100-character line keeps 77 characters, trimmed, before the "...". A short first line
// of a longer text still gets "...".
QString ShortText(const QString& text, int width) {
    QString line = text.trimmed();
    const qsizetype eol = line.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    bool cut = false;
    if (eol >= 0) {
        line = line.left(eol).trimmed();
        cut = true;
    }
    if (line.size() > width) {
        line = line.left(width - 3).trimmed();
        cut = true;
    }
    return cut ? line + "..." : line;
}

bool SearchResults::anyMore() const {
    return std::any_of(std::begin(progress), std::end(progress),
                       [](const KindProgress& p) { return p.pageFull; });
}

bool SearchResults::canGoOlder() const {
    return std::any_of(std::begin(progress), std::end(progress), [](const KindProgress& p) {
        return p.searched && !p.pageFull && !p.searchedAll;
    });
}

// Takes the newest searchedFrom among the kinds that can go older, because only from that date on
// has every such kind been read. If one kind reached an older date D1 and another a newer D2, the
// result is D2.
QDate SearchResults::searchedFrom() const {
    QDate from;
    for (const KindProgress& p : progress)
        if (p.searched && !p.pageFull && !p.searchedAll && p.searchedFrom.isValid() &&
            (!from.isValid() || p.searchedFrom.date() > from))
            from = p.searchedFrom.date();
    return from;
}

namespace {

// Column positions follow KindSql::select. A plain date becomes midnight so that it sorts together
// with timestamps.
SearchHit readHit(db::Statement& st, RecordKind kind) {
    SearchHit hit;
    hit.kind = kind;
    hit.isn = st.value(0).toInt();
    const QVariant day = st.value(1);
    hit.sortDate = day.typeId() == QMetaType::QDateTime ? day.toDateTime() : QDateTime(day.toDate(), {});
    hit.date = hit.sortDate.date();
    hit.number = st.value(2).toString().trimmed();
    hit.client = st.value(3).toString().trimmed();
    hit.address = st.value(4).toString().trimmed();
    hit.person = st.value(5).toString().trimmed();
    hit.text = ShortText(st.value(6).toString());
    return hit;
}

// The date of the record `rows` places below `before` (or below the newest)
// in date order: where a step that reads `rows` records ends. Invalid when
// fewer are left.
QDateTime stepEnd(db::Database& db, RecordKind kind, const QDateTime& before, int rows) {
    // Counts every dated record of the table, with no rejection or text condition, so that each
    // step spans a fixed number of rows whatever matches. FIRST 1 SKIP rows gives the (rows+1)-th
    // newest date. With rows 5000 and 12000 dated records, the first step ends at the 5001st
    // newest date and also reads every record on that date. With 3000 dated records no row comes
    // back, so the step has no lower bound.
    const KindSql k = sqlOf(kind);
    db::Statement st(db, db.readTransaction(),
                     QStringLiteral("SELECT FIRST 1 SKIP %1 R.DATUMS FROM %2 R WHERE R.DATUMS IS NOT NULL")
                             .arg(rows)
                             .arg(QString::fromLatin1(k.table)) +
                         (before.isValid() ? " AND R.DATUMS < :DATE_BEFORE" : "") +
                         " ORDER BY R.DATUMS DESC");
    if (before.isValid()) st.set("DATE_BEFORE", before);
    st.execute();
    QDateTime end;
    if (st.next()) {
        const QVariant v = st.value(0);
        end = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime(v.toDate(), {});
    }
    st.close();
    return end;
}

// One step of one kind: the text in the records from the step's end up to
// where the last step ended.
void searchStep(db::Database& db, const SearchQuery& query, RecordKind kind, SearchResults& results,
                int pageSize, int stepRows) {
    // The window runs from stepEnd's date up to, but not including, where the previous step ended,
    // so a record on a boundary date is read in exactly one step.
    KindProgress& p = results.progress[int(kind)];
    const QDateTime before = p.searchedFrom;
    const QDateTime from = stepEnd(db, kind, before, stepRows);
    // Asking for pageSize+1 rows lets settle see that a kind has more than a page.
    db::Statement st(db, db.readTransaction(),
                     SearchSql(kind, pageSize + 1, from.isValid(), before.isValid()));
    st.set("TEXT", query.text);
    if (from.isValid()) st.set("DATE_FROM", from);
    if (before.isValid()) st.set("DATE_BEFORE", before);
    st.execute();
    while (st.next()) results.hits.push_back(readHit(st, kind));
    st.close();
    p.searched = true;
    p.searchedFrom = from;
    // An invalid end means this step had no lower bound and reached the oldest and the undated
    // records.
    p.searchedAll = !from.isValid();
}

// Hits by kind, newest first; each record once; at most a page of a kind
// (a kind with more says so).
void settle(SearchResults& results, int pageSize) {
    // Equal kind, date and key put copies of one record side by side, so the loop drops each hit
    // that equals the one before it. Such copies come from the number lookup and a text step
    // finding the same record.
    std::stable_sort(results.hits.begin(), results.hits.end(), [](const SearchHit& a, const SearchHit& b) {
        if (a.kind != b.kind) return int(a.kind) < int(b.kind);
        if (a.sortDate != b.sortDate) return a.sortDate > b.sortDate;
        return a.isn > b.isn;
    });
    std::vector<SearchHit> kept;
    int ofKind = 0;
    for (size_t i = 0; i < results.hits.size(); ++i) {
        const SearchHit& h = results.hits[i];
        if (i > 0 && results.hits[i - 1].kind == h.kind && results.hits[i - 1].isn == h.isn) continue;
        if (kept.empty() || kept.back().kind != h.kind) ofKind = 0;
        // The count covers the hits of earlier steps too. For example, 30 from the first step and
        // 25 from the next give 55: the newest 50 are kept and pageFull is set.
        if (++ofKind > pageSize) {
            results.progress[int(h.kind)].pageFull = true;
            continue;
        }
        kept.push_back(h);
    }
    results.hits = std::move(kept);
}

}  // namespace

SearchResults RunSearch(db::Database& db, const SearchQuery& query,
                        const std::vector<RecordKind>& kinds, int pageSize, int stepRows) {
    SearchResults results;
    if (query.empty()) return results;
    // A kind not in kinds is skipped and stays unsearched, so SearchOlder skips it too.
    for (RecordKind kind : kRecordKinds) {
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
        if (query.number) {
            // The index on the number finds it whatever its age.
            db::Statement st(db, db.readTransaction(), NumberSql(kind, pageSize + 1));
            st.set("NUMBER", *query.number);
            // Only the service sheet's number condition names :TEXT.
            if (st.hasParam("TEXT")) st.set("TEXT", query.text);
            st.execute();
            while (st.next()) results.hits.push_back(readHit(st, kind));
            st.close();
        }
        searchStep(db, query, kind, results, pageSize, stepRows);
    }
    settle(results, pageSize);
    return results;
}

void SearchOlder(db::Database& db, const SearchQuery& query, SearchResults& results, int pageSize,
                 int stepRows) {
    if (query.empty()) return;
    // Earlier hits stay in results and settle trims again, so a kind's page fills across steps.
    for (RecordKind kind : kRecordKinds) {
        const KindProgress& p = results.progress[int(kind)];
        if (p.searched && !p.pageFull && !p.searchedAll)
            searchStep(db, query, kind, results, pageSize, stepRows);
    }
    settle(results, pageSize);
}

}  // namespace dx::search
