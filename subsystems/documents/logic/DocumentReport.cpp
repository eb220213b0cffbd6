/*
 * Builds the document report for a period: its title text, its SELECT statement, the rows read
 * from it and the printed landscape layout. ReadDocumentReport runs the statement from
 * DocumentReportSql with the period bound, and fills rows whose column names are the fields that
 * DocumentReport's printed columns refer to. Those two lists must stay in step: a field renamed in
 * one and not the other prints an empty column. INOUT is not printed as stored; DirectionText
 * turns it into the INOUTSTR text.
 */
#include "documents/logic/DocumentReport.h"

#include <QDateTime>

#include "db/Database.h"
#include "db/Statement.h"
#include "report/Columns.h"
#include "reports/logic/ReportParts.h"
#include "util/SqlText.h"

namespace dx::documents {

using report::Band;
using report::BandKind;
using report::FontSpec;
using report::Format;
using report::FormatKind;
using report::Item;
using reports::SelectionPage;

// Each date is written as day, month and four-digit year, and the two are joined by a hyphen; an
// invalid QDate gives an empty part.
QString DocumentReportTitle(const QDate& from, const QDate& to) {
    return "DOKUMENTU ATSKAITE " + from.toString("dd.MM.yyyy") + "-" + to.toString("dd.MM.yyyy");
}

// A null value, or one that does not convert to an int, gives empty text, as does any number other
// than 0, 1 or 2. The text "1" converts, so it gives "Izejošais".
QString DirectionText(const QVariant& inout) {
    if (inout.isNull()) return {};
    bool ok = false;
    const int v = inout.toInt(&ok);
    if (!ok) return {};
    switch (v) {
        case 0:
            return QStringLiteral("Ienākošais");
        case 1:
            return QStringLiteral("Izejošais");
        case 2:
            return QStringLiteral("Iekšējais");
        default:
            return {};
    }
}

// The inner JOINs drop every document that lacks a client or a handed-to agent. DAT_PEC is an
// exclusive upper bound. The builder's fragments for clients, client groups and document types are
// joined after the period condition by util::JoinConditions, and then the rows are ordered by
// receipt date.
QString DocumentReportSql(const DocumentReportInput& input) {
    const reports::SelectionOutputs& s = input.selection;
    return QStringLiteral(
               "SELECT DRH.DAT_SANEM, DRH.DOK_DATUMS, DRH.INTER_NR, DRH.NUMURS,"
               " N_K.GNOS KLIENTS_GNOS, DRH.DOK_TIPS, DRH.TERMINS,"
               " N_A.GNOS AS KAMNODOTS_GNOS, DRH.INOUT, DRH.SATURS"
               " FROM O_DOKREG_HEAD DRH"
               " JOIN N_KLIENT N_K ON (DRH.ISKLIENT = N_K.ISN)"
               " JOIN N_AGENTS N_A ON (DRH.ISIZPILDITAJS = N_A.ISN)"
               " WHERE DRH.DOK_DATUMS >= :DAT_NO AND DRH.DOK_DATUMS < :DAT_PEC") +
           util::JoinConditions({s.fragment(SelectionPage::Clients, "DRH.ISKLIENT"),
                                 s.fragment(SelectionPage::ClientGroups, "N_K.ISKLGRUPA"),
                                 s.fragment(SelectionPage::DocumentKinds, "DRH.DOK_TIPS")}) +
           " ORDER BY DRH.DAT_SANEM";
}

// Values are read by position, so indexes 0 to 9 follow the SELECT's column order. The dates (0,
// 1, 6) stay QVariants so that the date format can print them. INTER_NR is trimmed because it is
// stored with blanks in front.
report::Rows ReadDocumentReport(db::Database& db, const DocumentReportInput& input) {
    db::Statement st(db, db.readTransaction(), DocumentReportSql(input));
    reports::parts::BindPeriod(st, input.from, input.to);
    st.execute();
    report::Rows rows({"DAT_SANEM", "DOK_DATUMS", "INTER_NR", "NUMURS", "KLIENTS_GNOS",
                       "DOK_TIPS", "TERMINS", "KAMNODOTS_GNOS", "INOUTSTR", "SATURS"});
    while (st.next())
        rows.append({st.value(0), st.value(1), st.value(2).toString().trimmed(),
                     st.value(3).toString(), st.value(4).toString(), st.value(5).toString(),
                     st.value(6), st.value(7).toString(), DirectionText(st.value(8)),
                     st.value(9).toString()});
    return rows;
}

report::Definition DocumentReport(const DocumentReportInput& input) {
    report::Definition d;
    d.name = "DOKUMENTU ATSKAITE";
    d.page.orientation = report::Orientation::Landscape;
    const double w = d.page.contentWidth();
    d.pageHeader = reports::parts::PageHeader(input.organisation, input.title, w);
    const reports::SelectionOutputs& s = input.selection;
    d.title = reports::parts::NamesBand(
        {{"Klientu grupa(-s):", s.names(SelectionPage::ClientGroups)},
         {"Klients(-i) :", s.names(SelectionPage::Clients)},
         {"Dokumentu tips(-i):", s.names(SelectionPage::DocumentKinds)}},
        w);

    // The fixed columns take 215 units in all (22+20+16+19+36+28+20+28+26), and "Saturs" gets
    // whatever content width is left: a width of 270 would leave 55 for it.
    const Format date{FormatKind::Date};
    std::vector<report::PrintedColumn> columns{
        {"Saņemšanas datums", "DAT_SANEM", 22, date},
        {"Dokumenta datums", "DOK_DATUMS", 20, date},
        {"Iekšējais Nr", "INTER_NR", 16},
        {"Dokumenta Nr", "NUMURS", 19},
        {"Klients", "KLIENTS_GNOS", 36},
        {"Dokumenta tips", "DOK_TIPS", 28},
        {"Atbildes termiņš", "TERMINS", 20, date},
        {"Dokuments nodots (kam)", "KAMNODOTS_GNOS", 28},
        {"Ienākošais / Izejošais / Iekšējais", "INOUTSTR", 26},
    };
    double used = 0;
    for (const report::PrintedColumn& c : columns) used += c.width;
    columns.push_back({"Saturs", "SATURS", w - used});
    // The header band is one unit taller than the height at which its rule sits (10.5 + 0.5). The
    // detail band's thin rule sits 0.2 above its bottom, so each document's line ends with a
    // separator.
    constexpr double kHeaderHeight = 10.5, kLine = 8;
    Band header(BandKind::ColumnHeader, kHeaderHeight + 1);
    Band detail(BandKind::Detail, kLine);
    report::AddColumns(header, detail, columns, {FontSpec{7, true}, FontSpec{7.5}, 0, 0.5, kLine});
    header.items.push_back(Item::HLine(0, kHeaderHeight + 0.5, w));
    detail.items.push_back(Item::HLine(0, kLine - 0.2, w, 0.1));
    d.columnHeader = header;
    d.detail = detail;
    return d;
}

}  // namespace dx::documents
