#pragma once

#include <memory>

#include "clients/logic/ClientSearch.h"
#include "kit/RegisterWindow.h"

class QAction;
class QLineEdit;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::clients {

class ClientCardPage;
class ClientListPage;
class ClientMorePage;
class ContractTypesPage;
class DetailPage;
class TAgentList;
class TClientAtlaseForm;
class TClientData;
class TN_kl_strvEdit;
class UnitsPage;

/// "Klientu saraksts": the client register. The client list with its four
/// search fields, the client's own and additional data, special prices,
/// contract sums, units, service engineers and (for the maker's own
/// organisation) contract types, each on a page of its own. The toolbar's
/// commands act on the client record whatever page is shown.
///
/// Created once and kept; it makes and owns its data module. Shown modally
/// positioned on one client (ShowModalOn) by the windows that show a
/// client's card.
class TfmClientEd : public kit::RegisterWindow {
    Q_OBJECT
public:
    /// The pages, in order.
    enum Page { Klienti, KlientaDati, PapildusDati, SpecCenas, LigumuSummas, Strv, Meistari, LigumuTipi };

    TfmClientEd(core::TData& app, const kit::Navigation* navigation, QWidget* parent = nullptr);
    ~TfmClientEd() override;

    TClientData& Data() { return *m_data; }

    /// Shows the window on its client list (ShowClientRegister).
    void ShowRegister();
    /// Shows the window modally on its client list with the client `isn`
    /// current, and returns when it is closed.
    void ShowModalOn(int isn);

    /// Rebuilds the client list from the search and the client selection.
    void MakeSQL();

    /// The commands (whatever path reaches them, each checks its right).
    bool NewClient();
    bool EditClient();
    bool SaveClient();
    void CancelClient();
    bool DeleteClient();
    void SelectClients();
    /// "Piesaistītie aģenti" of the client card: the check list of the
    /// client's attached agents, stored when the client is being edited.
    void EditAttachedAgents();
    /// The attached agents shown read-only (Ctrl+A, the list's menu).
    void ShowAttachedAgents();
    /// "Labot" of the units page: the chosen unit's persons.
    void EditUnit();

    bool IsNew() const { return m_isNew; }
    /// The client to make current when the window is next shown; 0: none.
    void SetLocateIsn(int isn) { m_locateIsn = isn; }

signals:
    /// The window was closed (hidden).
    void closed();

protected:
    void FormShow() override;
    void FormClose() override;
    void UpdateOwnCommands() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Tab;
    friend class Tab;

    bool SaveClient(bool showList);
    void BuildPages();
    void ConnectHandlers();
    void PageShown(int index);
    /// Leaving an edited client: asks whether to save; false when the user
    /// keeps editing (the save failed).
    bool LeaveEditedClient();
    void OpenDetails(bool open);
    void ShowUnits();
    void SeekChanged(QLineEdit* field, const QString& text);
    void SeekKey(QLineEdit* field, int key);
    void LocateClient(int isn);
    void focusControl(const QString& name);

    std::unique_ptr<TClientData> m_data;
    core::TData& m_app;
    const kit::Navigation* m_navigation;
    ClientSeek m_seek;
    bool m_isNew = false;
    int m_locateIsn = 0;
    int m_shownPage = 0;
    bool m_changingPage = false;

    std::vector<std::unique_ptr<Tab>> m_tabs;
    ClientListPage* m_list;
    ClientCardPage* m_card;
    ClientMorePage* m_more;
    DetailPage* m_prices;
    DetailPage* m_sums;
    UnitsPage* m_units;
    DetailPage* m_engineers;
    ContractTypesPage* m_contracts;
    TClientAtlaseForm* m_selection;
    TAgentList* m_agentList = nullptr;
    TN_kl_strvEdit* m_unitEditor = nullptr;
    QAction* tbClose;
    QAction* miPiesaistitieAgenti;
};

}  // namespace dx::clients
