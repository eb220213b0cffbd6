#pragma once

#include <QDate>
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
    QString number;   ///< the request number (trimmed); a service sheet's order number
    QString client;   ///< the client's name
    QString address;
    QString person;   ///< the contact person
    QString text;     ///< the description's first line, shortened
};

/// The hits of one search: for each kind the newest `pageSize` records that
/// match, newest first; `more` tells for each kind whether older ones were
/// left out.
struct SearchResults {
    std::vector<SearchHit> hits;  ///< by kind (kRecordKinds order), then newest first
    bool more[4] = {false, false, false, false};
    bool anyMore() const { return more[0] || more[1] || more[2] || more[3]; }
};

inline constexpr int kSearchPageSize = 50;

/// The statement of one kind: a record matches when the text occurs, in any
/// case, in its description, its client's name, its address, its contact
/// person or its telephone, or (for a number) its number equals it.
/// Rejected records are left out. Reads `limit` rows at most, newest first
/// along the date index. Parameters :TEXT and, for a number, :NUMBER.
QString SearchSql(RecordKind kind, bool withNumber, int limit);

/// Runs the statements of `kinds` (a user sees only the kinds his rights
/// show) in the read-only transaction. An empty query finds nothing without
/// asking the database. Throws db::DbError.
SearchResults RunSearch(db::Database& db, const SearchQuery& query,
                        const std::vector<RecordKind>& kinds, int pageSize = kSearchPageSize);

/// The first line of a description, at most `width` characters ("..." when
/// shortened).
QString ShortText(const QString& text, int width = 80);

}  // namespace dx::search
