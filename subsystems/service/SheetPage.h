#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "data/ListQuery.h"
#include "kit/RegisterPage.h"
#include "service/SheetData.h"
#include "service/SheetPageForm.h"
#include "service/logic/ClientContacts.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/Signature.h"

namespace dx::core {
struct Session;
}
namespace dx::data {
class Dataset;
}

namespace dx::service {

class SheetPeriods;
class TServisaIzpFiltrs;
class TServisaPietDati;

/// The "Izpildes lapas" page of the service request window: the execution
/// sheets of the requests, their fields, commands and filter.
///
/// The window calls the commands below from its shared toolbar while this
/// page is active, and listens to stateChanged() to update the toolbar.
/// Every command shows its own messages through widgets::Dialogs; a
/// database error leaves the sheet as it was, in editing when it was.
class SheetPage : public QWidget, public kit::RegisterPage {
    Q_OBJECT
public:
    /// `session` gives the organisation's name and kind (not owned).
    SheetPage(TServisaPietDati& data, const core::Session& session, QWidget* parent = nullptr);
    ~SheetPage() override;

    data::Dataset& List() override;
    /// Printing and copying to clients belong to the request page.
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;
    void Activated() override { Activate(); }
    /// Each time the window is shown: the organisation's fields, the
    /// remembered defaults, and the address and person lists of the sheet's
    /// client.
    void WindowShown(bool active = true) override;
    /// When the window closes: writes the remembered sheet defaults and the
    /// sort text, drops an unsaved edit and brings back the stored filter.
    void WindowClosing() override;
    /// The page became active: the filter is built again and the list
    /// refreshed with it and the stored sort.
    void Activate();
    /// "&Noraidīt" on the current sheet (the window's rejection, shared with
    /// the request page).
    std::function<void()> rejectSheet;
    /// "At&lasīt": shows the filter dialog; when applied, refreshes the list.
    bool ShowFilter();
    /// Reopens the sheet list with the filter and sort, on the same sheet (a
    /// filter the database refuses gives way as FilterDialog::OpenList says).
    void Refresh();

    /// The route sheet from the request list's current request ("Veidot
    /// maršruta lapu"): makes this page active and starts a new sheet filled
    /// from the request, left unsaved.
    void MakeRouteSheet();
    /// "&Jauns": a new sheet with the remembered defaults.
    void NewSheet();
    /// "&Labot"; a day mark (kinds 0 to 2) is not edited: kDayMarkNotEditable.
    void EditSheet();
    static inline const QString kDayMarkNotEditable = QStringLiteral(
        "Laika ierakstu (atzīmi par atrašanos uz vietas vai prombūtni) labot nevar.");
    /// "&Saglabāt": checks, writes and commits the sheet, moves its request's
    /// status on, then sends the notices of a new sheet. True when saved.
    bool SaveSheet();
    /// "&Atcelt".
    void CancelSheet();
    /// "Ātri kopēt ": a new, unsaved sheet with every field of the current one.
    void QuickCopy();
    /// Narrows the list to one sheet's client, agent, kind and day and makes
    /// it current (data management). False when there is no such sheet.
    bool OpenOnSheet(int isn);
    /// "Klienta paraksts" on the current, saved sheet: the signing pad; the
    /// signature is stored at once. A sheet already signed is signed again
    /// only with the edit right and after a question. True when stored.
    bool TakeSignature();
    /// "Izpildes lapa": the current sheet's printout, previewed.
    void PrintSheet();
    /// The current sheet's signature as last read (none when unsigned).
    const std::optional<SheetSignature>& Signature() const { return m_signature; }

    bool IsEditing() const;
    TServisaIzpFiltrs& Filter();
    /// The ORDER BY text of the list ("lapas_order").
    QString SortText() const { return m_query.orderText(); }
    const SheetPageControls& Controls() const { return c; }

signals:
    /// The sheet list's state or current row changed: the toolbar follows.
    void stateChanged();
    /// A command wants this page shown (the route sheet).
    void pageWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void dbgIzpLapasTitleClick(const QString& field, int column);
    void edIzpKlientaMeklChange(const QString& text);
    void edIzpKlientaMeklKeyReturn();
    void dblcbIzpKlientsClick();
    void dblcbIzpVeidsCloseUp();
    void cmbIzpPersonaSelect(int index);
    void dbcbRekTranspClick();
    void cmbIzpTransProcChange(const QString& text);
    void O_SERVIS_IZPStateChange();
    void O_SERVIS_IZPRowChange();
    void btnIzpSistemasClick();
    void btnCitiParametriClick();

private:
    data::Dataset& sheets();
    void showPage();
    void loadContacts();
    void fillOrderFields();
    void showStatus();
    void refresh(SheetPlace place);
    /// Warns of other sheets and day marks of the agent overlapping this
    /// sheet's periods and asks whether to save anyway; true to go on.
    bool confirmClashes();
    void sendNotices(int isn);
    /// Reads the current sheet's signature and shows it under the buttons.
    void showSignature();
    /// Whether the edited sheet's periods or kilometres differ from the
    /// stored ones.
    bool timesChanged();

    TServisaPietDati& m_data;
    const core::Session& m_session;
    kit::CommandRights m_rights;
    SheetPageControls c;
    SheetPeriods* m_periods;
    TServisaIzpFiltrs* m_filter = nullptr;  // created on first use, kept
    QDialog* m_systemsForm = nullptr;       // "Izmainītās sistēmas", likewise
    QDialog* m_otherForm = nullptr;         // "Citie parametri", likewise
    std::optional<SheetSignature> m_signature;
    ServiceDefaults m_defaults;
    ClientContacts m_contacts;
    data::ListQuery m_query;
};

}  // namespace dx::service
