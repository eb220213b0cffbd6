#pragma once

// The offer: the printed form of a sales execution sheet with its letterhead,
// client, header texts, goods lines in sections with subtotals, grand total
// and footer texts.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

#include "core/Organisation.h"
#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::db {
class Database;
}

namespace dx::offers {

/// One of the sheet's offer texts (HEADER_n or FOOTER_n) and its bold mark.
struct OfferText {
    QString text;
    bool bold = false;
};

/// One goods line of the sheet (O_DETALAS by ISRIZP, in key order). Price and
/// quantity are null when empty; a heading (IZCELT "1") prints only its text.
struct OfferLine {
    QString text;
    QVariant price;
    QVariant quantity;
    bool heading = false;
};

struct OfferPrintout {
    bool found = false;     ///< false when the sheet is not there
    QStringList letterhead; ///< street address, country, telephone, fax, e-mail
    QImage logo;
    QString client;
    QString contact;
    QString currency = core::kDefaultCurrency;  ///< named in the amount's column title
    std::array<OfferText, 5> headers;
    std::array<OfferText, 5> footers;
    std::vector<OfferLine> lines;
};

/// Reads the organisation's letterhead and the currency of the system
/// settings, the sheet's client and contact person, its offer texts and its
/// lines. Throws db::DbError.
OfferPrintout ReadOffer(db::Database& db, int sheet);

/// A line's amount as printed and added up: price × quantity rounded to
/// cents; null when the price or the quantity is empty or it is a heading.
QVariant LineAmount(const OfferLine& line);

/// The rows the offer prints, one per line, with the fields TEXT, CENA,
/// SKAITS, SUMMA (the rounded amount), HEADING (1 for a heading), SECTION (a
/// heading after the first line opens the next one), SECTION_TOTAL (the sum
/// of its amounts) and SHOW_SUBTOTAL (1 when "Kopā:" closes the section: a
/// heading follows it, or it is the last and the offer has more than one
/// heading, or one heading that is not its first line).
report::Rows OfferRows(const std::vector<OfferLine>& lines);

/// The sum of the lines' rounded amounts.
double OfferTotal(const std::vector<OfferLine>& lines);

/// The amount's column title, "Summa" over "ar PVN (<currency>)".
QString AmountTitle(const QString& currency);

/// The offer printout `TPrRealizPietPiedavajumsForm`; "Pavisam KOPĀ:" only
/// `withTotal`. Header texts print on the first page only, each only when not
/// empty; the column titles are not repeated on a page that begins after the
/// last line.
report::Definition OfferReport(const OfferPrintout& offer, bool withTotal);

}  // namespace dx::offers
