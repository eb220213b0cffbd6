/*
 * Carries out the serial-number register's commands on the O_SN dataset, with SerialPage as the
 * form that shows it. Run dispatches register commands to the item methods. These check the
 * dataset's open and editing state and the user's right, and run database work inside
 * TryDataAction. After a state change, ShowEditing makes the page's fields follow whether a record
 * is being edited. The list's SQL is built from the goods selection and the sort column held here.
 * SelectItems and SortBy change one of these and then call LoadItems.
 */
#include "serials/SerialList.h"

#include <QWidget>

#include "data/DatasetModel.h"
#include "data/ListQuery.h"
#include "data/RecordWrite.h"
#include "goods/TPrAtlForm.h"
#include "goods/TfmIzveleNoPrGrupamForm.h"
#include "kit/Checks.h"
#include "serials/SerialPage.h"
#include "serials/TSerialNrData.h"
#include "serials/logic/SerialRecord.h"
#include "util/Clock.h"
#include "util/Optional.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::serials {
namespace {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

}  // namespace

SerialList::SerialList(TSerialNrData& data, SerialPage& page, const kit::CommandRights& rights,
                       QWidget* window)
    : m_data(data), m_page(page), m_rights(rights), m_window(window) {}

SerialList::~SerialList() = default;

data::Dataset& SerialList::List() { return m_data.O_SN; }

bool SerialList::Offers(Command command) const { return kit::IsPlainRegisterCommand(command); }

void SerialList::Run(Command command) {
    switch (command) {
        case Command::New:
            NewItem();
            break;
        case Command::Edit:
            EditItem();
            break;
        case Command::Save:
            SaveItem();
            break;
        case Command::Cancel:
            CancelItem();
            break;
        case Command::Reject:
            DeleteItem();
            break;
        case Command::Filter:
            SelectItems();
            break;
        default:
            break;
    }
}

// The lookup lists are read again at every showing, so goods or clients added in the meantime can
// be chosen. The item list is read only at the first showing, before any selection is made, so it
// uses a default GoodsSelection.
void SerialList::WindowShown(bool) {
    TryDataAction(m_window, [&] {
        for (data::Dataset* list :
             {&m_data.ibqPreces, &m_data.ibqKlienti, &m_data.ibqNodalas, &m_data.ibqAgenti})
            list->reopen();
    });
    if (!m_opened) {
        m_opened = true;
        LoadItems();
    }
    m_page.ShowEditing(m_data.O_SN.isEditing(), m_goodsPicker);
}

// Unsaved changes are dropped when the window closes.
void SerialList::WindowClosing() { CancelItem(); }

goods::TPrAtlForm& SerialList::Filter() {
    if (!m_filter) m_filter = new goods::TPrAtlForm(m_data.database(), m_window);
    return *m_filter;
}

// Callers use this to fill m_selection, which LoadItems reads.
goods::GoodsSelection SerialList::CurrentSelection() {
    // Before any selection the dialog's stored choices stand.
    if (!m_selection) m_selection = goods::SelectionOf(goods::RestoreGoodsCriteria());
    return *m_selection;
}

// The contract button is checked again because the current row, and with it the contract number
// shown, may change.
void SerialList::LoadItems() {
    data::Dataset& d = m_data.O_SN;
    const goods::GoodsSelection selection = m_selection.value_or(goods::GoodsSelection{});
    TryDataAction(m_window, [&] {
        data::ReopenAtCurrent(d, [&] { m_data.MakeSQL(SerialListSql(selection, m_sortColumn)); });
    });
    m_page.ShowContractButton();
}

// While a record is being edited, reading the list again would lose the edit. A cancelled dialog
// keeps the current selection, or the stored one, and the list is still read again.
void SerialList::SelectItems() {
    if (m_data.O_SN.isEditing()) return;
    goods::TPrAtlForm& filter = Filter();
    if (filter.Execute())
        m_selection = filter.Selection();
    else
        CurrentSelection();
    LoadItems();
}

void SerialList::SortBy(const QString& field) {
    if (m_data.O_SN.isEditing()) return;
    m_sortColumn = SortColumnFor(field);
    CurrentSelection();
    // An empty sort column clears the bold title.
    m_page.dbgSerNr->datasetModel()->setBoldTitle(m_sortColumn.isEmpty() ? QString() : field);
    LoadItems();
}

// --- New, edit, cancel -------------------------------------------------------

bool SerialList::NewItem() {
    // The new row gets NewItemValues for today. If any step fails, the half-made row is cancelled.
    // The address list is emptied because a new record has no buyer yet.
    data::Dataset& d = m_data.O_SN;
    if (!d.isOpen() || d.isEditing() || !kit::RequireRight(m_rights.create, m_window)) return false;
    const bool ok = TryDataAction(m_window, [&] {
        d.append();
        const QVariantMap values = NewItemValues(util::Clock::today());
        for (auto it = values.cbegin(); it != values.cend(); ++it) d.setValue(it.key(), it.value());
    });
    if (!ok) {
        if (d.isEditing()) d.cancel();
        return false;
    }
    m_page.cmbAdrese->setEntries({});
    m_page.ShowEditing(true, m_goodsPicker);
    m_page.dblcbPrece->setFocus();
    return true;
}

bool SerialList::EditItem() {
    data::Dataset& d = m_data.O_SN;
    if (!d.isOpen() || d.isEditing() || d.currentRow() < 0) return false;
    if (!kit::RequireRight(m_rights.edit, m_window)) return false;
    // If edit() failed after entering the edit state, the edit is cancelled so that the dataset is
    // left as it was.
    if (!TryDataAction(m_window, [&] { d.edit(); })) {
        if (d.isEditing()) d.cancel();
        return false;
    }
    m_page.ShowEditing(true, m_goodsPicker);
    LoadAddresses();
    m_page.dblcbPrece->setFocus();
    return true;
}

void SerialList::CancelItem() {
    data::Dataset& d = m_data.O_SN;
    if (d.isEditing()) TryDataAction(m_window, [&] { d.cancel(); });
    // The page follows the dataset's state after the cancel, so a cancel that fails leaves the
    // fields enabled.
    m_page.ShowEditing(d.isEditing(), m_goodsPicker);
}

void SerialList::LoadAddresses() {
    data::Dataset& d = m_data.O_SN;
    if (!d.isEditing()) return;
    const int buyer = util::OptionalInt(d.value("ISPIRCEJS")).value_or(0);
    // A missing or zero buyer leaves the drop-down as it was.
    if (buyer == 0) return;
    TryDataAction(m_window,
                  [&] { m_page.cmbAdrese->setEntries(BuyerAddresses(m_data.database(), buyer)); });
}

void SerialList::PickGoods() {
    data::Dataset& d = m_data.O_SN;
    if (!d.isEditing() || !m_goodsPicker) return;
    // The picker is made once and reused. A result of 0 sets nothing.
    if (!m_picker) m_picker = new goods::TfmIzveleNoPrGrupamForm(m_data.database(), m_window);
    const int goods = m_picker->Execute();
    if (goods != 0) TryDataAction(m_window, [&] { d.setValue("ISPRECE", goods); });
}

void SerialList::ReloadClients() {
    TryDataAction(m_window, [&] { m_data.ibqKlienti.reopen(); });
}

// --- Save and delete ------------------------------------------------------------

bool SerialList::SaveItem() {
    data::Dataset& d = m_data.O_SN;
    if (!d.isEditing()) return false;
    // The value being typed is taken into the item.
    m_page.dblcbPrece->setFocus();
    const bool inserting = d.state() == data::DatasetState::Insert;
    // A new record passes no key of its own. An edited record passes its ISN to CheckSerialSave.
    const std::optional<int> own = inserting ? std::nullopt : util::OptionalInt(d.value("ISN"));
    // The check that needs no database runs first, then the one that reads it. A failed check
    // stops the save and leaves the record in edit mode.
    util::CheckResult check = CheckSerialGiven(d.value("IEN_SN").toString());
    if (!kit::ShowCheck(m_window, check)) return false;
    if (!TryDataAction(m_window, [&] {
            check = CheckSerialSave(m_data.database(), own,
                                    util::OptionalInt(d.value("ISPRECE")).value_or(0),
                                    d.value("IEN_SN").toString());
        }))
        return false;
    if (!kit::ShowCheck(m_window, check)) return false;
    if (!TryDataAction(m_window, [&] { data::WriteRecord(d); })) return false;
    m_page.ShowEditing(false, m_goodsPicker);
    return true;
}

bool SerialList::DeleteItem() {
    data::Dataset& d = m_data.O_SN;
    if (!d.isOpen() || d.isEditing() || d.currentRow() < 0) return false;
    // The right is checked before the user is asked to confirm.
    if (!kit::RequireRight(m_rights.reject, m_window)) return false;
    if (!Dialogs::askYesNo(m_window, "Dzēst ierakstu?")) return false;
    const bool ok = TryDataAction(
        m_window, [&] { data::WriteAndCommit(m_data.database(), [&] { d.remove(); }); });
    // A refused deletion shows the item again.
    if (!ok) LoadItems();
    return ok;
}

}  // namespace dx::serials
