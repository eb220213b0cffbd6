#pragma once

#include <optional>

#include "report/Definition.h"
#include "report/Rows.h"
#include "service/logic/Signature.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// "Izpildes lapa": one execution sheet as the client sees it at the end of
/// the visit, its rows the sheet's parts (TEXT, SKAITS).
struct SheetPrintout {
    report::Definition definition;
    report::Rows rows;
};

/// The client's signature box at the end of a printout: the stored picture
/// with the signer's name and time, or, unsigned, an empty box with a line
/// for the name (a request printout leaves an unsigned box out: `blank`).
report::Band SignatureBand(const std::optional<SheetSignature>& signature, bool blank = true);

/// The sheet's heading values.
struct SheetPrintValues {
    QString organisation;
    QString client;
    QString address;
    QString agent;
    QString requestNumber;
    QDate date;
    /// "Normālais laiks", "Ceļā", "Virsstundas", "Ceļā virsstundās": from - to.
    std::vector<std::pair<QString, QString>> periods;
    std::optional<int> km;
    QString work;  ///< PIEZIMES
    std::optional<SheetSignature> signature;
};

/// The definition for the values: the heading, the periods and kilometres,
/// the work text, the parts as the detail band, and at the end the client's
/// signature box: the stored picture with the signer's name and time, or an
/// empty box with a line for the name when the sheet is not signed.
report::Definition SheetPrintoutReport(const SheetPrintValues& values);

/// Reads the sheet `isn` (its client, agent, request, periods, parts and
/// signature) and makes its printout. Throws db::DbError; a sheet not found
/// gives no rows and the text "Izpildes lapa nav atrasta."; a sheet without
/// parts prints "Detaļas nav izmantotas." in their place.
SheetPrintout ReadSheetPrintout(db::Database& db, int isn);

}  // namespace dx::service
