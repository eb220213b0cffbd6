/*
 * Runs the document register's list. Register commands map onto new, edit, save, cancel and
 * reject. The ibqDokumenti dataset is reopened with a WHERE fragment and an ORDER BY clause built
 * from the stored "order_by" setting. The WHERE fragment comes from the filter form's selection
 * or, after OpenOnDocument, from the single ISN held in m_oneDocument until the next accepted
 * filter or window closing. Every method works on that one dataset and then refreshes the page's
 * receipt fields, editing mode and status line. Database steps run inside TryDataAction, and a
 * false result from it ends the command.
 */
#include "documents/DocumentList.h"

#include <QLineEdit>
#include <QWidget>

#include "core/TData.h"
#include "data/DatasetModel.h"
#include "data/ListQuery.h"
#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "documents/DocumentPage.h"
#include "documents/TDokRegAtlaseForm.h"
#include "documents/TDokRegData.h"
#include "documents/logic/DocumentRecord.h"
#include "kit/Checks.h"
#include "kit/NumberedWrite.h"
#include "service/logic/ClientContacts.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "util/Optional.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::documents {
namespace {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

// Section of the stored sort order; the defaults for a new document use its per-database variant
// through DatabaseSection.
const QString kSection = QStringLiteral("DokRegistrs");

}  // namespace

DocumentList::DocumentList(TDokRegData& data, DocumentPage& page, TDokRegAtlaseForm& filter,
                           core::TData& app, const kit::CommandRights& rights, QWidget* window)
    : m_data(data),
      m_page(page),
      m_filter(filter),
      m_app(app),
      m_rights(rights),
      m_window(window) {}

data::Dataset& DocumentList::List() { return m_data.ibqDokumenti; }

bool DocumentList::Offers(Command command) const { return kit::IsPlainRegisterCommand(command); }

// Any command not listed here does nothing. Filter reloads only when the filter dialog is
// accepted.
void DocumentList::Run(Command command) {
    switch (command) {
        case Command::New:
            NewDocument();
            break;
        case Command::Edit:
            EditDocument();
            break;
        case Command::Save:
            SaveDocument();
            break;
        case Command::Cancel:
            CancelDocument();
            break;
        case Command::Reject:
            RejectDocument();
            break;
        case Command::Filter:
            if (m_filter.Execute()) {
                // Leaving single-document mode first makes LoadDocuments use the filter's new
                // selection instead of the one ISN.
                m_oneDocument.reset();
                LoadDocuments();
            }
            break;
        default:
            break;
    }
}

// The bold title follows the stored order, or no title is bold when the setting does not parse.
// The three lookup lists are reopened, and the filter is built only when none is applied yet, so
// an applied selection survives showing the window again.
void DocumentList::WindowShown(bool) {
    const std::optional<DocumentOrder> order =
        ParseOrder(settings::ReadSettingString("order_by", kSection));
    m_page.dbgDokumenti->datasetModel()->setBoldTitle(order ? order->field : QString());
    TryDataAction(m_window, [&] {
        for (data::Dataset* list : {&m_data.ibqAgenti, &m_data.ibqKlients, &m_data.ibqNodalas})
            list->reopen();
    });
    if (!m_filter.Applied()) m_filter.Build();
    LoadDocuments();
}

// Closing drops any unsaved edit, leaves single-document mode and calls the filter's Restore, so
// the next showing starts from the filter again.
void DocumentList::WindowClosing() {
    CancelDocument();
    m_oneDocument.reset();
    m_filter.Restore();
}

void DocumentList::Reopen(const std::function<void()>& open) {
    data::ReopenAtCurrent(m_data.ibqDokumenti, open);
}

// The ORDER BY text is rebuilt from the setting on every load and is empty when the setting is
// missing or does not parse.
void DocumentList::LoadDocuments() {
    const std::optional<DocumentOrder> order =
        ParseOrder(settings::ReadSettingString("order_by", kSection));
    const QString orderBy = order ? OrderClause(*order) : QString();
    if (m_oneDocument) {
        // For example, m_oneDocument 1234 gives the fragment "O_D_H.ISN = 1234" with no
        // parameters. The text is built from an int.
        const data::SqlFragment one{"O_D_H.ISN = " + QString::number(*m_oneDocument), {}};
        TryDataAction(m_window, [&] { Reopen([&] { m_data.MakeSQL(one, orderBy); }); });
    } else {
        // Unlike the single-document branch, this call is not wrapped in TryDataAction here. The
        // filter calls back with its own WHERE fragment, and the reopen runs inside that callback.
        m_filter.OpenList(&m_page, [&](const data::SqlFragment& where) {
            Reopen([&] { m_data.MakeSQL(where, orderBy); });
        });
    }
    // Status and receipt fields follow whatever row the reopened list is on, and they are cleared
    // when there is no row.
    m_page.ShowStatus();
    m_page.ShowReceipt();
}

// Ignored while a document is being edited. When ClickedOrder gives no order, neither the setting
// nor the list changes.
void DocumentList::SortBy(const QString& field) {
    if (m_data.ibqDokumenti.isEditing()) return;
    const std::optional<DocumentOrder> order =
        ClickedOrder(settings::ReadSettingString("order_by", kSection), field);
    if (!order) return;
    // The clause text itself is stored, so the next ParseOrder reads back both the field and the
    // direction from it.
    settings::WriteSettingString(OrderClause(*order), "order_by", kSection);
    m_page.dbgDokumenti->datasetModel()->setBoldTitle(order->field);
    LoadDocuments();
}

// Refused while editing. The list is reopened on just this ISN, and only then is the cursor
// located on it.
void DocumentList::OpenOnDocument(int isn) {
    if (m_data.ibqDokumenti.isEditing()) return;
    m_oneDocument = isn;
    LoadDocuments();
    TryDataAction(m_window, [&] { m_data.ibqDokumenti.locate("ISN", isn); });
}

// Offers the type and dispatch combos the values already present in those columns. A query failure
// leaves the entries as they were.
void DocumentList::FillPickLists() {
    TryDataAction(m_window, [&] {
        db::Database& db = m_data.database();
        m_page.cmbDokTips->setEntries(UsedValues(db, "DOK_TIPS"));
        m_page.cmbKaNosutits->setEntries(UsedValues(db, "KANOSUTITS"));
    });
}

// --- New, edit, cancel -------------------------------------------------------

bool DocumentList::NewDocument() {
    data::Dataset& d = m_data.ibqDokumenti;
    FillPickLists();
    // FillPickLists runs before these checks, so the pick lists are refreshed even when the new
    // document is refused for a closed list, an edit in progress or a missing create right.
    if (!d.isOpen() || d.isEditing() || !kit::RequireRight(m_rights.create, m_window)) return false;
    const bool ok = TryDataAction(m_window, [&] {
        // The proposed number is read before append(). An empty result leaves INTER_NR unset, and
        // SaveDocument resolves a free number in any case.
        const QString next = NextInternalNumber(m_data.database());
        d.append();
        // A receiver or department never stored stays unchosen.
        const int receiver =
            settings::ReadSettingInt("issanemejs", settings::DatabaseSection(kSection));
        const int department =
            settings::ReadSettingInt("isnodala", settings::DatabaseSection(kSection));
        if (receiver > 0) d.setValue("ISAGENTS", receiver);
        if (department > 0) d.setValue("ISNODALA", department);
        d.setValue("DAT_SANEM", util::Clock::now());
        // Only the first 8 characters of the user name are stored, so "ADMINISTRATOR" becomes
        // "ADMINIST".
        d.setValue("IEVKODS", m_app.session().UserName.left(8));
        if (!next.isEmpty()) d.setValue("INTER_NR", next);
    });
    if (!ok) return false;
    // A new document has no client yet, so the address and person choices from the previous record
    // are cleared.
    m_page.cmbAdrese->setEntries({});
    m_page.cmbPersona->setEntries({});
    m_page.ShowReceipt();
    m_page.ShowEditing(true);
    m_page.dblcbSanemejs->setFocus();
    return true;
}

bool DocumentList::EditDocument() {
    data::Dataset& d = m_data.ibqDokumenti;
    // Needs an open list with a current row and no edit already in progress.
    if (!d.isOpen() || d.isEditing() || d.currentRow() < 0) return false;
    if (!kit::RequireRight(m_rights.edit, m_window)) return false;
    FillPickLists();
    const bool ok = TryDataAction(m_window, [&] {
        d.edit();
        d.setValue("REGKODS", m_app.session().UserName.left(8));
    });
    // If edit() succeeded but setting REGKODS threw, the half-started edit is cancelled so the
    // dataset does not stay in edit state.
    if (!ok) {
        if (d.isEditing()) d.cancel();
        return false;
    }
    m_page.ShowReceipt();
    m_page.ShowEditing(true);
    // Fills the address and person choices for the client already on the record.
    ClientChosen();
    return true;
}

void DocumentList::CancelDocument() {
    data::Dataset& d = m_data.ibqDokumenti;
    // Errors from cancel() are caught. The page then follows the dataset's real state, which is
    // still editing if cancel failed.
    if (d.isEditing()) TryDataAction(m_window, [&] { d.cancel(); });
    m_page.ShowEditing(d.isEditing());
    m_page.ShowReceipt();
    m_page.ShowStatus();
}

void DocumentList::ClientChosen() {
    data::Dataset& d = m_data.ibqDokumenti;
    if (!d.isEditing()) return;
    // A null or missing ISKLIENT gives no key. The default-constructed contacts then clear both
    // combos.
    const std::optional<int> client = util::OptionalKey(d.value("ISKLIENT"));
    TryDataAction(m_window, [&] {
        service::ClientContacts contacts;
        if (client) contacts = service::LoadClientContacts(m_data.database(), *client);
        m_page.cmbAdrese->setEntries(contacts.addresses);
        m_page.cmbPersona->setEntries(contacts.persons);
    });
}

void DocumentList::TypeLeft() {
    data::Dataset& d = m_data.ibqDokumenti;
    if (!d.isEditing()) return;
    const QString type = d.value("DOK_TIPS").toString();
    // The field is written back only when NormalisedType changes the text.
    const QString normal = NormalisedType(type);
    if (normal != type) TryDataAction(m_window, [&] { d.setValue("DOK_TIPS", normal); });
}

// --- Save and reject ------------------------------------------------------------

bool DocumentList::SaveDocument() {
    data::Dataset& d = m_data.ibqDokumenti;
    if (!d.isEditing()) return false;
    // The type is normalised first, so DOK_TIPS holds the form the save checks will read.
    TypeLeft();
    DocumentValues v;
    v.receiver = util::OptionalKey(d.value("ISAGENTS"));
    v.interNr = d.value("INTER_NR").toString();
    // Receipt date and time are taken from the masked text fields and not from the dataset,
    // because DAT_SANEM is rewritten from them below.
    v.receiptDate = m_page.meSanDatums->text();
    v.receiptTime = m_page.meSanLaiks->text();
    if (!d.value("INOUT").isNull()) v.direction = d.value("INOUT").toInt();
    v.client = util::OptionalKey(d.value("ISKLIENT"));
    v.person = d.value("KAMJAATBILD").toString();
    v.phone = d.value("TELEFONS").toString();
    v.mail = d.value("KAMJAATBILDMAIL").toString();
    v.date = d.value("DOK_DATUMS").toDate();
    v.number = d.value("NUMURS").toString();
    v.type = d.value("DOK_TIPS").toString();
    v.signedBy = d.value("KASPARAKSTIJA").toString();
    v.content = d.value("SATURS").toString();
    v.department = util::OptionalKey(d.value("ISNODALA"));
    v.handedTo = util::OptionalKey(d.value("ISIZPILDITAJS"));

    util::CheckResult check;
    // The check queries the database, so it runs inside TryDataAction. A false result from
    // ShowCheck then stops the save before anything is written.
    if (!TryDataAction(m_window, [&] { check = CheckDocumentSave(m_data.database(), v); }))
        return false;
    if (!kit::ShowCheck(m_window, check)) return false;
    // Only an insert re-resolves its internal number and stores the receiver and department as
    // defaults afterwards.
    const bool inserting = d.state() == data::DatasetState::Insert;
    QString number = StoredInternalNumber(v.interNr);
    if (inserting) {
        // The number "Jauns" proposed may be taken by now: the next free one.
        util::NumberResult free;
        if (!TryDataAction(m_window, [&] {
                free = util::ResolveNumber(m_data.database(), InternalNumbers(), number);
            }))
            return false;
        // Notices are shown even when resolving fails. On failure the error is shown, focus moves
        // to the internal number field and nothing is posted.
        for (const QString& notice : free.notices) Dialogs::information(m_window, notice);
        if (!free.ok) {
            Dialogs::error(m_window, free.error);
            kit::FocusControl(m_window, controls::InterNr);
            return false;
        }
        number = free.number;
    }
    if (!TryDataAction(m_window, [&] {
            d.setValue("INTER_NR", number);
            // DAT_SANEM is rebuilt from the two masked texts that the user could edit.
            d.setValue("DAT_SANEM", ReceiptDateTime(v.receiptDate, v.receiptTime));
        }))
        return false;
    // Another user may store the same number between the check and the post.
    const bool ok = kit::WriteNumbered(m_window, d, inserting, InternalNumbers());
    if (!ok) return false;
    if (inserting) {
        // These become the per-database defaults that NewDocument reads back for the next new
        // document.
        settings::WriteSettingInt(*v.receiver, "issanemejs", settings::DatabaseSection(kSection));
        settings::WriteSettingInt(*v.department, "isnodala", settings::DatabaseSection(kSection));
    }
    m_page.ShowEditing(false);
    m_page.ShowReceipt();
    m_page.ShowStatus();
    return true;
}

bool DocumentList::RejectDocument() {
    data::Dataset& d = m_data.ibqDokumenti;
    // Same preconditions as editing: an open list, a current row and no edit in progress.
    if (!d.isOpen() || d.isEditing() || d.currentRow() < 0) return false;
    if (!kit::RequireRight(m_rights.reject, m_window)) return false;
    // Asked first: nothing in this window takes a rejection back.
    if (!Dialogs::askYesNo(m_window, "Noraidīt ierakstu?")) return false;
    // The edit, the two fields and the write form one step. On any exception the edit is cancelled
    // and the exception rethrown, so TryDataAction still sees the error and the dataset leaves
    // edit state.
    const bool ok = TryDataAction(m_window, [&] {
        d.edit();
        try {
            d.setValue("NOR_STATUS", "T");
            d.setValue("REGKODS", m_app.session().UserName.left(8));
            data::WriteRecord(d);
        } catch (...) {
            d.cancel();
            throw;
        }
    });
    // The status line is refreshed even on failure and shows whatever NOR_STATUS the row holds.
    m_page.ShowStatus();
    return ok;
}

}  // namespace dx::documents
