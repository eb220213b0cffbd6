/*
 * Splits and joins the line-separated path text kept in PIEV_DOK and collects every such path of
 * one client's service and sales requests.
 */
#include "documents/logic/AttachedPaths.h"

#include "db/Database.h"
#include "db/Statement.h"

namespace dx::documents {

QStringList PathLines(const QString& text) {
    if (text.isEmpty()) return {};
    QString t = text;
    // CR LF becomes LF before splitting, so "a\r\nb\r\n" gives "a", "b" once the empty text after
    // the last line end is dropped.
    t.replace("\r\n", "\n");
    QStringList lines = t.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

std::array<QString, kAttachedRows> ShownPaths(const QString& text) {
    const QStringList lines = PathLines(text);
    std::array<QString, kAttachedRows> rows;
    // Missing lines leave their rows empty; lines past the third are not shown.
    for (int i = 0; i < kAttachedRows && i < lines.size(); ++i) rows[size_t(i)] = lines[i];
    return rows;
}

QString JoinPaths(const std::array<QString, kAttachedRows>& rows) {
    QString text;
    for (const QString& row : rows)
        if (!row.isEmpty()) text += row + "\r\n";
    return text;
}

QStringList ClientDocumentLinks(db::Database& db, int client) {
    db::Statement st(db, db.readTransaction(),
                     "SELECT ISN, PIEV_DOK FROM O_SERVIS_PIET WHERE ISKLIENT = :ISKLIENT"
                     " UNION ALL SELECT ISN, PIEV_DOK FROM O_REALIZ_PIET WHERE ISKLIENT = :ISKLIENT");
    st.set("ISKLIENT", client).execute();
    QStringList links;
    while (st.next()) links << PathLines(st.value(1).toString());
    return links;
}

}  // namespace dx::documents
