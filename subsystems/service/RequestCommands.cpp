/*
 * Drives the editing of service requests in O_SERVIS_PIET. It creates requests (blank, from a
 * draft or copied from the current one), edits, cancels, handles client and contact choices, saves
 * with checks and a number, and sends notices after a save. Several members carry state between
 * calls. m_snapshot is taken when editing starts and compared with the saved values to plan
 * notices. m_draftDevice holds a draft's device until the first save writes it. m_contacts fills
 * the address and person combos. The device list O_DETALAS is detached while a new request is
 * appended and attached again after a save or a list refresh.
 */
#include "service/RequestCommands.h"

#include <QLineEdit>
#include <QWidget>

#include "core/Organisation.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Checks.h"
#include "kit/NumberedWrite.h"
#include "kit/RegisterPage.h"
#include "mail/Sms.h"
#include "service/RequestPage.h"
#include "service/TServisaPietDati.h"
#include "service/TServisaPietFiltrs.h"
#include "service/logic/ControlNames.h"
#include "service/logic/Statuses.h"
#include "util/Lookup.h"
#include "util/Optional.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::service {
namespace {

using widgets::Dialogs;

using widgets::TryDataAction;

}  // namespace

// The request mark and the sheet mark both use the reject right.
RequestCommands::RequestCommands(TServisaPietDati& data, RequestPage& page,
                                 TServisaPietFiltrs& filter, ServiceDefaults& defaults,
                                 const kit::CommandRights& rights, QWidget* window)
    : m_data(data),
      m_page(page),
      m_filter(filter),
      m_defaults(defaults),
      m_rights(rights),
      m_window(window),
      m_requestMark(data.O_SERVIS_PIET, m_rights.reject, window),
      m_sheetMark(data.O_SERVIS_IZP, m_rights.reject, window) {
    // When the request's mark is written, every sheet with this ISPARENT and ISPARENT_FLAG 'SP'
    // gets the same NOR_STATUS.
    m_requestMark.alsoWrite = [this](const QString& flag) {
        // A request's rejection carries over to its execution sheets.
        db::Statement sheets(database(),
                             "UPDATE O_SERVIS_IZP SET NOR_STATUS = :flag "
                             "WHERE ISPARENT = :isn AND ISPARENT_FLAG = 'SP'");
        sheets.set("flag", flag).set("isn", m_data.O_SERVIS_PIET.value("ISN")).execute();
    };
    m_requestMark.afterWrite = [this](bool written) {
        // The sheet list shows the sheets' new mark.
        data::Dataset& sheets = m_data.O_SERVIS_IZP;
        // The sheet list is refreshed only after a write and only when no sheet is being edited,
        // so unsaved sheet changes are not thrown away.
        if (written && sheets.isOpen() && !sheets.isEditing())
            TryDataAction(m_window, [&] { sheets.refresh(); });
    };
}

db::Database& RequestCommands::database() { return m_data.O_SERVIS_PIET.database(); }

void RequestCommands::RefreshRequests(const data::ListQuery& query) {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    data::Dataset& devices = m_data.O_DETALAS;
    // The list comes back on the request the user worked on, when the
    // filter still lists it.
    query.reopen(p, [&] {
        // The devices are closed and detached inside the reopen callback. They are attached and
        // opened again only when the list has rows, so an empty list leaves them closed.
        devices.close();
        devices.detachMaster();
    });
    if (!p.isEmpty()) {
        devices.attachMaster();
        devices.open();
    }
}

// --- New, edit, cancel --------------------------------------------------------

bool RequestCommands::NewRequest() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // A request already in editing, or a missing create right, refuses a second new request.
    if (p.isEditing() || !kit::RequireRight(m_rights.create, m_window)) return false;
    service::NewRequestValues v;
    const bool ok = TryDataAction(m_window, [&] {
        v = service::NewRequest(database(), m_defaults);
        // The devices are detached before the append, so the previous request's devices do not
        // show under the new row.
        m_data.O_DETALAS.close();
        m_data.O_DETALAS.detachMaster();
        p.append();
        FillNewRequest(p, v);
    });
    if (!ok) return false;
    // Per-request state is reset: no draft device, no snapshot, no contacts. The executor client
    // becomes the one from the defaults.
    m_draftDevice = {};
    m_snapshot = {};
    m_executorClient = v.client;
    m_contacts = {};
    m_page.cmbAdrese->setEntries({});
    m_page.cmbPersona->setEntries({});
    m_page.edPietKlientaMekl->clear();
    m_page.edPietKlientaMekl->setFocus();
    return true;
}

bool RequestCommands::NewRequestFrom(const kit::RequestDraft& draft) {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // If NewRequest refuses, the draft is dropped and false is returned.
    if (!NewRequest()) return false;
    const bool ok = TryDataAction(m_window, [&] {
        if (draft.client > 0) p.setValue("ISKLIENT", draft.client);
        if (draft.kind > 0) p.setValue("KONS_VEIDS", draft.kind);
        if (draft.planDate.isValid()) p.setValue("PLAN_DAT", draft.planDate);
        if (!draft.description.isEmpty()) p.setValue("PIEZIMES", draft.description);
    });
    if (!ok) return false;
    // ClientChoice fills m_contacts for the draft's client, which the next step reads.
    ClientChoice();
    // The contacts as a user picks them: the draft's address (else the
    // client's first), the first person with that person's telephone.
    TryDataAction(m_window, [&] {
        const QString address =
            !draft.address.trimmed().isEmpty() ? draft.address : m_contacts.addresses.value(0);
        if (!address.isEmpty()) p.setValue("ADRESE", address);
        if (!m_contacts.persons.isEmpty()) {
            p.setValue("PERSONA", m_contacts.persons.first());
            p.setValue("TELEFONS", m_contacts.phoneAt(0));
        }
        if (draft.executor > 0) {
            p.setValue("ISIZPILDITAJS", draft.executor);
            // A draft executor is kept, and m_executorClient is tied to the draft's client.
            m_executorClient = draft.client;
        } else {
            DefaultExecutor();
        }
    });
    // The draft is held until SaveRequest inserts the request and adds its device.
    m_draftDevice = draft;
    return true;
}

bool RequestCommands::EditRequest() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (!p.isOpen() || p.isEditing() || p.isEmpty()) return false;
    if (!kit::RequireRight(m_rights.edit, m_window)) return false;
    if (!TryDataAction(m_window, [&] { p.edit(); })) return false;
    // This snapshot holds the values before the edit, for sendNotices to compare with.
    m_snapshot = snapshotOfCurrent();
    m_executorClient = p.value("ISKLIENT").toInt();
    ClientChoice();
    return true;
}

void RequestCommands::CancelRequest() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // The draft device is dropped even when no edit was open.
    m_draftDevice = {};
    if (p.isEditing()) TryDataAction(m_window, [&] { p.cancel(); });
}

// --- Client choice -------------------------------------------------------------

void RequestCommands::ClientChoice() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (p.currentRow() < 0) return;
    const int client = p.value("ISKLIENT").toInt();
    TryDataAction(m_window, [&] {
        // Contacts are reloaded only while editing, and the combos are emptied first so a failed
        // load does not leave the previous client's entries. Contract panels are loaded when
        // browsing too.
        if (p.isEditing()) {
            m_contacts = {};
            m_page.cmbAdrese->setEntries({});
            m_page.cmbPersona->setEntries({});
            m_contacts = LoadClientContacts(database(), client);
            m_page.cmbAdrese->setEntries(m_contacts.addresses);
            m_page.cmbPersona->setEntries(m_contacts.persons);
        }
        const ContractPanels panels = LoadContractPanels(database(), client);
        if (showPanels) showPanels(panels);
    });
}

void RequestCommands::DefaultExecutor() {
    TryDataAction(m_window, [&] { TakeClientsAgent(m_data.O_SERVIS_PIET, m_executorClient); });
}

void RequestCommands::RequesterChosen(const QVariant& agent) {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    data::Dataset& agents = m_data.N_AGENTS;
    if (!p.isEditing() || agent.isNull()) return;
    if (!agents.locate("ISN", agent)) return;
    const std::optional<int> department = util::OptionalInt(agents.value("ISNODALA"));
    // A null agent, an agent missing from N_AGENTS, or a department below 1 leaves ISNODALA
    // unchanged.
    if (department && *department >= 1)
        TryDataAction(m_window, [&] { p.setValue("ISNODALA", *department); });
}

void RequestCommands::PersonChosen(int index) {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (!p.isEditing()) return;
    TryDataAction(m_window, [&] { p.setValue("TELEFONS", m_contacts.phoneAt(index)); });
}

// --- Save --------------------------------------------------------------------

RequestSnapshot RequestCommands::snapshotOfCurrent() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // The snapshot fields are address, phone, person, kind, executor, notes and status, in that
    // order.
    return {p.value("ADRESE").toString(),
            p.value("TELEFONS").toString(),
            p.value("PERSONA").toString(),
            util::OptionalInt(p.value("KONS_VEIDS")),
            util::OptionalInt(p.value("ISIZPILDITAJS")),
            p.value("PIEZIMES").toString(),
            p.value("STATUSS").toString()};
}

bool RequestCommands::SaveRequest() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (!p.isEditing()) return false;
    kit::FocusControl(m_window, controls::Klients);

    RequestValues v = ReadRequestValues(p);
    // The chosen client's contract end, read from the client list without
    // moving the request.
    if (v.client && m_data.N_KLIENT.locate("ISN", *v.client))
        v.contractEnd = m_data.N_KLIENT.value("LIGLIDZ").toDate();

    RequestSaveOptions options;
    options.morvelaOrg = morvelaOrg && morvelaOrg();
    RequestSaveResult result;
    if (!TryDataAction(m_window, [&] { result = CheckRequestSave(database(), v, options); }))
        return false;
    // A question answered yes reruns the check with contractDateConfirmed set, and that second
    // result decides. A no returns to the field the check named.
    if (result.check.kind == CheckResult::Kind::Ask) {
        if (!Dialogs::askYesNo(m_window, result.check.message)) {
            kit::FocusControl(m_window, result.check.focus);
            return false;
        }
        options.contractDateConfirmed = true;
        if (!TryDataAction(m_window, [&] { result = CheckRequestSave(database(), v, options); }))
            return false;
    }
    // The notices are shown even when the check then refuses the save.
    for (const QString& notice : result.notices) Dialogs::information(m_window, notice);
    if (!kit::ShowCheck(m_window, result.check)) return false;

    if (!TryDataAction(m_window, [&] { p.setValue("NUMURS", result.number); })) return false;
    // Only a new request updates the defaults. A missing value is stored as -1.
    if (v.inserting) {
        m_defaults.requester = v.requester.value_or(-1);
        m_defaults.requestKind = v.kind.value_or(-1);
        m_defaults.requestDepartment = v.department.value_or(-1);
    }
    // The filter is widened for the request's date and plan date, so the saved request stays in
    // the list.
    m_filter.Widen(v.date, v.planDate);

    // The snapshot is taken before the write, so the notices use the values as entered.
    const RequestSnapshot now = snapshotOfCurrent();
    if (!writeRequest(v.inserting)) return false;
    if (v.inserting && m_draftDevice.goods > 0) {
        // std::exchange empties the draft before its device is added, so the device is attempted
        // only once.
        const kit::RequestDraft device = std::exchange(m_draftDevice, {});
        TryDataAction(m_window, [&] {
            AddRequestDevice(
                database(), p.value("ISN").toInt(), device.goods,
                device.serialItem > 0 ? std::optional<int>(device.serialItem) : std::nullopt);
        });
    }
    TryDataAction(m_window, [&] {
        // The devices are attached again, since NewRequest detached them.
        m_data.O_DETALAS.attachMaster();
        m_data.O_DETALAS.reopen();
    });
    sendNotices(v.inserting, now);
    return true;
}

bool RequestCommands::writeRequest(bool inserting) {
    // Another user may store the same number between the check and this
    // post: the unique index refuses it, and the request takes the next one,
    // as for a number found taken before.
    return kit::WriteNumbered(m_window, m_data.O_SERVIS_PIET, inserting, ServiceRequestNumbers());
}

void RequestCommands::showNoticeResult(const NoticeOutcome& result) {
    // An empty text means there is nothing to show.
    const QString& text = result.text;
    if (text.isEmpty()) return;
    if (result.failed)
        Dialogs::error(m_window, text);
    else
        Dialogs::information(m_window, text);
}

void RequestCommands::sendNotices(bool inserting, const RequestSnapshot& now) {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // A DbError while reading values or sending is shown as a database error. Each other outcome
    // is shown through showNoticeResult.
    try {
        db::Database& db = database();
        const int kind = p.value("KONS_VEIDS").toInt();
        const RequestNotices plan =
            PlanRequestNotices(inserting, ReadKindMailFlags(db, kind), m_snapshot, now);
        const int requester = p.value("ISPIETEICEJS").toInt();
        const int client = p.value("ISKLIENT").toInt();
        if (plan.executor) {
            showNoticeResult(SendNotice(db, Notice::NewRequest, [&] {
                NewRequestNoticeValues n;
                n.executor = ReadAgentContact(db, p.value("ISIZPILDITAJS").toInt());
                n.requester = ReadAgentContact(db, requester);
                n.clientName = util::GetNotUseString(db, "N_KLIENT", client, "GNOS");
                n.address = now.address;
                n.phone = now.phone;
                n.person = now.person;
                n.kindName = util::GetNotUseString(db, "N_VEIDI", kind, "GNOS");
                n.planDate = p.value("PLAN_DAT").toDate();
                n.planTime = p.value("PLAN_LAIKS").toString();
                n.planDuration = p.value("PLAN_ILGUMS").toDouble();
                n.number = p.value("NUMURS").toString();
                n.description = now.description;
                return NewRequestNotice(n, mail::ConfiguredSmsGateways());
            }));
        }
        if (plan.offerClient) {
            showNoticeResult(SendNotice(db, Notice::Registration, [&]() -> NoticeResult {
                // If the user declines, a default NoticeResult is returned and nothing is built.
                if (!Dialogs::askYesNo(m_window, kAskClientNotice)) return {};
                RegistrationNoticeValues r;
                r.requester = ReadAgentContact(db, requester);
                r.orgName = core::ReadOrganisation(db).name;
                r.contactEmail = ClientContactEmail(db, client, now.person);
                r.person = now.person;
                r.number = p.value("NUMURS").toString();
                r.description = now.description;
                r.date = p.value("DATUMS").toDate();
                r.status = now.status;
                return RegistrationNotice(r);
            }));
        }
    } catch (const db::DbError& e) {
        Dialogs::databaseError(m_window, e);
    }
}

// --- Reject and undo -----------------------------------------------------------

// --- Copies ----------------------------------------------------------------------

void RequestCommands::CopyToClients() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (!p.isOpen() || p.isEditing() || p.currentRow() < 0) return;
    if (!kit::RequireRight(m_rights.create, m_window)) return;
    // Only requests that status::IsNotDone accepts are copied.
    if (!status::IsNotDone(p.value("STATUSS").toString())) {
        Dialogs::information(m_window, "Pieteikums ir izpildīts!");
        return;
    }
    const QList<int> clients = chooseClients ? chooseClients() : QList<int>();
    if (clients.isEmpty()) return;
    // The copy is taken before the loop, because NewRequest appends a row and moves away from the
    // original.
    const QVariantMap copy = copyOfCurrent();
    for (int client : clients) {
        // Each client gets its own new request, saved before the next one starts. A refusal stops
        // the loop, and the remaining clients get no copy.
        if (!NewRequest()) return;
        const bool ok = TryDataAction(m_window, [&] {
            for (auto it = copy.cbegin(); it != copy.cend(); ++it)
                if (it.key() != "NUMURS") p.setValue(it.key(), it.value());
            p.setValue("ISKLIENT", client);
            // A missing planned duration becomes 1.
            if (copy.value("PLAN_ILGUMS").isNull()) p.setValue("PLAN_ILGUMS", 1);
            // The copy reaches this client's own address and telephone, never
            // another client's contact person.
            const CopiedContacts contacts =
                ContactsForCopy(LoadClientContacts(database(), client),
                                util::GetNotUseString(database(), "N_KLIENT", client, "TELEFONS"),
                                copy.value("ADRESE").toString(), copy.value("PERSONA").toString());
            // Empty contact texts are written as null.
            const auto text = [](const QString& t) { return t.isEmpty() ? QVariant() : t; };
            p.setValue("ADRESE", text(contacts.address));
            p.setValue("PERSONA", text(contacts.person));
            p.setValue("TELEFONS", text(contacts.phone));
        });
        ClientChoice();
        // The copy keeps the copied executor, whoever the client's agent is.
        m_executorClient = client;
        // A copy that cannot be saved stays in editing for the user.
        if (!ok || !SaveRequest()) return;
    }
}

bool RequestCommands::QuickCopy() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (!p.isOpen() || p.isEditing() || p.currentRow() < 0) return false;
    const QVariantMap copy = copyOfCurrent();
    if (!NewRequest()) return false;
    const bool ok = TryDataAction(m_window, [&] {
        for (auto it = copy.cbegin(); it != copy.cend(); ++it)
            if (it.key() != "NUMURS" && it.key() != "NOR_STATUS" && it.key() != "STATUSS")
                p.setValue(it.key(), it.value());
        if (copy.value("PLAN_ILGUMS").isNull()) p.setValue("PLAN_ILGUMS", 1);
    });
    m_executorClient = p.value("ISKLIENT").toInt();
    ClientChoice();
    return ok;
}

// found stays false when there is no such ISN or the query fails, and number and date are then
// left unchanged.
bool RequestCommands::ReadRequest(int isn, QString& number, QDate& date) {
    bool found = false;
    TryDataAction(m_window, [&] {
        db::Statement select(database(),
                             "SELECT NUMURS, DATUMS FROM O_SERVIS_PIET WHERE ISN = :ISN");
        select.set("ISN", isn).execute();
        if (select.next()) {
            number = select.value(0).toString();
            date = select.value(1).toDate();
            found = true;
        }
        select.close();
    });
    return found;
}

QVariantMap RequestCommands::copyOfCurrent() {
    QVariantMap copy;
    // Every column in kPietWrittenColumns is copied from the current row.
    for (const QString& column : kPietWrittenColumns)
        copy.insert(column, m_data.O_SERVIS_PIET.value(column));
    return copy;
}

}  // namespace dx::service
