/*
 * Runs a client mail command on the current service request. It copies the request's client,
 * person, requester, number, planned duration and notes into a ClientMailRequest, has
 * PrepareClientMail build the message, and opens it through a mailto link. When AsksSentToClient
 * accepts the request's APST value and the user agrees, it marks the request as sent to the
 * client. If the user is already editing, the marking changes the record in place and leaves the
 * save to them. Otherwise it checks the edit right, edits, writes at once, and cancels on any
 * failure.
 */
#include "service/ClientMailCommand.h"

#include <QWidget>

#include "data/RecordWrite.h"
#include "mail/Mailto.h"
#include "service/TServisaPietDati.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::service {

using widgets::Dialogs;

ClientMailCommand::ClientMailCommand(TServisaPietDati& data, const kit::CommandRights& rights,
                                     QWidget* window)
    : m_data(data), m_rights(rights), m_window(window) {}

void ClientMailCommand::Run(ClientMail mail) {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Without an open dataset and a current row there is no request to read, so the command stops
    // with a notice.
    if (!p.isOpen() || p.currentRow() < 0) {
        Dialogs::information(m_window, "Pieteikums nav izvēlēts!");
        return;
    }
    ClientMailRequest r;
    r.client = p.value("ISKLIENT").toInt();
    r.person = p.value("PERSONA").toString();
    r.requester = p.value("ISPIETEICEJS").toInt();
    r.number = p.value("NUMURS").toString();
    r.planDuration = p.value("PLAN_ILGUMS");
    r.description = p.value("PIEZIMES").toString();
    PreparedMail m;
    // A database failure while preparing is reported by TryDataAction, which then returns false,
    // and no mail program is opened.
    if (!widgets::TryDataAction(m_window, [&] { m = PrepareClientMail(p.database(), mail, r); }))
        return;
    if (!mail::OpenMailto(m.to, m.subject, m.body)) {
        Dialogs::error(m_window, "Neizdevās atvērt e-pasta programmu.");
        return;
    }
    // The question comes only after the mail program opened successfully.
    if (AsksSentToClient(p.value("APST")) && Dialogs::askYesNo(m_window, kAskSentToClient))
        markSentToClient();
}

void ClientMailCommand::markSentToClient() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // browsing records whether this method must open, write and cancel the edit itself.
    const bool browsing = !p.isEditing();
    if (browsing && !kit::RequireRight(m_rights.edit, m_window)) return;
    widgets::TryDataAction(m_window, [&] {
        if (browsing) p.edit();
        try {
            p.setValue("APST", 1);
            if (p.isNull("AIZSUT_DATUMS")) p.setValue("AIZSUT_DATUMS", util::Clock::today());
            // An empty string counts as unset as well, so the request's PERSONA is copied in both
            // cases.
            if (p.isNull("APST_PERSONA") || p.value("APST_PERSONA").toString().isEmpty())
                p.setValue("APST_PERSONA", p.value("PERSONA"));
            p.setValue("STATUSS", kAwaitingConfirmation);
            // An edited request is saved with the user's own save.
            if (browsing) data::WriteRecord(p);
        } catch (...) {
            // Only an edit this method opened is cancelled. The exception is rethrown so that
            // TryDataAction reports it.
            if (browsing) p.cancel();
            throw;
        }
    });
}

}  // namespace dx::service
