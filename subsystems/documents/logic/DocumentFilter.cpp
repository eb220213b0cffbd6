/*
 * Turns the choices of the document selection dialog into a WHERE fragment with date parameters,
 * and loads and stores those choices through one lazily built ChoiceTable. Defaults come from the
 * month of a given day; a preset built from outside keys and dates ticks only the boxes whose
 * values it is given.
 */
#include "documents/logic/DocumentFilter.h"

#include <QDateTime>
#include <QStringList>

#include "util/Dates.h"

namespace dx::documents {
namespace {

// Settings section holding every choice of the table below.
const QString kSection = QStringLiteral("DokAtlase");

// A tick box stored as 1 or 0; both are taken back, anything else keeps
// the default.
settings::ChoiceTable<DocumentFilter>& flag(settings::ChoiceTable<DocumentFilter>& t,
                                            const char* name, bool DocumentFilter::*member) {
    // The member pointer lets one helper serve each boolean of DocumentFilter.
    return t.Int(
        name, [member](const DocumentFilter& f) { return f.*member ? 1 : 0; },
        [member](DocumentFilter& f, int v) { f.*member = v == 1; },
        [](int v) { return v == 0 || v == 1 ? std::optional<int>(v) : std::nullopt; });
}

}  // namespace

data::SqlFragment BuildDocumentFilter(const DocumentFilter& f) {
    data::SqlFragment out;
    QStringList parts;
    if (f.dateCheck) {
        // Half-open period: dateTo 31.01 makes DF_DAT_PEC 01.02 00:00, so any time on 31.01 is
        // included.
        parts << "(O_D_H.DOK_DATUMS >= :DF_DAT_NO AND O_D_H.DOK_DATUMS < :DF_DAT_PEC)";
        out.params["DF_DAT_NO"] = QDateTime(f.dateFrom, QTime(0, 0));
        out.params["DF_DAT_PEC"] = QDateTime(f.dateTo.addDays(1), QTime(0, 0));
    }
    if (f.receivedCheck) {
        parts << "(O_D_H.DAT_SANEM >= :DF_SAN_NO AND O_D_H.DAT_SANEM < :DF_SAN_PEC)";
        out.params["DF_SAN_NO"] = QDateTime(f.receivedFrom, QTime(0, 0));
        out.params["DF_SAN_PEC"] = QDateTime(f.receivedTo.addDays(1), QTime(0, 0));
    }
    // Keys are written into the text as integers; a negative key adds nothing even when its box is
    // ticked.
    if (f.clientCheck && f.client >= 0) parts << "O_D_H.ISKLIENT = " + QString::number(f.client);
    if (f.handedCheck && f.handedTo >= 0)
        parts << "O_D_H.ISIZPILDITAJS = " + QString::number(f.handedTo);
    if (f.receiverCheck && f.receiver >= 0)
        parts << "O_D_H.ISAGENTS = " + QString::number(f.receiver);
    if (f.directionCheck) {
        QStringList directions;
        if (f.incoming) directions << "O_D_H.INOUT = 0";
        if (f.outgoing) directions << "O_D_H.INOUT = 1";
        if (f.internal) directions << "O_D_H.INOUT = 2";
        // Ticked directions are joined by OR in one bracket, so incoming and internal give
        // "(O_D_H.INOUT = 0 OR O_D_H.INOUT = 2)".
        if (!directions.isEmpty()) parts << "(" + directions.join(" OR ") + ")";
    }
    // An empty text when no part applies, which DocumentListSql then leaves out.
    out.text = parts.join(" AND ");
    return out;
}

const settings::ChoiceTable<DocumentFilter>& DocumentFilterChoices() {
    // Built once, on the first call, by a static local initialised through the lambda.
    static const settings::ChoiceTable<DocumentFilter> table = [] {
        settings::ChoiceTable<DocumentFilter> t(kSection);
        using F = DocumentFilter;
        flag(t, "dat_check", &F::dateCheck);
        t.Date("dat_no", &F::dateFrom).Date("dat_lidz", &F::dateTo);
        flag(t, "san_dat_check", &F::receivedCheck);
        t.Date("san_dat_no", &F::receivedFrom).Date("san_dat_lidz", &F::receivedTo);
        // A client or agent is a key of the database: its box is kept
        // beside it, for that database.
        t.Key("isklient", &F::client).KeyFlag("klient_check", &F::clientCheck, &F::client);
        t.Key("isizpilditajs", &F::handedTo)
            .KeyFlag("izpilditajs_check", &F::handedCheck, &F::handedTo);
        t.Key("issanemejs", &F::receiver)
            .KeyFlag("sanemejs_check", &F::receiverCheck, &F::receiver);
        flag(t, "dok_veids_check", &F::directionCheck);
        flag(t, "ienakosajs_check", &F::incoming);
        flag(t, "izejosajs_check", &F::outgoing);
        flag(t, "ieksajs_check", &F::internal);
        return t;
    }();
    return table;
}

// Both periods cover the whole month of today, though neither box is ticked.
DocumentFilter DefaultDocumentFilter(const QDate& today) {
    DocumentFilter f;
    f.dateFrom = f.receivedFrom = util::FirstDayOfMonth(today);
    f.dateTo = f.receivedTo = util::LastDayOfMonth(today);
    return f;
}

DocumentFilter LoadDocumentFilter(const QDate& today) {
    // Stored values override the defaults; what Restored leaves out keeps the values of today's
    // month.
    return DocumentFilterChoices().Restored(DefaultDocumentFilter(today));
}

void StoreDocumentFilter(const DocumentFilter& filter) { DocumentFilterChoices().Store(filter); }

DocumentFilter PresetDocumentFilter(int client, int handedTo, int receiver, int direction,
                                    const QDate& dateFrom, const QDate& dateTo,
                                    const QDate& receivedFrom, const QDate& receivedTo) {
    // The default month comes from dateFrom, or from receivedFrom when dateFrom is invalid.
    DocumentFilter f = DefaultDocumentFilter(dateFrom.isValid() ? dateFrom : receivedFrom);
    // Only keys above 0 tick their box, while BuildDocumentFilter accepts 0 once a box is ticked.
    if (client > 0) {
        f.clientCheck = true;
        f.client = client;
    }
    if (handedTo > 0) {
        f.handedCheck = true;
        f.handedTo = handedTo;
    }
    if (receiver > 0) {
        f.receiverCheck = true;
        f.receiver = receiver;
    }
    // Exactly one direction is ticked; a value outside 0 to 2 keeps the directions off.
    if (direction >= 0 && direction <= 2) {
        f.directionCheck = true;
        f.incoming = direction == 0;
        f.outgoing = direction == 1;
        f.internal = direction == 2;
    }
    // A period is applied only when both of its ends are valid.
    if (dateFrom.isValid() && dateTo.isValid()) {
        f.dateCheck = true;
        f.dateFrom = dateFrom;
        f.dateTo = dateTo;
    }
    if (receivedFrom.isValid() && receivedTo.isValid()) {
        f.receivedCheck = true;
        f.receivedFrom = receivedFrom;
        f.receivedTo = receivedTo;
    }
    return f;
}

}  // namespace dx::documents
