#pragma once

#include <memory>

#include "kit/RegisterWindow.h"
#include "service/logic/ClientContacts.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/RequestFilter.h"

class QAction;
class QLabel;
class QMenu;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
struct RequestDraft;
}
namespace dx::clients {
class TfmClientList;
}

namespace dx::service {

class ClientMailCommand;
class DeviceLists;
class RequestCommands;
class RequestList;
class RequestPage;
class SheetPage;
class TServisaPietDati;
class TServisaPietFiltrs;
class TServisaPietKlientaApstForm;
class TServisaPietSistemasForm;
class TServisaPiet_plan_izpForm;
class WarehouseCommands;

/// "Servisa pieteikumi": the service requests and their execution sheets on
/// two pages, with the toolbar that acts on the list of the active page.
/// Created once and kept; each showing applies the stored filter and order.
class TServisaPiet : public kit::RegisterWindow {
    Q_OBJECT
public:
    /// `app` holds the session whose rights and organisation the window
    /// follows. `navigation` (may be null) opens the windows of other
    /// subsystems: the client card, the attached documents and data
    /// management; their commands are enabled only when those exist.
    TServisaPiet(TServisaPietDati& data, core::TData& app, const kit::Navigation* navigation,
                 QWidget* parent = nullptr);
    ~TServisaPiet() override;

    /// Shows the window on one request: the filter is narrowed to its number
    /// and date, the request page is made active and the request current.
    void OpenOnRequest(int isn);
    /// Shows the window on one execution sheet (the sheet page, its list
    /// narrowed to the sheet's client, agent, kind and day).
    void OpenOnSheet(int isn);
    /// Shows the window on the request page with a new request from `draft`
    /// in editing (a record being edited is left first, as for any move).
    void NewRequestFrom(const kit::RequestDraft& draft);
    /// Shows the request page listing what `filter` chooses (the dialog's
    /// choices replaced for this showing, nothing stored).
    void OpenWithFilter(const RequestFilter& filter);
    /// The consultation types changed: the kinds list is read again.
    void KindsChanged();

protected:
    void FormShow() override;
    void FormClose() override;
    void UpdateOwnCommands() override;

private slots:
    void tbDokSastibaClick();
    void miNoraidijumaAtcelsanaClick();
    void miIzpNoraidijumaAtcelsanaClick();
    void miKlientaRekvizitiClick();
    void dbgPietEnter();
    void edPietKlientaMeklChange(const QString& text);
    void edPietKlientaMeklReturn();
    void edPietKlientaMeklExit();
    void dblcbKlientsClick();
    void dblcbKlientsExit();
    void dblcbPieteicejsClick(const QVariant& agent);
    void cmbPersonaClick(int index);
    void btnKlientaApstClick();
    void btnSistemasClick();
    void btnPlanotsIzpilditClick();
    void sbMarsrutaLapaClick();
    void btnSkanetsClick();

private:
    /// The request page in front with the filter as it stands, listed again
    /// when the window was already shown.
    void ShowRequestList();
    void BuildOwnCommands();
    void ConnectHandlers();
    bool RequestPageActive() const { return ActivePageIndex() == 0; }
    void ShowDevicePanels();
    void ShowPanels(const ContractPanels& panels);
    void ShowClientCard(int client);

    /// Whether the navigation call `call` (&kit::Navigation::clientCard, ...)
    /// is there: a window shown without navigation has none.
    template <class Call>
    bool Can(Call kit::Navigation::*call) const {
        return m_navigation && bool(m_navigation->*call);
    }

    TServisaPietDati& m_data;
    core::TData& m_app;
    const kit::Navigation* m_navigation;
    ServiceDefaults m_defaults;

    RequestPage* m_requestPage;
    SheetPage* m_sheetPage;
    TServisaPietFiltrs* m_filter;
    std::unique_ptr<RequestCommands> m_commands;
    std::unique_ptr<ClientMailCommand> m_clientMail;
    std::unique_ptr<RequestList> m_requests;
    clients::TfmClientList* m_clientList = nullptr;
    TServisaPietKlientaApstForm* m_confirmationForm = nullptr;
    TServisaPietSistemasForm* m_systemsForm = nullptr;
    TServisaPiet_plan_izpForm* m_planForm = nullptr;

    QAction* tbDokSastiba;
    QAction* miNoraidijumaAtcelsana;
    QAction* miKlientaRekviziti;
    QAction* miEpastsApkalpes;
    QAction* miEpastsUzturesanas;
    QMenu* pmPiet;
    QAction* miIzpNoraidijumaAtcelsana;
    QMenu* pmIzp;
    DeviceLists* m_deviceLists = nullptr;
    WarehouseCommands* m_warehouse = nullptr;
};

}  // namespace dx::service
