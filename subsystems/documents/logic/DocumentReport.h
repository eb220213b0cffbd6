#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "report/Definition.h"
#include "report/Rows.h"
#include "reports/logic/Selection.h"

namespace dx::db {
class Database;
}

namespace dx::documents {

/// What the launcher hands the document report: the period of the
/// documents' own dates (whole days), the selection builder's outputs
/// (clients, client groups, document types), the title and the
/// organisation's name for the page header.
struct DocumentReportInput {
    QDate from;
    QDate to;
    reports::SelectionOutputs selection;
    QString title;
    QString organisation;
};

/// "DOKUMENTU ATSKAITE dd.mm.yyyy-dd.mm.yyyy".
QString DocumentReportTitle(const QDate& from, const QDate& to);

/// "Ienākošais", "Izejošais" or "Iekšējais" for INOUT 0, 1, 2; empty for
/// anything else (also an empty value).
QString DirectionText(const QVariant& inout);

/// The report's statement: every document whose own date lies in the
/// period (parameters DAT_NO and DAT_PEC, the day after the last, so a time
/// of day on the last day counts) that has a client and a handed-to agent,
/// narrowed by the builder's client, client-group and type fragments, in
/// the order received.
QString DocumentReportSql(const DocumentReportInput& input);

/// The rows: DAT_SANEM, DOK_DATUMS, INTER_NR, NUMURS, KLIENTS_GNOS,
/// DOK_TIPS, TERMINS, KAMNODOTS_GNOS, INOUTSTR, SATURS. Throws db::DbError.
report::Rows ReadDocumentReport(db::Database& db, const DocumentReportInput& input);

/// The layout: A4 landscape, the page header with the organisation, title,
/// print time and page, the three selection lines, the column headers and a
/// line per document (the content wraps within the line's fixed height).
report::Definition DocumentReport(const DocumentReportInput& input);

}  // namespace dx::documents
