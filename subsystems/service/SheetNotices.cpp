/*
 * Gathers the values that the three notices of a saved sheet need. It reads the client contact,
 * the agents, the client name and the request the sheet belongs to through direct reads on `db`.
 * Each function fills a values struct and leaves the composing and sending to the notice logic. A
 * sheet with no request gives a struct whose request parts stay at their defaults.
 */
#include "service/SheetNotices.h"

#include "service/SheetData.h"

namespace dx::service {

CompletionNoticeValues CompletionValues(db::Database& db, const SavedSheet& sheet,
                                        const QString& orgName, bool pelnaksOrg) {
    CompletionNoticeValues v;
    v.contactEmail = ClientContactEmail(db, sheet.client, sheet.person);
    v.person = sheet.person;
    v.agent = ReadAgentContact(db, sheet.agent);
    // Without a request, `requestFound` stays false and the number and names keep their defaults.
    if (const std::optional<SheetRequest> request = ReadSheetRequest(db, sheet.isn)) {
        v.requestFound = true;
        v.number = request->number;
        v.requesterName = ReadAgentContact(db, request->requester).name;
        v.executorName = ReadAgentContact(db, request->executor).name;
    }
    v.orgName = orgName;
    v.pelnaksOrg = pelnaksOrg;
    v.changed = sheet.changed;
    v.notes = sheet.notes;
    v.date = sheet.date;
    return v;
}

ChangeNoticeValues ChangeValues(db::Database& db, const SavedSheet& sheet, bool pelnaksOrg,
                                const QString& listRequester) {
    ChangeNoticeValues v;
    v.agent = ReadAgentContact(db, sheet.agent);
    v.otherMails = OtherAgentMails(db, sheet.agent);
    v.pelnaksOrg = pelnaksOrg;
    v.changed = sheet.changed;
    v.date = sheet.date;
    v.orderNumber = sheet.orderNumber;
    v.clientName = ClientName(db, sheet.client);
    const std::optional<SheetRequest> request = ReadSheetRequest(db, sheet.isn);
    // The sheet's own request wins. Only a sheet of no request falls back to the name the caller
    // passed.
    v.requesterName = request ? ReadAgentContact(db, request->requester).name : listRequester;
    v.notes = sheet.notes;
    return v;
}

SheetNoticeValues SheetValuesForRequester(db::Database& db, const SavedSheet& sheet) {
    SheetNoticeValues v;
    const std::optional<SheetRequest> request = ReadSheetRequest(db, sheet.isn);
    // No request means nothing to send: the defaults come back with `requestFound` false.
    if (!request) return v;
    v.requestFound = true;
    v.number = request->number;
    v.requester = ReadAgentContact(db, request->requester);
    v.executor = ReadAgentContact(db, request->executor);
    v.clientName = ClientName(db, request->sheetClient);
    v.date = request->sheetDate;
    v.requestDescription = request->requestDescription;
    v.notes = request->sheetNotes;
    return v;
}

}  // namespace dx::service
