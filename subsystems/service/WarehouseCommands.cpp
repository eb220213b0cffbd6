/*
 * Adds four warehouse commands to the request and sheet menus and runs them against the shared
 * datasets. Copying over the contract period writes dated copies of the request, then reopens the
 * list positioned on the source. The order and write-out commands first pass SheetChosen and warn
 * when the sheet is already marked. They then let the user pick parts in a dialog created once and
 * reused, write the document, and re-read the sheet row. UpdateCommands disables all four actions
 * while editing.
 */
#include "service/WarehouseCommands.h"

#include <QAction>
#include <QMenu>

#include "core/TData.h"
#include "data/Dataset.h"
#include "goods/TIzvelePrecePavadzimeiForm.h"
#include "goods/logic/WarehouseDocuments.h"
#include "kit/RegisterPage.h"
#include "service/TServisaPietDati.h"
#include "service/TServisaPzUnPreceForm.h"
#include "service/logic/ContractCopy.h"
#include "util/Clock.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::service {
namespace {

const QString kNoParts = QStringLiteral("Nevar izveidot pasūtījumu - nav izvelētas preces.");

// Each chosen row index becomes one line holding the product key, price and quantity from that row
// of the parts dataset.
std::vector<goods::DocumentLine> LinesOf(data::Dataset& parts, const std::vector<int>& rows) {
    std::vector<goods::DocumentLine> lines;
    for (int row : rows)
        lines.push_back({parts.value(row, "ISPRECE").toInt(), parts.value(row, "CENA").toDouble(),
                         parts.value(row, "SKAITS").toDouble()});
    return lines;
}

// A copy of the current sheet row's keys, date and address, taken before any dialog is shown.
goods::SheetSource SourceOf(data::Dataset& sheet) {
    goods::SheetSource s;
    s.sheet = sheet.value("ISN").toInt();
    s.client = sheet.value("ISKLIENT").toInt();
    s.department = sheet.value("ISNODALA").toInt();
    s.agent = sheet.value("ISAGENTS").toInt();
    s.date = sheet.value("DATUMS").toDateTime();
    s.address = sheet.value("ADRESE").toString();
    return s;
}

}  // namespace

WarehouseCommands::WarehouseCommands(TServisaPietDati& data, core::TData& app, QMenu* requestMenu,
                                     QMenu* sheetMenu, QWidget* window)
    : QObject(window), m_data(data), m_app(app), m_window(window) {
    miKopetLigumaPeriodam = requestMenu->addAction("Kopēt šo pieteikumu uz visu līguma periodu");
    miKopetLigumaPeriodam->setObjectName("miKopetLigumaPeriodam");
    miIzveidotPasutijumu = requestMenu->addAction("Izveidot pasūtijumu");
    miIzveidotPasutijumu->setObjectName("miIzveidotPasutijumu");
    sheetMenu->addSeparator();
    miVeidotPasutijumu = sheetMenu->addAction("Veidot pasūtījumu no Lapām");
    miVeidotPasutijumu->setObjectName("miVeidotPasutijumu");
    miVeidotIzrakstisanu = sheetMenu->addAction("Veidot izrakstīšanu no Lapām");
    miVeidotIzrakstisanu->setObjectName("miVeidotIzrakstisanu");

    connect(miKopetLigumaPeriodam, &QAction::triggered, this, &WarehouseCommands::CopyOverContract);
    connect(miIzveidotPasutijumu, &QAction::triggered, this, &WarehouseCommands::MakeRequestOrder);
    connect(miVeidotPasutijumu, &QAction::triggered, this, &WarehouseCommands::MakeOrder);
    connect(miVeidotIzrakstisanu, &QAction::triggered, this, &WarehouseCommands::MakeWriteOut);
}

void WarehouseCommands::UpdateCommands(bool editing) {
    for (QAction* a :
         {miKopetLigumaPeriodam, miIzveidotPasutijumu, miVeidotPasutijumu, miVeidotIzrakstisanu})
        a->setEnabled(!editing);
}

void WarehouseCommands::CopyOverContract() {
    data::Dataset& request = m_data.O_SERVIS_PIET;
    data::Dataset& devices = m_data.O_DETALAS;
    // Returns silently when no request is current or the request is being edited.
    if (!request.isOpen() || request.currentRow() < 0 || request.isEditing()) return;
    // The current device row must have a positive ISN; its LIG_TIPS and LIG_TERM drive the copies.
    if (!devices.isOpen() || devices.currentRow() < 0 || devices.value("ISN").toInt() <= 0) {
        widgets::Dialogs::error(m_window, "Nav ievadīta kaut vai viena iekārta !!!");
        return;
    }
    // A step of zero months means the contract type is not periodic.
    const int months = ContractStepMonths(devices.value("LIG_TIPS").toString());
    if (months == 0) {
        widgets::Dialogs::error(m_window, "Līgums nav periodisks!!!");
        return;
    }
    if (!kit::RequireRight(m_app.session().RtServissJauns(), m_window)) return;
    const int source = request.value("ISN").toInt();
    // Copy dates start from the request date, run up to the device's contract term and step by
    // `months`.
    const std::vector<CopyDates> copies = ContractCopyDates(
        request.value("DATUMS").toDate(), devices.value("LIG_TERM").toDate(), months);
    const bool written = widgets::TryDataAction(m_window, [&] {
        WriteContractCopies(request.database(), source, kPietWrittenColumns, copies);
    });
    if (!written) return;
    // Reopening lists the new copies, and locating the source keeps the user on the copied
    // request. A failure here is shown, but the success message still follows, since the copies
    // are already written.
    widgets::TryDataAction(m_window, [&] {
        request.reopen();
        request.locate("ISN", source);
    });
    widgets::Dialogs::information(m_window, "Pieteikums nokopēts !!!");
}

void WarehouseCommands::MakeRequestOrder() {
    data::Dataset& devices = m_data.O_DETALAS;
    // Shows kNoParts when the device list is closed or empty, or when its first row has no
    // positive ISN.
    if (!devices.isOpen() || devices.isEmpty() || devices.value(0, "ISN").toInt() <= 0)
        widgets::Dialogs::error(m_window, kNoParts);
}

bool WarehouseCommands::SheetChosen() {
    data::Dataset& sheet = m_data.O_SERVIS_IZP;
    // Returns false silently when no sheet is current or the sheet is being edited. Next it
    // requires a positive ISN on the first parts row, then the right to create.
    if (!sheet.isOpen() || sheet.currentRow() < 0 || sheet.isEditing()) return false;
    data::Dataset& parts = m_data.O_DET_IZP;
    if (!parts.isOpen() || parts.isEmpty() || parts.value(0, "ISN").toInt() <= 0) {
        widgets::Dialogs::error(m_window, kNoParts);
        return false;
    }
    return kit::RequireRight(m_app.session().RtServissJauns(), m_window);
}

void WarehouseCommands::MakeOrder() {
    if (!SheetChosen()) return;
    data::Dataset& sheet = m_data.O_SERVIS_IZP;
    db::Database& db = sheet.database();
    const goods::SheetSource source = SourceOf(sheet);
    bool marked = false;
    // A failed query ends the command before any question is asked.
    if (!widgets::TryDataAction(
            m_window, [&] { marked = goods::SheetMarked(db, source.sheet, "IR_VEIDOTS_PAS"); }))
        return;
    if (marked && !widgets::Dialogs::askYesNo(
                      m_window, "Pasūtījums ir jau izveidots! Izveidot atkal?", "Brīdinājums"))
        return;
    // Created once, parented to the window and reused, so its state carries over between runs.
    if (!m_partsForm)
        m_partsForm = new goods::TIzvelePrecePavadzimeiForm(m_data.O_DET_IZP, m_window);
    // An empty result, whether cancelled or with nothing chosen, ends with the "not created"
    // message.
    const std::vector<int> rows = m_partsForm->Execute();
    if (rows.empty()) {
        widgets::Dialogs::information(m_window, "Pasūtījums Grevo sistēmā nav izveidots !!!");
        return;
    }
    const std::vector<goods::DocumentLine> lines = LinesOf(m_data.O_DET_IZP, rows);
    if (!widgets::TryDataAction(m_window, [&] { goods::WriteOrder(db, source, lines); })) return;
    // The sheet row is re-read after the write; a failed refresh still reports success, because
    // the order is already written.
    widgets::TryDataAction(m_window, [&] { sheet.refreshRecord(); });
    widgets::Dialogs::information(m_window, "Pasūtījums Grevo sistēmā izveidots !!!");
}

void WarehouseCommands::MakeWriteOut() {
    if (!SheetChosen()) return;
    data::Dataset& sheet = m_data.O_SERVIS_IZP;
    db::Database& db = sheet.database();
    const goods::SheetSource source = SourceOf(sheet);
    bool marked = false;
    QString number;
    if (!widgets::TryDataAction(m_window, [&] {
            marked = goods::SheetMarked(db, source.sheet, "IR_VEIDOTS_IZR");
            // The proposed number is fetched in the same action as the mark check, so a failure in
            // either ends the command.
            number = goods::ProposedInvoiceNumber(db);
        }))
        return;
    if (marked && !widgets::Dialogs::askYesNo(
                      m_window, "Izrakstīšana ir jau izveidots! Izveidot atkal?", "Brīdinājums"))
        return;
    if (!m_writeOutForm) m_writeOutForm = new TServisaPzUnPreceForm(m_data.O_DET_IZP, m_window);
    const goods::EntryStamp stamp{m_app.session().UserName, util::Clock::now()};
    const auto takenQuestion = [this](const QString& invoice) {
        return widgets::Dialogs::askYesNo(
            m_window, "Pavadzīme ar nr. '" + invoice + "' jau ir datu bazē! Izveidot pavadzīmi?",
            "Bridinājums!");
    };
    // The first pass starts with no parts chosen. Each later pass follows a refused taken number
    // and keeps the chosen parts.
    for (bool first = true;; first = false) {
        if (!m_writeOutForm->Execute(number, first)) {
            widgets::Dialogs::information(m_window, "Izrakstīšana Grevo sistēmā nav izveidots !!!");
            return;
        }
        const std::vector<int> rows = m_writeOutForm->ChosenParts();
        if (rows.empty()) {
            widgets::Dialogs::information(
                m_window, "Izrakstīšana Grevo sistēmā nav izveidots !!! Nav izvelēta prece!");
            return;
        }
        // Kept so that a retry shows the digits the user last entered.
        number = m_writeOutForm->Number();
        const QString invoice = "DX" + number;
        bool exists = false;
        if (!widgets::TryDataAction(m_window, [&] { exists = goods::InvoiceExists(db, invoice); }))
            return;
        // Refusing a taken number returns to the dialog instead of ending the command.
        if (exists && !takenQuestion(invoice)) continue;
        const std::vector<goods::DocumentLine> lines = LinesOf(m_data.O_DET_IZP, rows);
        // Another user may write the same number after the check above: the
        // write finds it and the same question is asked.
        bool taken = false;
        // takenAllowed says whether the user has already agreed. An InvoiceTaken thrown by a write
        // that did not allow it sets `taken` instead of failing the action.
        const auto write = [&](bool takenAllowed) {
            return widgets::TryDataAction(m_window, [&] {
                try {
                    goods::WriteInvoice(db, source, invoice, stamp, lines, takenAllowed);
                } catch (const goods::InvoiceTaken&) {
                    taken = true;
                }
            });
        };
        // Example: the number is free at the check, so write(false) runs. If another user took it
        // meanwhile, `taken` becomes true and the question is asked; yes writes again with
        // takenAllowed true, and no loops back to the dialog.
        if (!write(exists)) return;
        if (!taken) break;
        if (!takenQuestion(invoice)) continue;
        if (!write(true)) return;
        break;
    }
    // Reached only after a successful write breaks out of the loop.
    widgets::TryDataAction(m_window, [&] { sheet.refreshRecord(); });
    widgets::Dialogs::information(m_window, "Izrakstīšana Grevo sistēmā izveidota !!!");
}

}  // namespace dx::service
