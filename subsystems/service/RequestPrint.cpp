/*
 * Prints the current request: it checks that a row is current, reads the printout rows inside
 * TryDataAction with the layout chosen from the organisation's name, previews them, and then
 * offers to move the status to executing. OfferStatusChange enters editing through the edit and
 * rights callbacks given at construction, the same way "&Labot" does.
 */
#include "service/RequestPrint.h"

#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "report/Layout.h"
#include "service/TServisaPietDati.h"
#include "service/logic/Statuses.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::service {

RequestPrint::RequestPrint(TServisaPietDati& data, std::function<bool()> editRequest,
                           std::function<bool()> mayEdit, QWidget* window)
    : m_data(data),
      m_editRequest(std::move(editRequest)),
      m_mayEdit(std::move(mayEdit)),
      m_window(window) {}

bool RequestPrint::Print() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (!p.isOpen() || p.currentRow() < 0) {
        widgets::Dialogs::information(m_window, "Pieteikums nav izvēlēts!");
        return false;
    }
    RequestPrintout printout;
    // The three execution fields of the current row go to ReadRequestPrintout as its current
    // values. If the read fails, TryDataAction reports it and Print returns false.
    const bool read = widgets::TryDataAction(m_window, [&] {
        db::Database& db = p.database();
        const RequestLayout layout = ChooseRequestLayout(ReadOrganisation(db).name);
        QVariantMap current;
        for (const char* f : {"Izp_datums", "izp_laiks_no", "izp_laiks_lidz"})
            current.insert(f, p.value(f));
        printout = ReadRequestPrintout(db, layout, p.value("ISN").toInt(), current);
    });
    if (!read) return false;
    // No rows means the printout query did not find the request.
    if (printout.rows.isEmpty()) {
        widgets::Dialogs::information(
            m_window, "Pieteikums nav atrasts: tā klients vai izpildītājs vairs nav reģistrā.");
        return false;
    }
    if (!widgets::PreviewReport(m_window, RequestPrintoutReport(printout), printout.rows))
        return false;
    OfferStatusChange();
    return true;
}

void RequestPrint::OfferStatusChange() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (p.currentRow() < 0) return;
    const QString statuss = p.value("STATUSS").toString();
    if (statuss == status::IzpildesProcesa || statuss == status::IrIzpildits) return;
    // A request already in editing is asked about even without the edit right.
    if (!p.isEditing() && !m_mayEdit()) return;
    if (!widgets::Dialogs::askYesNo(
            m_window, "Vai Jūs velāties izmainīt pieteikuma statusu uz 'Izpildes procesā'??"))
        return;
    // Captured before m_editRequest changes the editing state, so the write below happens only for
    // a request put into editing here.
    const bool wasEditing = p.isEditing();
    if (!wasEditing && !m_editRequest()) return;
    if (!widgets::TryDataAction(m_window, [&] {
            p.setValue("APST", 4);
            p.setValue("STATUSS", status::IzpildesProcesa);
        }))
        return;
    if (wasEditing) return;  // saved with the user's own save
    // Writes the record only when this method opened the edit itself.
    if (!widgets::TryDataAction(m_window, [&] { data::WriteRecord(p); }))
        return;  // the record stays in editing with the new status
}

}  // namespace dx::service
