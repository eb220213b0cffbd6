#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>
#include <vector>

#include "core/Organisation.h"
#include "report/Definition.h"
#include "report/Rows.h"
#include "service/logic/Signature.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// The three layouts of the request printout.
enum class RequestLayout {
    Standard,  ///< TPrServisaPiet: two copies of the form on one page
    Vork,      ///< TPrVORKServisaPiet: the service order
    Maker,     ///< TPelnaksPieteikumsAtskaite: the maker's request sheet
};

/// The layout for the organisation's name (N_ISI.ISIORGNOS): "VORK" in it
/// gives the service order, else "PELNAKS" the maker's layout, else the
/// standard one (upper-cased before looking).
RequestLayout ChooseRequestLayout(const QString& organisationName);

/// The organisation's details printed on the forms.
struct Organisation : core::Organisation {
    QString serviceMail;
};

/// What one request printout prints: the organisation and one row of fields
/// (the layout's select, the requester's and kind's names, the first devices
/// and their serial numbers as DEV1..DEVn and SN1..SNn, and the texts the
/// layouts compute).
struct RequestPrintout {
    RequestLayout layout = RequestLayout::Standard;
    Organisation organisation;
    report::Rows rows;
    /// The client's signature of the request's latest signed sheet.
    std::optional<SheetSignature> signature;
};

/// Reads N_ISI (and N_ISI2.SERVIS_MAIL) anew.
Organisation ReadOrganisation(db::Database& db);

/// Reads what `layout` prints of the request `isn`. `current` holds the
/// request list's current row (its calculated execution date and times are
/// used by the maker's layout). No rows when the request (or its client or
/// executor) is not there.
RequestPrintout ReadRequestPrintout(db::Database& db, RequestLayout layout, int isn,
                                    const QVariantMap& current = {});

/// The report of a printout, by its layout.
report::Definition RequestPrintoutReport(const RequestPrintout& printout);

/// How many devices each layout lists.
int DevicesListed(RequestLayout layout);

/// The maker's layout: "X" for a system flag of 1, else nothing.
QString SystemMark(const QVariant& flag);
/// The maker's layout: the client's confirmation (APST) as text.
QString ConfirmationText(const QVariant& apst);

}  // namespace dx::service
