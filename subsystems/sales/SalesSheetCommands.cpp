/*
 * Drives the execution sheet list page. Run passes list-level commands to the base class and sends
 * the rest to new, edit, save, cancel or reject. Every new sheet, blank or made from the current
 * request, goes through newRow, which takes the next number, appends a row and lets the caller
 * fill it. While m_copyLines is set, the goods grid shows the request's lines and Refresh and
 * newRow leave the sheet lines alone; showOwnLines or a finished save turns it back. SaveSheet
 * checks the values, writes the sheet with the request's status, and then copies lines and makes
 * the follow-up request in separate commits.
 */
#include "sales/SalesSheetCommands.h"

#include <QLineEdit>
#include <QWidget>

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "kit/Checks.h"
#include "kit/Navigation.h"
#include "sales/GoodsLineCommands.h"
#include "sales/SalesFilterDialogs.h"
#include "sales/SalesPages.h"
#include "sales/SheetTimes.h"
#include "sales/TRealizPietData.h"
#include "sales/logic/ControlNames.h"
#include "sales/logic/SalesSave.h"
#include "sales/logic/Texts.h"
#include "service/logic/RequestFilter.h"
#include "util/Clock.h"
#include "util/Optional.h"
#include "util/Text.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::sales {
namespace {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

}  // namespace

// The list's sort order is kept in the shared defaults, so a change of order stays there for the
// other users of those defaults.
SalesSheetCommands::SalesSheetCommands(TRealizPietData& data, SalesSheetPage& page,
                                       SalesDefaults& defaults, const kit::CommandRights& rights,
                                       const kit::Navigation* navigation, QWidget* window)
    : FilteredListPage(SalesSheetQuery(),
                       &defaults.sheetOrder),
      m_data(data),
      m_page(page),
      m_defaults(defaults),
      m_rights(rights),
      m_navigation(navigation),
      m_window(window),
      m_reject(data.O_REALIZ_IZP, m_rights.reject, window) {
    SetListGrid(page.dbgIzp);
    // After a reject mark is written, both lists are reloaded; refreshRequests runs only if the
    // window has set it.
    m_reject.afterWrite = [this](bool) {
        if (refreshRequests) refreshRequests();
        Refresh();
    };
    // The sheet's goods lines follow the sheet list as their master and are editable only with the
    // edit right.
    m_lines =
        std::make_unique<GoodsLineCommands>(LineOwner::Sheet, data.O_REALIZ_IZP, data.O_DETALAS_IZP,
                                            page.goods, navigation, rights.edit, window);
    // The duration shown in edIlgums is recomputed after each reload, new row, cancel and save.
    m_times = std::make_unique<SheetTimes>(data.O_REALIZ_IZP, *page.edIlgums);
}

SalesSheetCommands::~SalesSheetCommands() = default;

db::Database& SalesSheetCommands::database() { return m_data.O_REALIZ_IZP.database(); }

data::Dataset& SalesSheetCommands::List() { return m_data.O_REALIZ_IZP; }

// Run ignores these three if they still arrive.
bool SalesSheetCommands::Offers(Command command) const {
    return command != Command::Print && command != Command::Copy && command != Command::QuickCopy;
}

void SalesSheetCommands::Run(Command command) {
    // RunListCommand takes the list's own commands first, and only what it leaves reaches the
    // switch.
    if (RunListCommand(command)) return;
    switch (command) {
        case Command::New:
            NewSheet();
            break;
        case Command::Edit:
            EditSheet();
            break;
        case Command::Save:
            SaveSheet();
            break;
        case Command::Cancel:
            CancelSheet();
            break;
        case Command::Reject:
            m_reject.Reject();
            break;
        case Command::Copy:
        case Command::QuickCopy:
        case Command::Print:
        case Command::Filter:  // (the list's own: RunListCommand)
        case Command::Refresh:
            break;
    }
}

kit::FilterDialog& SalesSheetCommands::ListFilter() { return Filter(); }

TRealizIzpFiltrs& SalesSheetCommands::Filter() {
    // The filter dialog is built on first use, either by the list filter command or by OpenOn.
    if (!m_filter) m_filter = new TRealizIzpFiltrs(m_data, m_window);
    return *m_filter;
}

void SalesSheetCommands::Refresh() {
    // The reload step relinks the sheet lines to the sheet list and reopens them. It is skipped
    // while the grid shows request lines waiting to be copied, because newRow left the sheet lines
    // detached.
    ReopenList(m_window, m_data.O_REALIZ_IZP, [&] {
        if (m_copyLines) return;
        m_data.O_DETALAS_IZP.attachMaster();
        m_data.O_DETALAS_IZP.reopen();
    });
    m_times->Recompute();
    m_page.ShowStatus();
}

// A sheet being edited is dropped first. The current list is searched, and only on a miss are the
// sheet's client, agent and date read to narrow the filter.
bool SalesSheetCommands::OpenOn(int isn) {
    data::Dataset& s = m_data.O_REALIZ_IZP;
    if (s.isEditing()) CancelSheet();
    if (!s.isOpen()) Refresh();
    if (s.isOpen() && s.locate("ISN", isn)) return true;
    int client = -1;
    int agent = -1;
    QDate date;
    bool found = false;
    TryDataAction(m_window, [&] {
        db::Statement select(
            database(),
            "SELECT ISKLIENT, ISIZPILDITAJS, DATUMS FROM O_REALIZ_IZP WHERE ISN = :ISN");
        select.set("ISN", isn).execute();
        if (select.next()) {
            client = select.value(0).toInt();
            // A null executor is passed to the filter as -1.
            agent = select.value(1).isNull() ? -1 : select.value(1).toInt();
            date = select.value(2).toDate();
            found = true;
        }
        select.close();
    });
    if (!found) return false;
    // A sheet without a date passes any date range.
    const QDate from = date.isValid() ? date : util::Clock::today();
    Filter().SetToClientAndAgent(client, agent, from, from);
    // The sheet asked for is shown, rejected or not.
    SalesSheetFilter narrowed = Filter().Choices();
    narrowed.withRejected = true;
    Filter().ShowChoices(narrowed);
    // Build applies the narrowed choices to the query before Refresh reloads it, and the final
    // locate's result is the return value.
    Filter().Build();
    Refresh();
    return s.locate("ISN", isn);
}

// --- New sheets --------------------------------------------------------------------

bool SalesSheetCommands::newRow(const std::function<void(data::Dataset&)>& fill) {
    // The callers check rights and the editing state themselves. The number is fetched before
    // append, so if fetching it fails no row is left half made.
    data::Dataset& s = m_data.O_REALIZ_IZP;
    if (!s.isOpen()) Refresh();
    const bool ok = TryDataAction(m_window, [&] {
        const QString number = NextSalesNumber(database(), SalesSheetNumbers());
        if (!m_copyLines) {
            // The sheet lines are detached and closed so the unsaved sheet shows no lines of the
            // sheet that was current. This is skipped when copying, because the grid then shows
            // request lines.
            m_data.O_DETALAS_IZP.detachMaster();
            m_data.O_DETALAS_IZP.close();
        }
        s.append();
        s.setValue("DATUMS", util::Clock::today());
        fill(s);
        // An empty number leaves NUMURS as the append and fill left it.
        if (!number.isEmpty()) s.setValue("NUMURS", number);
    });
    if (!ok) {
        // On failure the grid returns to the sheet's own lines and m_copyLines, which
        // SheetFromRequest may have set, is cleared.
        showOwnLines();
        return false;
    }
    // The client search field is opened, emptied and focused so the user picks the client first.
    m_page.edKlientaMekl->setEnabled(true);
    m_page.edKlientaMekl->clear();
    m_page.edKlientaMekl->setFocus();
    m_times->Recompute();
    return true;
}

bool SalesSheetCommands::NewSheet() {
    data::Dataset& s = m_data.O_REALIZ_IZP;
    // Nothing happens while a sheet is being edited or without the create right.
    if (s.isEditing() || !kit::RequireRight(m_rights.create, m_window)) return false;
    return newRow([&](data::Dataset& row) {
        // The last saved agent and department are used only if they can still be located in their
        // lookup lists; otherwise the field stays empty.
        if (m_defaults.sheetAgent > 0 &&
            m_data.N_AGENTS_REALIZ_IZP.locate("ISN", m_defaults.sheetAgent))
            row.setValue("ISIZPILDITAJS", m_defaults.sheetAgent);
        row.setValue("ISKLIENT", 1);
        if (m_defaults.sheetDepartment > 0 &&
            m_data.N_DEPART.locate("ISN", m_defaults.sheetDepartment))
            row.setValue("ISNODALA", m_defaults.sheetDepartment);
    });
}

bool SalesSheetCommands::SheetFromRequest() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    data::Dataset& s = m_data.O_REALIZ_IZP;
    if (p.isEditing() || s.isEditing()) return false;
    if (!kit::RequireRight(m_rights.create, m_window)) return false;
    // A closed list or no current row gives 0, which leads to the "no request" message.
    const int request = p.isOpen() && p.currentRow() >= 0 ? p.value("ISN").toInt() : 0;
    if (request < 1) {
        Dialogs::information(m_window, "Nav pieteikuma!");
        return false;
    }
    // An executor of 0 or 1 counts as missing, and focus moves to the request's executor field.
    if (p.value("ISIZPILDITAJS").toInt() <= 1) {
        Dialogs::information(m_window, "Nav izpildītāja!");
        kit::FocusControl(m_window, controls::Izpilditajs);
        return false;
    }
    std::optional<int> existing;
    // A failed lookup stops here, with only the error that TryDataAction shows.
    if (!TryDataAction(m_window, [&] { existing = SheetOfRequest(database(), request); }))
        return false;
    if (existing && *existing > 0) {
        // One sheet per request: the one there is opened instead.
        Dialogs::information(m_window, "Šāda pieteikuma izpildes lapa jau eksistē!");
        if (showPage) showPage(1);
        OpenOn(*existing);
        return false;
    }
    // The request's values are taken before the page change moves anything.
    QVariantMap from;
    for (const char* field :
         {"ISIZPILDITAJS", "ISNODALA", "ISKLIENT", "TELEFONS", "PERSONA", "KONT_VEIDS"})
        from.insert(field, p.value(field));
    // Whether the request has lines is also read before the page changes.
    const bool hasLines = m_data.O_DETALAS_PIET.isOpen() && !m_data.O_DETALAS_PIET.isEmpty();
    if (showPage) showPage(1);
    // The question is asked only when the request has lines. A yes puts the request's lines in the
    // sheet's goods grid so the user sees what will be copied.
    if (hasLines && Dialogs::askYesNo(m_window, "Vai kopēt preces uz izpildes lapu?")) {
        m_copyLines = true;
        m_page.goods.grid->setDataset(&m_data.O_DETALAS_PIET);
    }
    // ISPARENT with the flag "RP" links the sheet to its request, and SaveSheet later uses it to
    // pass the status and copy the lines. The request's TELEFONS and PERSONA go into KONT_TALR and
    // KONT_PERSONA.
    const bool ok = newRow([&](data::Dataset& row) {
        row.setValue("ISPARENT", request);
        row.setValue("ISPARENT_FLAG", "RP");
        row.setValue("ISIZPILDITAJS", from.value("ISIZPILDITAJS"));
        row.setValue("ISNODALA", from.value("ISNODALA"));
        row.setValue("ISKLIENT", from.value("ISKLIENT"));
        row.setValue("KONT_TALR", from.value("TELEFONS"));
        row.setValue("KONT_PERSONA", from.value("PERSONA"));
        row.setValue("KONT_VEIDS", from.value("KONT_VEIDS"));
    });
    return ok;
}

bool SalesSheetCommands::FollowUpRequest() {
    data::Dataset& s = m_data.O_REALIZ_IZP;
    if (s.isEditing()) return false;
    const int sheet = s.isOpen() && s.currentRow() >= 0 ? s.value("ISN").toInt() : 0;
    if (sheet < 1) {
        Dialogs::information(m_window, "Nav realizacijas!");
        return false;
    }
    const int agent = s.value("ISIZPILDITAJS").toInt();
    // Here only an executor of 0 or less counts as missing, unlike the request check above.
    if (agent <= 0) {
        Dialogs::information(m_window, "Nav izpildītāja!");
        kit::FocusControl(m_window, controls::IzpIzpilditajs);
        return false;
    }
    const int client = s.value("ISKLIENT").toInt();
    // False when the window has not set newRequestFor; otherwise the request page's result.
    return newRequestFor && newRequestFor(client, agent);
}

// --- Edit, save, cancel --------------------------------------------------------------

bool SalesSheetCommands::EditSheet() {
    data::Dataset& s = m_data.O_REALIZ_IZP;
    // The edit right is checked only after these, so an unusable list gives no message.
    if (!s.isOpen() || s.isEditing() || s.currentRow() < 0) return false;
    if (!kit::RequireRight(m_rights.edit, m_window)) return false;
    return TryDataAction(m_window, [&] { s.edit(); });
}

void SalesSheetCommands::showOwnLines() {
    if (m_copyLines) {
        m_copyLines = false;
        m_page.goods.grid->setDataset(&m_data.O_DETALAS_IZP);
    }
    // The lines are reopened even when no copy was pending, so a cancel reloads them as they are
    // stored.
    m_lines->Reopen();
}

void SalesSheetCommands::CancelSheet() {
    data::Dataset& s = m_data.O_REALIZ_IZP;
    if (s.isEditing()) TryDataAction(m_window, [&] { s.cancel(); });
    // RestoreDeleted brings back lines deleted during the edit; SaveSheet calls ForgetDeleted
    // instead.
    m_lines->RestoreDeleted();
    showOwnLines();
    m_times->Recompute();
    m_page.ShowStatus();
}

bool SalesSheetCommands::SaveSheet() {
    data::Dataset& s = m_data.O_REALIZ_IZP;
    if (!s.isEditing()) return false;
    kit::FocusControl(m_window, "edIKlientaMekl");
    // This is read before the write, which ends the insert state.
    const bool inserting = s.state() == data::DatasetState::Insert;

    SalesSheetValues v;
    v.client = util::OptionalInt(s.value("ISKLIENT"));
    v.agent = util::OptionalInt(s.value("ISIZPILDITAJS"));
    v.department = util::OptionalInt(s.value("ISNODALA"));
    v.date = s.value("DATUMS").toDate();
    v.status = s.value("STATUSS").toString();
    v.nextAction = s.value("NEXT_ACTION").toString();
    v.nextActionDate = s.value("NEXT_ACT_DATE").toDate();
    v.km = util::OptionalInt(s.value("KM"));
    v.start = s.value("LAIKS_NO").toString();
    v.end = s.value("LAIKS_LIDZ").toString();
    SalesSheetSaveCheck check;
    // The check reads the database. A failed check shows an error box or an information box, as
    // errorBox says, and focuses the control it names.
    if (!TryDataAction(m_window, [&] { check = CheckSalesSheetSave(database(), v); })) return false;
    if (!check.check.ok()) {
        if (check.errorBox)
            Dialogs::error(m_window, check.check.message);
        else
            Dialogs::information(m_window, check.check.message);
        kit::FocusControl(m_window, check.check.focus);
        return false;
    }

    // The follow-up question comes before the write, and only when AsksForFollowUp allows it for
    // this insert and status.
    const bool followUp = AsksForFollowUp(inserting, v.status) &&
                          Dialogs::askYesNo(m_window, "Vai izveidot jaunu pieteikumu?");
    // A parent exists only when the trimmed flag is "RP", as set by SheetFromRequest. For example,
    // a flag of "RP " still counts.
    const std::optional<int> parent = s.value("ISPARENT_FLAG").toString().trimmed() == "RP"
                                          ? util::OptionalInt(s.value("ISPARENT"))
                                          : std::nullopt;
    const bool written = TryDataAction(m_window, [&] {
        if (check.kmToZero) s.setValue("KM", 0);
        const QString number = s.value("NUMURS").toString();
        // For example, " 123 " is trimmed to "123" and then padded by PadLeft15.
        if (!number.trimmed().isEmpty()) s.setValue("NUMURS", util::PadLeft15(number.trimmed()));
        // The sheet and its request's status go together.
        data::WriteRecord(s, [&] { PassStatusToRequest(database(), v.status, parent); });
    });
    if (!written) return false;
    // ISN is read after the write so the copy and the final locate use the saved sheet's key.
    const int isn = s.value("ISN").toInt();
    if (inserting) {
        // Only a new sheet's agent and department become the next NewSheet defaults. The value -1,
        // used when a field is empty, fails NewSheet's test for a value above 0.
        m_defaults.sheetAgent = v.agent.value_or(-1);
        m_defaults.sheetDepartment = v.department.value_or(-1);
    }
    // The lines deleted during the edit are now final.
    m_lines->ForgetDeleted();
    // The request's lines reach the new sheet, in their order.
    if (inserting && m_copyLines && parent) {
        // The copy and the follow-up run after the sheet is committed, each in its own commit. If
        // either fails, TryDataAction reports it and SaveSheet still returns true.
        TryDataAction(m_window, [&] {
            data::WriteAndCommit(database(),
                                 [&] { CopyRequestLinesToSheet(database(), *parent, isn); });
        });
    }
    if (followUp) {
        FollowUpSource source;
        // Any empty values reach the follow-up request as 0.
        source.client = v.client.value_or(0);
        source.agent = v.agent.value_or(0);
        source.department = v.department.value_or(0);
        source.phone = s.value("KONT_TALR").toString();
        source.person = s.value("KONT_PERSONA").toString();
        source.nextAction = v.nextAction;
        source.comments = s.value("PIEZIMES").toString();
        source.nextActionDate = v.nextActionDate;
        source.nextActionTime = s.value("NEXT_ACT_TIME").toString();
        FollowUpResult made;
        TryDataAction(m_window, [&] {
            data::WriteAndCommit(database(),
                                 [&] { made = CreateFollowUpRequest(database(), source); });
        });
        for (const QString& notice : made.notices) Dialogs::information(m_window, notice);
        // An error is shown only when creation failed and gave a message.
        if (!made.ok && !made.error.isEmpty()) Dialogs::error(m_window, made.error);
    }
    m_copyLines = false;
    // With m_copyLines cleared, Refresh relinks and reloads the sheet's own lines.
    m_page.goods.grid->setDataset(&m_data.O_DETALAS_IZP);
    if (refreshRequests) refreshRequests();
    Refresh();
    // The reload may move the cursor, so the saved sheet is located again.
    s.locate("ISN", isn);
    m_times->Recompute();
    return true;
}

// --- Reject and undo ---------------------------------------------------------------------

}  // namespace dx::sales
