#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::search {

/// The kinds of records the search finds, in the order the results list
/// shows them. Their codes are the document kind codes of parent links.
enum class RecordKind { ServiceRequest = 0, ServiceSheet = 1, SalesRequest = 2, SalesSheet = 3 };
inline constexpr RecordKind kRecordKinds[] = {RecordKind::ServiceRequest, RecordKind::ServiceSheet,
                                              RecordKind::SalesRequest, RecordKind::SalesSheet};

/// "SP", "SI", "RP", "RI".
QString KindCode(RecordKind kind);
/// "Servisa pieteikums", "Servisa izpildes lapa", "Realizācijas pieteikums",
/// "Realizācijas izpildes lapa".
QString KindName(RecordKind kind);

/// What a typed search text asks for. The text is trimmed; a text of digits
/// alone (blanks around it allowed) is also a request number, which the
/// columns hold left-padded with blanks to 15 characters.
struct SearchQuery {
    QString text;                  ///< trimmed; found anywhere in the texts, any case
    std::optional<QString> number; ///< the padded number, for a text of digits alone
    bool empty() const { return text.isEmpty(); }
};
SearchQuery ParseSearchText(const QString& typed);

/// One found record.
struct SearchHit {
    RecordKind kind = RecordKind::ServiceRequest;
    int isn = 0;
    QDate date;
    QDateTime sortDate;  ///< the date as stored, time of day included
    QString number;   ///< the request number (trimmed); a service sheet's order number
    QString client;   ///< the client's name
    QString address;
    QString person;   ///< the contact person
    QString text;     ///< the description's first line, shortened
};

/// How far the search of one kind has come.
struct KindProgress {
    bool searched = false;     ///< the kind was searched at all
    bool pageFull = false;     ///< a page was found: older matches are left out
    bool searchedAll = false;  ///< every record of the kind was read
    /// The oldest date read so far (the records from it on were read) when
    /// not all were: SearchOlder goes on below it.
    QDateTime searchedFrom;
};

/// The hits of a search: for each kind its newest matches, at most a page,
/// by kind (kRecordKinds order), then newest first.
struct SearchResults {
    std::vector<SearchHit> hits;
    KindProgress progress[4];
    /// Some kind found a full page, so older matches were left out.
    bool anyMore() const;
    /// Some kind's page is not full and older records of it are still unread.
    bool canGoOlder() const;
    /// The newest date down to which every searched kind was read (invalid
    /// when every record was read).
    QDate searchedFrom() const;
};

inline constexpr int kSearchPageSize = 50;
/// How many of a kind's records one step reads at most (newest first):
/// what keeps a search for a rare text short on a big database.
inline constexpr int kSearchStepRows = 5000;
/// How long the search window goes on stepping into older records while no
/// page is full, showing the hits of each step as it ends.
inline constexpr int kSearchBudgetMs = 300;

/// The statement of one kind: a record matches when the text occurs, in any
/// case, in its description, its client's name, its address, its contact
/// person or its telephone. Rejected records are left out. Reads `limit`
/// rows at most, newest first along the date index. Parameters :TEXT, and
/// :DATE_FROM (records from that date on) and :DATE_BEFORE (records before
/// it, and those without a date) when asked for.
QString SearchSql(RecordKind kind, int limit, bool withFrom, bool withBefore);
/// The records of one kind whose number is the typed number (padded or
/// not), whatever their age. Parameters :NUMBER (padded) and :TEXT.
QString NumberSql(RecordKind kind, int limit);

/// The first step of a search over `kinds` (a user sees only the kinds his
/// rights show), in the read-only transaction: a typed number finds its
/// records whatever their age; the text is looked for in each kind's newest
/// `stepRows` records. An empty query finds nothing without asking the
/// database. Throws db::DbError.
SearchResults RunSearch(db::Database& db, const SearchQuery& query,
                        const std::vector<RecordKind>& kinds, int pageSize = kSearchPageSize,
                        int stepRows = kSearchStepRows);
/// The next step: each kind that can go older reads its next `stepRows`
/// older records; the hits found are added. Throws db::DbError.
void SearchOlder(db::Database& db, const SearchQuery& query, SearchResults& results,
                 int pageSize = kSearchPageSize, int stepRows = kSearchStepRows);
/// The first line of a description, at most `width` characters ("..." when
/// shortened).
QString ShortText(const QString& text, int width = 80);

}  // namespace dx::search
