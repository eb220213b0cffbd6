#pragma once

#include <QDate>

#include "data/SqlFragment.h"
#include "settings/ChoiceTable.h"

namespace dx::documents {

/// Every choice of the selection dialog "Dokumentu atlase": each box ticked
/// enables its controls and adds its condition.
struct DocumentFilter {
    bool dateCheck = false;  ///< "Dokumenta datums:"
    QDate dateFrom, dateTo;
    bool receivedCheck = false;  ///< "Dokumenta saņ. datums:"
    QDate receivedFrom, receivedTo;
    bool clientCheck = false;  ///< "Klients:"
    int client = -1;
    bool handedCheck = false;  ///< "Dokuments nodots:"
    int handedTo = -1;
    bool receiverCheck = false;  ///< "Saņēmējs:"
    int receiver = -1;
    bool directionCheck = false;  ///< "ienākošais\izejošajs\iekšājais"
    bool incoming = false;
    bool outgoing = false;
    bool internal = false;

    bool operator==(const DocumentFilter&) const = default;
};

/// The WHERE fragment of the ticked boxes, joined by " AND " (empty when
/// none adds a condition). Dates travel as the parameters DF_DAT_NO,
/// DF_DAT_PEC, DF_SAN_NO and DF_SAN_PEC (each period ends before the day
/// after its last, so a time of day on that day counts); keys are written as
/// integers. A ticked box without a choice (no client, no direction ticked)
/// adds nothing.
data::SqlFragment BuildDocumentFilter(const DocumentFilter& filter);

/// Where each choice is kept (section "DokAtlase").
const settings::ChoiceTable<DocumentFilter>& DocumentFilterChoices();

/// The choices of a first start: nothing ticked, both periods on `today`'s
/// month, no keys.
DocumentFilter DefaultDocumentFilter(const QDate& today);

/// The stored choices over the defaults of `today` (a missing date is the
/// first or last day of that month, a key not above 0 none).
DocumentFilter LoadDocumentFilter(const QDate& today);

/// Writes the choices to section "DokAtlase".
void StoreDocumentFilter(const DocumentFilter& filter);

/// The filter data management asks for: the client, the agent handed to and
/// the receiver when above 0, one direction (0, 1 or 2; anything else leaves
/// the directions out) and the two periods when valid; every other box off.
DocumentFilter PresetDocumentFilter(int client, int handedTo, int receiver, int direction,
                                    const QDate& dateFrom, const QDate& dateTo,
                                    const QDate& receivedFrom, const QDate& receivedTo);

}  // namespace dx::documents
