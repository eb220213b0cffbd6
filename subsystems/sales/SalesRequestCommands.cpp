/*
 * Carries out the request page's commands on O_REALIZ_PIET: new, edit, cancel, save, quick copy,
 * reject and print. The list's own filter and refresh go through FilteredListPage. Goods lines are
 * handled by a GoodsLineCommands instance bound to O_DETALAS_PIET. Three pieces of state carry
 * over between calls: m_executorClient, the client that the loaded address, person and agent
 * belong to; m_copyFrom, the source of an unsaved quick copy; and m_contacts, the chosen client's
 * addresses, persons, phones and agents. An edit starts in NewRequest, EditRequest or QuickCopy,
 * follows client changes through ClientChosen, ClientLeft and PersonChosen, and ends in
 * SaveRequest or CancelRequest.
 */
#include "sales/SalesRequestCommands.h"

#include <QLineEdit>
#include <QWidget>

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "kit/Checks.h"
#include "kit/Navigation.h"
#include "kit/NumberedWrite.h"
#include "kit/StatusProgress.h"
#include "mail/Sms.h"
#include "sales/GoodsLineCommands.h"
#include "sales/SalesFilterDialogs.h"
#include "sales/SalesPages.h"
#include "sales/TRealizPietData.h"
#include "sales/logic/ControlNames.h"
#include "sales/logic/SalesMail.h"
#include "sales/logic/SalesSave.h"
#include "service/logic/RequestFilter.h"
#include "util/Clock.h"
#include "widgets/DbGrid.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::sales {
namespace {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

// The fields a quick copy leaves at the new request's own values.
const QStringList kNotCopied = {"NUMURS", "NOR_STATUS", "STATUSS",   "DATUMS",
                                "LAIKS",  "PLAN_DAT",   "PLAN_LAIKS"};

}  // namespace

// m_reject acts on the current request, and whether it may do so depends on the reject right.
SalesRequestCommands::SalesRequestCommands(TRealizPietData& data, SalesRequestPage& page,
                                           SalesDefaults& defaults,
                                           const kit::CommandRights& rights,
                                           const kit::Navigation* navigation, QWidget* window)
    : FilteredListPage(SalesRequestQuery(),
                       &defaults.requestOrder),
      m_data(data),
      m_page(page),
      m_defaults(defaults),
      m_rights(rights),
      m_navigation(navigation),
      m_window(window),
      m_reject(data.O_REALIZ_PIET, m_rights.reject, window) {
    SetListGrid(page.dbgPiet);
    m_lines = std::make_unique<GoodsLineCommands>(LineOwner::Request, data.O_REALIZ_PIET,
                                                  data.O_DETALAS_PIET, page.goods, navigation,
                                                  rights.edit, window);
    // Only a flag of "F" goes on to reset the sheets. It sets NOR_STATUS back to 'F' on every
    // sheet whose ISPARENT is this request's ISN with ISPARENT_FLAG 'RP'. Any other flag leaves
    // the sheets as they are.
    m_reject.alsoWrite = [this](const QString& flag) {
        // Undoing a request's rejection undoes its sheets' too.
        if (flag != QLatin1String("F")) return;
        db::Statement sheets(database(),
                             "UPDATE O_REALIZ_IZP SET NOR_STATUS = 'F' "
                             "WHERE ISPARENT = :isn AND ISPARENT_FLAG = 'RP'");
        sheets.set("isn", m_data.O_REALIZ_PIET.value("ISN")).execute();
    };
    // After the write the request list reopens, and the sheet list does too when the window has
    // set refreshSheets.
    m_reject.afterWrite = [this](bool) {
        Refresh();
        if (refreshSheets) refreshSheets();
    };
}

SalesRequestCommands::~SalesRequestCommands() = default;

db::Database& SalesRequestCommands::database() { return m_data.O_REALIZ_PIET.database(); }

data::Dataset& SalesRequestCommands::List() { return m_data.O_REALIZ_PIET; }

// Copy is never offered. Print is offered only when a navigation with a printout handler exists.
// Every other command is offered.
bool SalesRequestCommands::Offers(Command command) const {
    if (command == Command::Copy) return false;
    if (command == Command::Print) return m_navigation && bool(m_navigation->salesRequestPrintout);
    return true;
}

void SalesRequestCommands::Run(Command command) {
    // The list's own commands, such as Filter, are handled first; the switch sees only the rest.
    if (RunListCommand(command)) return;
    switch (command) {
        case Command::New:
            NewRequest();
            break;
        case Command::Edit:
            EditRequest();
            break;
        case Command::Save:
            SaveRequest();
            break;
        case Command::Cancel:
            CancelRequest();
            break;
        case Command::QuickCopy:
            QuickCopy();
            break;
        case Command::Reject:
            m_reject.Reject();
            break;
        case Command::Print: {
            data::Dataset& p = m_data.O_REALIZ_PIET;
            // Offers is checked again because m_navigation may be null and Run can be called for
            // any command.
            if (Offers(Command::Print) && p.isOpen() && p.currentRow() >= 0)
                m_navigation->salesRequestPrintout(p.value("ISN").toInt());
            break;
        }
        case Command::Copy:
        case Command::Filter:  // (the list's own: RunListCommand)
        case Command::Refresh:
            break;
    }
}

kit::FilterDialog& SalesRequestCommands::ListFilter() { return Filter(); }

TRealizPietFiltrs& SalesRequestCommands::Filter() {
    // The dialog is created once and parented to the window. Later calls reuse it, so its choices
    // persist between showings.
    if (!m_filter) m_filter = new TRealizPietFiltrs(m_data, m_window);
    return *m_filter;
}

void SalesRequestCommands::Refresh() {
    // The lines are reattached and reopened inside the reopen step, which relinks them after
    // NewRequest detached them.
    ReopenList(m_window, m_data.O_REALIZ_PIET, [&] {
        m_data.O_DETALAS_PIET.attachMaster();
        m_data.O_DETALAS_PIET.reopen();
    });
    m_page.ShowStatus();
}

// Returns false when no request has this ISN or the query fails, because found stays false in both
// cases. Otherwise it drops any pending edit, narrows the filter to this request with rejected
// rows included, rebuilds, refreshes, and returns whether the row could be located.
bool SalesRequestCommands::OpenOn(int isn) {
    QString number;
    QDate date;
    QDate planDate;
    bool found = false;
    TryDataAction(m_window, [&] {
        db::Statement select(database(),
                             "SELECT NUMURS, DATUMS, PLAN_DAT FROM O_REALIZ_PIET WHERE ISN = :ISN");
        select.set("ISN", isn).execute();
        if (select.next()) {
            number = select.value(0).toString();
            date = select.value(1).toDate();
            planDate = select.value(2).toDate();
            found = true;
        }
        select.close();
    });
    if (!found) return false;
    CancelRequest();
    Filter().SetToOneRequest(number, date, planDate);
    // The request asked for is shown, rejected or not.
    SalesRequestFilter narrowed = Filter().Choices();
    narrowed.withRejected = true;
    Filter().ShowChoices(narrowed);
    Filter().Build();
    Refresh();
    return m_data.O_REALIZ_PIET.locate("ISN", isn);
}

// --- New, edit, cancel ------------------------------------------------------------

bool SalesRequestCommands::NewRequest() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    // New is refused during an edit or without the create right. A closed list is opened first so
    // append has a dataset to work on.
    if (p.isEditing() || !kit::RequireRight(m_rights.create, m_window)) return false;
    if (!p.isOpen()) Refresh();
    const bool ok = TryDataAction(m_window, [&] {
        // The number is taken before append; an empty number leaves NUMURS unset until the save
        // check assigns one.
        const QString number = NextSalesNumber(database(), SalesRequestNumbers());
        // The lines are detached and closed so the previous request's lines do not show under the
        // new, unsaved one.
        m_data.O_DETALAS_PIET.detachMaster();
        m_data.O_DETALAS_PIET.close();
        const QDate today = util::Clock::today();
        const QTime now = util::Clock::time();
        p.append();
        // A remembered requester or department is applied only when its key is still present in
        // its lookup list; -1 or 0 skips it.
        if (m_defaults.requester > 0 && m_data.N_AGENTS.locate("ISN", m_defaults.requester))
            p.setValue("ISPIETEICEJS", m_defaults.requester);
        p.setValue("DATUMS", today);
        p.setValue("LAIKS", now.toString("hh:mm:ss"));
        // ISKLIENT starts at 1, and m_executorClient is set to the same value below. A first real
        // client choice therefore counts as a change and clears the address and person.
        p.setValue("ISKLIENT", 1);
        if (m_defaults.requestDepartment > 0 &&
            m_data.N_DEPART.locate("ISN", m_defaults.requestDepartment))
            p.setValue("ISNODALA", m_defaults.requestDepartment);
        // Planned for the next day at the same clock time: a request made today at 10:15:00 is
        // planned for tomorrow at 10:15:00.
        p.setValue("PLAN_DAT", today.addDays(1));
        p.setValue("PLAN_LAIKS", now.toString("hh:mm:ss"));
        if (!number.isEmpty()) p.setValue("NUMURS", number);
    });
    if (!ok) return false;
    m_executorClient = 1;
    m_copyFrom = 0;
    m_contacts = {};
    m_page.cmbAdrese->setEntries({});
    m_page.cmbPersona->setEntries({});
    m_page.edKlientaMekl->setEnabled(true);
    m_page.edKlientaMekl->clear();
    m_page.edKlientaMekl->setFocus();
    return true;
}

// Fails when NewRequest fails, or when setting the agent and client fails.
bool SalesRequestCommands::NewRequestFor(int client, int agent) {
    if (!NewRequest()) return false;
    data::Dataset& p = m_data.O_REALIZ_PIET;
    if (!TryDataAction(m_window, [&] {
            p.setValue("ISIZPILDITAJS", agent);
            p.setValue("ISKLIENT", client);
        }))
        return false;
    // The sheet's agent stays the executor, whoever the client's agent is.
    m_executorClient = client;
    LoadContacts();
    return true;
}

bool SalesRequestCommands::EditRequest() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    // Edit needs an open list positioned on a row, no edit already running, and the edit right.
    if (!p.isOpen() || p.isEditing() || p.currentRow() < 0) return false;
    if (!kit::RequireRight(m_rights.edit, m_window)) return false;
    if (!TryDataAction(m_window, [&] { p.edit(); })) return false;
    // The loaded client becomes the reference point, so only choosing a different client clears
    // ADRESE and PERSONA.
    m_executorClient = p.value("ISKLIENT").toInt();
    m_copyFrom = 0;
    LoadContacts();
    return true;
}

void SalesRequestCommands::CancelRequest() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    m_copyFrom = 0;
    if (p.isEditing()) TryDataAction(m_window, [&] { p.cancel(); });
    // Lines deleted during the edit are put back and reloaded, so a cancel leaves the lines as
    // they were stored.
    m_lines->RestoreDeleted();
    m_lines->Reopen();
    m_page.ShowStatus();
}

// --- Client choice ------------------------------------------------------------------

void SalesRequestCommands::LoadContacts() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    // Outside an edit, the combos keep whatever entries they have.
    if (!p.isEditing()) return;
    const int client = p.value("ISKLIENT").toInt();
    m_contacts = {};
    // A failed load leaves empty lists, so the combos offer nothing rather than another client's
    // entries.
    if (!TryDataAction(m_window,
                       [&] { m_contacts = service::LoadClientContacts(database(), client); }))
        m_contacts = {};
    m_page.cmbAdrese->setEntries(m_contacts.addresses);
    m_page.cmbPersona->setEntries(m_contacts.persons);
}

void SalesRequestCommands::ClientChosen() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    if (!p.isEditing()) return;
    // Another client's address and person do not stay with this one.
    if (p.value("ISKLIENT").toInt() != m_executorClient)
        TryDataAction(m_window, [&] {
            p.setValue("ADRESE", QVariant());
            p.setValue("PERSONA", QVariant());
        });
    LoadContacts();
}

void SalesRequestCommands::ClientLeft() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    if (!p.isEditing()) return;
    LoadContacts();
    TryDataAction(m_window, [&] { service::TakeClientsAgent(p, m_executorClient); });
}

// The index points into the loaded contacts. A positive agent becomes the executor, and an empty
// phone stores null in TELEFONS instead of "".
void SalesRequestCommands::PersonChosen(int index) {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    if (!p.isEditing()) return;
    TryDataAction(m_window, [&] {
        if (const int agent = m_contacts.agentAt(index); agent > 0)
            p.setValue("ISIZPILDITAJS", agent);
        const QString phone = m_contacts.phoneAt(index);
        p.setValue("TELEFONS", phone.isEmpty() ? QVariant() : QVariant(phone));
    });
}

// --- Save ----------------------------------------------------------------------------

bool SalesRequestCommands::SaveRequest() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    if (!p.isEditing()) return false;
    // The value being typed reaches its field.
    kit::FocusControl(m_window, controls::Klients);

    // Read after the focus move, so these values include anything still being typed in the client
    // control.
    const SalesRequestValues v = ReadSalesRequestValues(p);

    SalesRequestSaveResult result;
    if (!TryDataAction(m_window, [&] { result = CheckSalesRequestSave(database(), v); }))
        return false;
    for (const QString& notice : result.notices) Dialogs::information(m_window, notice);
    if (!result.check.ok()) {
        // A failed check with no control to focus is shown as an error. With a control named, it
        // is shown as information and focus moves to that control.
        if (result.check.focus.isEmpty())
            Dialogs::error(m_window, result.check.message);
        else
            Dialogs::information(m_window, result.check.message);
        kit::FocusControl(m_window, result.check.focus);
        return false;
    }
    // The check's number replaces whatever the form held, because it may differ from the number
    // taken when the request was created.
    if (!TryDataAction(m_window, [&] { p.setValue("NUMURS", result.number); })) return false;

    // The saved request stays listed: the filter takes in its dates.
    Filter().Widen(v.date, v.planDate);
    // Store and Build run before the write, so the Refresh after the write already lists the saved
    // request.
    Filter().Store();
    Filter().Build();
    if (!writeRequest(v.inserting)) return false;
    const int isn = p.value("ISN").toInt();
    // Only inserts update the defaults. A missing requester or department stores -1, which
    // NewRequest skips because it requires a value above 0.
    if (v.inserting) {
        m_defaults.requester = v.requester.value_or(-1);
        m_defaults.requestDepartment = v.department.value_or(-1);
    }
    // The save succeeded, so the lines deleted during the edit stay deleted.
    m_lines->ForgetDeleted();
    // A quick copy takes the source's lines, in their order, with keys of
    // their own.
    if (v.inserting && m_copyFrom > 0) {
        const int from = m_copyFrom;
        TryDataAction(m_window, [&] {
            data::WriteAndCommit(database(), [&] { CopyRequestLines(database(), from, isn); });
        });
    }
    // Cleared even when copying the lines failed, so a later save never copies them again.
    m_copyFrom = 0;
    Refresh();
    // Refresh moves the cursor, so the saved request is located again by its key.
    p.locate("ISN", isn);
    if (refreshSheets) refreshSheets();
    // A missing requester or executor is passed as 0 to the mail rule.
    if (MailsExecutor(v.requester.value_or(0), v.executor.value_or(0))) mailExecutor(isn);
    return true;
}

bool SalesRequestCommands::writeRequest(bool inserting) {
    // Another user may store the same number between the check and this
    // post: the unique index refuses it and the request takes the next one.
    return kit::WriteNumbered(m_window, m_data.O_REALIZ_PIET, inserting, SalesRequestNumbers());
}

// The progress has two steps: one after composing the mail and one after sending it. Database
// errors are shown and go no further. An outcome with empty text shows nothing, and a failed
// outcome shows as an error.
void SalesRequestCommands::mailExecutor(int isn) {
    // The request is saved and committed: whatever the mail comes to, it stays.
    try {
        db::Database& db = database();
        std::optional<service::NoticeOutcome> sent;
        {
            kit::StatusProgress progress(m_window, kSendingToAgent, 2);
            sent = service::SendComposedMail(db, kSalesMailNoHost, [&] {
                auto composed =
                    SalesRequestMail(ReadSalesMailValues(db, isn), mail::ConfiguredSmsGateways());
                progress.Step();
                return composed;
            });
            progress.Step();
        }
        const service::NoticeOutcome& outcome = *sent;
        if (outcome.text.isEmpty()) return;
        if (outcome.failed)
            Dialogs::error(m_window, outcome.text);
        else
            Dialogs::information(m_window, outcome.text);
    } catch (const db::DbError& e) {
        Dialogs::databaseError(m_window, e);
    }
}

// --- Reject and undo ---------------------------------------------------------------

// --- Quick copy -----------------------------------------------------------------------

bool SalesRequestCommands::QuickCopy() {
    // Refused during an edit, when no request is selected, or without the create right.
    data::Dataset& p = m_data.O_REALIZ_PIET;
    if (p.isEditing()) return false;
    if (!p.isOpen() || p.currentRow() < 0) {
        Dialogs::information(m_window, "Pieteikums nav izvēlēts!");
        return false;
    }
    if (!kit::RequireRight(m_rights.create, m_window)) return false;
    const int source = p.value("ISN").toInt();
    // The values are collected before NewRequest, because append moves the current row away from
    // the source.
    QVariantMap copy;
    for (const QString& column : kRequestWrittenColumns)
        if (!kNotCopied.contains(column)) copy.insert(column, p.value(column));
    if (!NewRequest()) return false;
    if (!TryDataAction(m_window, [&] {
            for (auto it = copy.cbegin(); it != copy.cend(); ++it) p.setValue(it.key(), it.value());
        }))
        return false;
    // The copied client becomes the reference point, so its copied address and person stay unless
    // another client is chosen.
    m_executorClient = p.value("ISKLIENT").toInt();
    // The copy stays unsaved for the user to change: "Saglabāt" stores it
    // with the source's lines, "Atcelt" leaves nothing behind.
    m_copyFrom = source;
    LoadContacts();
    return true;
}

}  // namespace dx::sales
