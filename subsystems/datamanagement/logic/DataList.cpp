/*
 * Builds the statement behind the data management list and the values computed for its rows.
 * kKinds describes each of six record kinds as a SELECT with the same twelve columns, plus the
 * columns its filters and sorts use; DataListSql keeps the ticked kinds, adds the filter
 * conditions and joins them with UNION ALL. With a sort chosen, KindFirstRows lets each kind give
 * only its first rows in that order, and an outer FIRST and ORDER BY merges them. MissingNameKeys
 * supplies the key gaps of a names table, so rows without a name are still listed. The rest stores
 * the filter, toggles the sort and fills LAIKS and DOK_NOS.
 */
#include "datamanagement/logic/DataList.h"

#include <QDateTime>
#include <QRegularExpression>
#include <limits>
#include <map>

#include "datamanagement/logic/RecordKinds.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "util/Dates.h"
#include "util/Times.h"

namespace dx::datamanagement {
namespace {

// The parts of one kind's SELECT. Columns, in the list's order: ISN, NUMURS,
// DATUMS, KLIENTS, TERMINS, FLAG, PIETEICEJS, IZPILDITAJS, NOS, T_NO, T_LIDZ,
// T_SANEM.
struct KindSql {
    const char* flag;
    // The SELECT up to and including FROM its table, with no WHERE.
    const char* head;
    // A condition every row of the kind must meet, placed first after WHERE.
    const char* base;
    const char* periodColumn;
    const char* dueColumn;
    const char* done;     // "Izpildītie", or nullptr
    const char* notDone;  // "Neizpildītie", or nullptr
    const char* clientColumn;
    const char* executorColumn;   // or nullptr
    const char* requesterColumn;  // or nullptr
    const char* numberColumn;     // NUMURS's column, or nullptr (none: NULL)
    // For SI this is 1, the client its base leaves out; when sorting by client, KindFirstRows
    // leaves that client's name out of the walk too.
    int hiddenClient = 0;         // the client whose rows the base leaves out, or 0
};

// Scalar subqueries that give a name column for the row's key; NULL when the key has no name row.
#define DX_CLIENT(T) "(SELECT GNOS FROM N_KLIENT WHERE " T ".ISKLIENT = N_KLIENT.ISN) KLIENTS"
#define DX_AGENT(T, C, A) "(SELECT GNOS FROM N_AGENTS WHERE " T "." C " = N_AGENTS.ISN) " A
#define DX_NOTES "CAST(SUBSTRING(PIEZIMES FROM 1 FOR 100) AS VARCHAR(100)) NOS"
#define DX_NOT_REJECTED "(NOR_STATUS <> 'T' OR NOR_STATUS IS NULL)"

// The columns of each head line up by position, since the kinds are joined with UNION ALL and
// kListColumns reads them by name. A kind without done or notDone is not narrowed by the state
// filter; one without an executor or requester column ignores that filter.
const KindSql kKinds[] = {
    {"PR",
     "SELECT ISN, CAST(NULL AS VARCHAR(15)) NUMURS, DATUMS, " DX_CLIENT("O_PROJEKTI")
     ", DATUMS TERMINS, CAST('PR' AS VARCHAR(3)) FLAG, CAST(NULL AS VARCHAR(60)) PIETEICEJS,"
     " CAST(NULL AS VARCHAR(60)) IZPILDITAJS, CAST(NOSAUKUMS AS VARCHAR(100)) NOS,"
     " CAST(LAIKS AS VARCHAR(30)) T_NO, CAST(NULL AS VARCHAR(30)) T_LIDZ,"
     " CAST(NULL AS TIMESTAMP) T_SANEM FROM O_PROJEKTI",
     "(STATUSS <> 'Noraidīts' OR STATUSS IS NULL)", "DATUMS", "DATUMS", "STATUSS = 'Pabeigts'",
     "STATUSS = 'Nav pabeigts'", "ISKLIENT", nullptr, nullptr, nullptr},
    {"DR",
     "SELECT ISN, CAST(INTER_NR AS VARCHAR(15)) NUMURS, DOK_DATUMS DATUMS, " DX_CLIENT(
         "O_DOKREG_HEAD") ", DOK_DATUMS TERMINS, CAST('DR' AS VARCHAR(3)) FLAG, " DX_AGENT(
         "O_DOKREG_HEAD", "ISAGENTS", "PIETEICEJS") ", " DX_AGENT("O_DOKREG_HEAD",
                                                                  "ISIZPILDITAJS",
                                                                  "IZPILDITAJS")
     ", CAST(DOK_TIPS AS VARCHAR(100)) NOS, CAST(NULL AS VARCHAR(30)) T_NO,"
     " CAST(NULL AS VARCHAR(30)) T_LIDZ, DAT_SANEM T_SANEM FROM O_DOKREG_HEAD",
     DX_NOT_REJECTED, "DOK_DATUMS", "DOK_DATUMS", nullptr, nullptr, "ISKLIENT", "ISIZPILDITAJS",
     "ISAGENTS", "INTER_NR"},
    {"SP",
     "SELECT ISN, CAST(NUMURS AS VARCHAR(15)) NUMURS, DATUMS, " DX_CLIENT("O_SERVIS_PIET")
     ", PLAN_DAT TERMINS, CAST('SP' AS VARCHAR(3)) FLAG, " DX_AGENT(
         "O_SERVIS_PIET", "ISPIETEICEJS", "PIETEICEJS") ", " DX_AGENT("O_SERVIS_PIET",
                                                                      "ISIZPILDITAJS",
                                                                      "IZPILDITAJS")
     ", " DX_NOTES ", CAST(PLAN_LAIKS AS VARCHAR(30)) T_NO, CAST(NULL AS VARCHAR(30)) T_LIDZ,"
     " CAST(NULL AS TIMESTAMP) T_SANEM FROM O_SERVIS_PIET",
     DX_NOT_REJECTED, "DATUMS", "PLAN_DAT", "STATUSS = 'Ir izpildīts.'",
     "(STATUSS <> 'Ir izpildīts.' OR STATUSS IS NULL)", "ISKLIENT", "ISIZPILDITAJS",
     "ISPIETEICEJS", "NUMURS"},
    {"SI",
     "SELECT ISN, CAST(NULL AS VARCHAR(15)) NUMURS, DATUMS, " DX_CLIENT("O_SERVIS_IZP")
     ", DATUMS TERMINS, CAST('SI' AS VARCHAR(3)) FLAG, CAST(NULL AS VARCHAR(60)) PIETEICEJS, "
     DX_AGENT("O_SERVIS_IZP", "ISAGENTS", "IZPILDITAJS") ", " DX_NOTES
     ", CAST(TIME_START AS VARCHAR(30)) T_NO, CAST(TIME_END AS VARCHAR(30)) T_LIDZ,"
     " CAST(NULL AS TIMESTAMP) T_SANEM FROM O_SERVIS_IZP",
     DX_NOT_REJECTED " AND ISKLIENT <> 1", "DATUMS", "DATUMS", nullptr, nullptr, "ISKLIENT",
     "ISAGENTS", nullptr, nullptr, 1},
    {"RP",
     "SELECT ISN, CAST(NUMURS AS VARCHAR(15)) NUMURS, DATUMS, " DX_CLIENT("O_REALIZ_PIET")
     ", PLAN_DAT TERMINS, CAST('RP' AS VARCHAR(3)) FLAG, " DX_AGENT(
         "O_REALIZ_PIET", "ISPIETEICEJS", "PIETEICEJS") ", " DX_AGENT("O_REALIZ_PIET",
                                                                      "ISIZPILDITAJS",
                                                                      "IZPILDITAJS")
     ", " DX_NOTES ", CAST(PLAN_LAIKS AS VARCHAR(30)) T_NO, CAST(NULL AS VARCHAR(30)) T_LIDZ,"
     " CAST(NULL AS TIMESTAMP) T_SANEM FROM O_REALIZ_PIET",
     DX_NOT_REJECTED, "DATUMS", "PLAN_DAT", "STATUSS = 'Ir izpildīts.'",
     "(STATUSS <> 'Ir izpildīts.' OR STATUSS IS NULL)", "ISKLIENT", "ISIZPILDITAJS",
     "ISPIETEICEJS", "NUMURS"},
    {"RI",
     "SELECT ISN, CAST(NUMURS AS VARCHAR(15)) NUMURS, DATUMS, " DX_CLIENT("O_REALIZ_IZP")
     ", DATUMS TERMINS, CAST('RI' AS VARCHAR(3)) FLAG, CAST(NULL AS VARCHAR(60)) PIETEICEJS, "
     DX_AGENT("O_REALIZ_IZP", "ISIZPILDITAJS", "IZPILDITAJS") ", " DX_NOTES
     ", CAST(LAIKS_NO AS VARCHAR(30)) T_NO, CAST(LAIKS_LIDZ AS VARCHAR(30)) T_LIDZ,"
     " CAST(NULL AS TIMESTAMP) T_SANEM FROM O_REALIZ_IZP",
     DX_NOT_REJECTED, "DATUMS", "DATUMS", "STATUSS = 'Ir izpildīts.'",
     "(STATUSS <> 'Ir izpildīts.' OR STATUSS IS NULL)", "ISKLIENT", "ISIZPILDITAJS", nullptr,
     "NUMURS"},
};

#undef DX_CLIENT
#undef DX_AGENT
#undef DX_NOTES
#undef DX_NOT_REJECTED

// The sorting columns by their position in the statement.
const QStringList kSortFields = {"",        "ISN",        "NUMURS",     "DATUMS", "KLIENTS",
                                 "TERMINS", "FLAG",       "PIETEICEJS", "IZPILDITAJS"};

// The position of a sortable column in the statement, case-insensitively; ISN and anything not
// listed give -1, and, for example, datums gives 3.
int SortPosition(const QString& field) {
    const int at = kSortFields.indexOf(field.toUpper());
    return at >= 2 ? at : -1;
}

// A half-open range from the first parameter up to, not including, the second, so DataListSql
// passes the day after the last date.
QString Range(const char* column, const char* from, const char* after) {
    const QString c = QString::fromLatin1(column);
    return " AND " + c + " >= :" + QString::fromLatin1(from) + " AND " + c + " < :" +
           QString::fromLatin1(after);
}

// The key is written into the text as a number, not as a parameter.
QString Key(const char* column, int key) {
    return " AND " + QString::fromLatin1(column) + " = " + QString::number(key);
}

// The column of kind `k` that holds the list's `field` (for a name, the
// key of the name's row): nullptr when the field is the same for every row
// of the kind (a number or person the kind has not, the flag).
std::optional<const char*> KindSortColumn(const KindSql& k, const QString& field) {
    // nullopt only for fields outside the sortable ones, such as ISN or the empty field.
    if (field == "NUMURS") return k.numberColumn;
    if (field == "DATUMS") return k.periodColumn;
    if (field == "TERMINS") return k.dueColumn;
    if (field == "FLAG") return nullptr;
    if (field == "KLIENTS") return k.clientColumn;
    if (field == "PIETEICEJS") return k.requesterColumn;
    if (field == "IZPILDITAJS") return k.executorColumn;
    return std::nullopt;
}

// The table of the names a name field shows, or nullptr for other fields.
const char* NameTable(const QString& field) {
    if (field == "KLIENTS") return "N_KLIENT";
    if (field == "PIETEICEJS" || field == "IZPILDITAJS") return "N_AGENTS";
    return nullptr;
}

const QString kListColumns = QStringLiteral(
    "X.ISN, X.NUMURS, X.DATUMS, X.KLIENTS, X.TERMINS, X.FLAG, X.PIETEICEJS, X.IZPILDITAJS,"
    " X.NOS, X.T_NO, X.T_LIDZ, X.T_SANEM");

// The first rows of kind `k` (its SELECT `sql`) in the order of `field`,
// as many as `bound` says, in derived tables each walked along an index.
QStringList KindFirstRows(const KindSql& k, QString sql, const QString& field,
                          const QString& descending, const QString& bound,
                          const KeyRanges& missingNames) {
    // Every field RestoreSort can give, NUMURS to IZPILDITAJS, has an entry, so the optional
    // always has a value here.
    const char* column = *KindSortColumn(k, field);
    const QString flag = QString::fromLatin1(k.flag);
    const QString table = QString::fromLatin1(KindOf(k.flag)->table);
    const char* names = NameTable(field);
    if (!column || !names) {
        // A column of the kind's table; one the same in every row of the
        // kind: its rows in the order of their keys, so that a larger bound
        // gives them again.
        sql.insert(QStringLiteral("SELECT ").size(), bound);
        // The inserted bound turns the kind's own SELECT into SELECT FIRST (:param) ISN, ..., and
        // the derived table is named after the flag so each kind's alias differs.
        return {"SELECT * FROM (" + sql + " ORDER BY " + table + "." +
                (column ? QString::fromLatin1(column) + descending : QStringLiteral("ISN")) +
                ") K" + flag};
    }
    // A name: the rows through the names in their order, which an index of
    // the names gives; apart, the rows without a name to follow (no key, or
    // the key of a row no longer there), NULL in the list.
    const QString link = QString::fromLatin1(column);
    // Built from the statement before DV_SAITE is inserted; it keeps the rows whose link is NULL
    // or falls in a gap of the names' keys.
    QString unnamed = sql + " AND (" + link + " IS NULL";
    // For example names with keys 1, 2 and 5 give the gaps up to 0, 3 to 4 and 6 upward, so the
    // condition becomes link IS NULL OR link <= 0 OR link BETWEEN 3 AND 4 OR link >= 6; an empty
    // names table gives OR 1 = 1.
    for (const auto& [from, to] : missingNames) {
        if (from == std::numeric_limits<int>::min() && to == std::numeric_limits<int>::max())
            unnamed += " OR 1 = 1";
        else if (from == std::numeric_limits<int>::min())
            unnamed += " OR " + link + " <= " + QString::number(to);
        else if (to == std::numeric_limits<int>::max())
            unnamed += " OR " + link + " >= " + QString::number(from);
        else
            unnamed += QString(" OR %1 BETWEEN %2 AND %3").arg(link).arg(from).arg(to);
    }
    unnamed += ")";
    // The link column joins the kind's select list as DV_SAITE just before its main FROM, which
    // lastIndexOf finds after the FROMs of the name subqueries.
    sql.insert(sql.lastIndexOf(" FROM " + table), ", " + link + " DV_SAITE");
    // Leaves the hidden client's name out of the walk over the names, matching the rows base
    // already drops.
    const QString hidden = k.hiddenClient && field == "KLIENTS"
                               ? " AND DV_N.ISN <> " + QString::number(k.hiddenClient)
                               : QString();
    const QString first = "SELECT * FROM (SELECT " + bound + kListColumns + " FROM ";
    // The named part walks DV_N in Latvian name order and keeps only names that have a row of this
    // kind; the unnamed part lists the rest, each part bounded by the same FIRST.
    return {first + QString::fromLatin1(names) + " DV_N LEFT JOIN (" + sql +
                ") X ON X.DV_SAITE = DV_N.ISN WHERE X.ISN IS NOT NULL" + hidden + " ORDER BY " +
                db::LatvianOrder("DV_N.GNOS") + descending + ") N" + flag,
            first + "(" + unnamed + ") X) U" + flag};
}

}  // namespace

// An unknown flag counts as not ticked, and Tick ignores it.
bool DataFilter::Ticked(const QString& flag) const {
    if (flag == "DR") return documents;
    if (flag == "SP") return serviceRequests;
    if (flag == "SI") return serviceSheets;
    if (flag == "RP") return salesRequests;
    if (flag == "RI") return salesSheets;
    if (flag == "PR") return projects;
    return false;
}

void DataFilter::Tick(const QString& flag, bool on) {
    if (flag == "DR") documents = on;
    if (flag == "SP") serviceRequests = on;
    if (flag == "SI") serviceSheets = on;
    if (flag == "RP") salesRequests = on;
    if (flag == "RI") salesSheets = on;
    if (flag == "PR") projects = on;
}

// Both ranges cover the calendar month that contains today; the other members keep DataFilter's
// own initial values.
DataFilter DefaultDataFilter(const QDate& today) {
    DataFilter f;
    f.periodFrom = f.dueFrom = util::FirstDayOfMonth(today);
    f.periodTo = f.dueTo = util::LastDayOfMonth(today);
    return f;
}

const settings::ChoiceTable<DataFilter>& DataFilterChoices() {
    static const settings::ChoiceTable<DataFilter> table = [] {
        using F = DataFilter;
        // A box counts as ticked when its value is present and not 0.
        auto box = [](settings::ChoiceTable<F>& t, const char* name, bool F::*member) {
            // Stored as 1 or 0; a stored -1 is read as no value.
            t.Int(
                name, [member](const F& f) { return f.*member ? 1 : 0; },
                [member](F& f, int v) { f.*member = v != 0; },
                [](int v) { return v == -1 ? std::nullopt : std::optional<int>(v); });
        };
        settings::ChoiceTable<F> t("DatuVadiba");
        box(t, "periods_check", &F::periodCheck);
        box(t, "izp_termins_check", &F::dueCheck);
        t.Date("periods_no", &F::periodFrom).Date("periods_lidz", &F::periodTo);
        t.Date("izp_termins_no", &F::dueFrom).Date("izp_termins_lidz", &F::dueTo);
        box(t, "dokumenti_check", &F::documents);
        box(t, "servisa_piet_check", &F::serviceRequests);
        box(t, "servisa_izp_lapas_check", &F::serviceSheets);
        box(t, "realiz_piet_check", &F::salesRequests);
        box(t, "realiz_izp_lapas_check", &F::salesSheets);
        box(t, "projekti_check", &F::projects);
        // A client, executor or requester is a key of the database: its box
        // is kept beside it, for that database.
        t.Key("isklient", &F::client).KeyFlag("klienti_check", &F::clientCheck, &F::client);
        t.Key("isizpilditajs", &F::executor)
            .KeyFlag("izpilditaji_check", &F::executorCheck, &F::executor);
        t.Key("ispieteicejs", &F::requester)
            .KeyFlag("pieteiceji_check", &F::requesterCheck, &F::requester);
        // A stored state outside 0 to 2 is read as 0.
        t.Int("dok_kind", &F::state, [](int v) { return std::optional<int>(v >= 0 && v <= 2 ? v : 0); });
        return t;
    }();
    return table;
}

// Lists the key ranges that no row of the sort's names table covers, from the least int to the
// largest; empty when the sort is not on a name.
KeyRanges MissingNameKeys(db::Database& db, const QString& sortText) {
    const char* names = NameTable(RestoreSort(sortText).field);
    if (!names) return {};
    constexpr int kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
    // LEAD gives each key the next one; a row is kept where the next key is missing or more than
    // one higher, and LOWEST gives the smallest key for the range below it.
    db::Statement st(
        db, db.readTransaction(),
        QString("SELECT LO, HI, LOWEST FROM (SELECT ISN LO, LEAD(ISN) OVER (ORDER BY ISN)"
                " HI, MIN(ISN) OVER () LOWEST FROM %1) WHERE HI IS NULL OR HI > LO + 1")
            .arg(QString::fromLatin1(names)));
    st.execute();
    KeyRanges missing;
    bool any = false;
    while (st.next()) {
        const int lo = st.value(0).toInt();
        // Only on the first row: keys below the lowest name form a gap too, unless the lowest is
        // already the least int.
        if (!any && st.value(2).toInt() > kLeast)
            missing.push_back({kLeast, st.value(2).toInt() - 1});
        any = true;
        // Between two keys the gap runs from one above the lower to one below the higher; after
        // the last key, up to the largest int unless that key is it.
        if (!st.value(1).isNull())
            missing.push_back({lo + 1, st.value(1).toInt() - 1});
        else if (lo < kMost)
            missing.push_back({lo + 1, kMost});
    }
    // No rows means an empty names table, so every key is missing.
    if (!any) missing.push_back({kLeast, kMost});
    return missing;
}

data::SqlFragment DataListSql(const DataFilter& f, const QString& sortText,
                              const KeyRanges& missingNames) {
    data::SqlFragment out;
    QStringList selects;
    const DataSort sort = RestoreSort(sortText);
    // A descending sort text ends in DESC, which each ORDER BY built here repeats.
    const QString descending = sort.text.endsWith(" DESC") ? " DESC" : "";
    // In an order each kind gives only its first rows, from an index, and
    // the list sorts no more than those.
    const bool bounded = !sort.field.isEmpty();
    // FIRST with the row-count parameter, used both inside each kind and on the merged list.
    const QString bound = QStringLiteral("FIRST (:") + kListRowsParam + ") ";
    for (const KindSql& k : kKinds) {
        if (!f.Ticked(k.flag)) continue;
        QString sql = QString::fromUtf8(k.head) + " WHERE " + QString::fromUtf8(k.base);
        if (f.periodCheck) sql += Range(k.periodColumn, "DV_NO", "DV_PEC");
        if (f.dueCheck) sql += Range(k.dueColumn, "DV_TERM_NO", "DV_TERM_PEC");
        if (f.state == 1 && k.done) sql += " AND " + QString::fromUtf8(k.done);
        if (f.state == 2 && k.notDone) sql += " AND " + QString::fromUtf8(k.notDone);
        // Client, executor and requester filter only with a key above 0; executor and requester
        // also need the column in this kind.
        if (f.clientCheck && f.client > 0) sql += Key(k.clientColumn, f.client);
        if (f.executorCheck && f.executor > 0 && k.executorColumn)
            sql += Key(k.executorColumn, f.executor);
        if (f.requesterCheck && f.requester > 0 && k.requesterColumn)
            sql += Key(k.requesterColumn, f.requester);
        if (bounded)
            selects << KindFirstRows(k, sql, sort.field, descending, bound, missingNames);
        else
            selects << sql;
    }
    // No kind ticked: empty text and no parameters.
    if (selects.isEmpty()) return out;
    out.text = selects.join(" UNION ALL ");
    // The outer ORDER BY merges the kinds' first rows; names use the same Latvian order as the
    // per-kind walks, other fields their column.
    if (!sort.field.isEmpty()) {
        // Names in the Latvian order: a union sorts by its columns only from outside.
        out.text = "SELECT " + bound + "* FROM (" + out.text + ") D ORDER BY " +
                   (NameTable(sort.field) ? db::LatvianOrder(sort.field) : sort.field) + descending;
    }
    if (bounded) out.params[kListRowsParam] = kListFirstRows;
    if (f.periodCheck) {
        out.params["DV_NO"] = QDateTime(f.periodFrom, QTime(0, 0));
        // Exclusive upper end: midnight after the last day, so any time on that day is in range; a
        // one-day period runs from its midnight to the next.
        out.params["DV_PEC"] = QDateTime(f.periodTo.addDays(1), QTime(0, 0));
    }
    if (f.dueCheck) {
        out.params["DV_TERM_NO"] = QDateTime(f.dueFrom, QTime(0, 0));
        out.params["DV_TERM_PEC"] = QDateTime(f.dueTo.addDays(1), QTime(0, 0));
    }
    return out;
}

// The field whose title shows in bold: the sorted field when ascending, none when descending.
QString DataSort::BoldField() const {
    return text.contains("DESC") ? QString() : field;
}

// A click on the bold (ascending) field turns it descending; a click on any other sortable field,
// or on the descending one, sorts that field ascending. For example 3 with a click on DATUMS gives
// 3 DESC, and a further click gives 3.
std::optional<DataSort> ClickedSort(const DataSort& current, const QString& field) {
    const int position = SortPosition(field);
    if (position < 0) return std::nullopt;
    const QString name = kSortFields.at(position);
    if (current.BoldField() == name) return DataSort{QString::number(position) + " DESC", name};
    return DataSort{QString::number(position), name};
}

DataSort RestoreSort(const QString& storedText) {
    // Only 2 to 8, with an optional DESC, are accepted; anything else, an empty text included,
    // gives the empty sort and an unsorted list.
    static const QRegularExpression offered("^([2-8])( DESC)?$");
    const QRegularExpressionMatch m = offered.match(storedText.trimmed());
    if (!m.hasMatch()) return {};
    return {m.captured(0), kSortFields.at(m.captured(1).toInt())};
}

QString RowTime(const QString& flag, const QString& from, const QString& to,
                const QVariant& received) {
    // Documents show the time they were received as hh:mm, and nothing when it is NULL.
    if (flag == "DR") {
        const QDateTime at = received.toDateTime();
        return at.isValid() && !received.isNull() ? at.time().toString("hh:mm") : QString();
    }
    // Requests and projects show their time text as it is.
    if (flag == "SP" || flag == "RP" || flag == "PR") return from;
    // Sheets show the length between start and end, and nothing unless both are valid times.
    if (flag == "SI" || flag == "RI") {
        if (!util::IsValidTime(from) || !util::IsValidTime(to)) return {};
        return util::HoursToTime(util::HoursBetween(from, to));
    }
    return {};
}

QString RowText(const QString& flag, const QString& text, const QString& goods) {
    // Checked first, so a row of an unknown kind shows this text whatever its notes.
    if (!KindOf(flag)) return QStringLiteral("Nezināms dokumenta tips!");
    // A sales sheet without notes shows its goods lines up to 200 characters, the width of
    // DOK_NOS; other rows show their text up to 100.
    if (flag == "RI" && text.trimmed().isEmpty()) return goods.left(200);
    return text.left(100);
}

QString GoodsLinesText(const std::vector<GoodsLineText>& lines) {
    QStringList parts;
    // For example text X, price 2.5 and quantity 3 give X cena: 2.5ls skaits: 3, and lines are
    // joined with a comma and a space.
    for (const GoodsLineText& l : lines)
        parts << l.text + " cena: " + QString::number(l.price) + "ls" +
                     " skaits: " + QString::number(l.quantity);
    return parts.join(", ");
}

QMap<int, QString> ReadGoodsTexts(db::Database& db, const std::vector<int>& sheets) {
    QMap<int, QString> out;
    // No keys, no query: an empty IN list is never sent.
    if (sheets.empty()) return out;
    QStringList keys;
    for (int isn : sheets) keys << QString::number(isn);
    // The keys are ints written into the IN list; lines marked IZCELT '1' are left out, and the
    // order keeps each sheet's lines in ISN order.
    db::Statement st(db, db.readTransaction(),
                     "SELECT O_DETALAS.ISRIZP, O_DETALAS.TEXT, N_KLPREC.GNOS PRECE,"
                     " O_DETALAS.CENA, O_DETALAS.SKAITS FROM O_DETALAS"
                     " LEFT OUTER JOIN N_KLPREC ON (O_DETALAS.ISPRECE = N_KLPREC.ISN)"
                     " WHERE O_DETALAS.ISRIZP IN (" + keys.join(",") + ")"
                     " AND (O_DETALAS.IZCELT IS NULL OR O_DETALAS.IZCELT <> '1')"
                     " ORDER BY O_DETALAS.ISRIZP, O_DETALAS.ISN");
    st.execute();
    std::map<int, std::vector<GoodsLineText>> lines;
    while (st.next()) {
        QString text = st.value(1).toString();
        // A line without its own text is named after its goods.
        if (text.trimmed().isEmpty()) text = st.value(2).toString();
        lines[st.value(0).toInt()].push_back(
            {text, st.value(3).toDouble(), st.value(4).toDouble()});
    }
    for (const auto& [sheet, goods] : lines) out.insert(sheet, GoodsLinesText(goods));
    return out;
}

}  // namespace dx::datamanagement
