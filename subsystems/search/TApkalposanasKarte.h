#pragma once

#include <QWidget>
#include <vector>

#include "search/logic/Coverage.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::search {

/// "Apkalpošanas karte": what the service desk needs on the telephone about
/// one client: name, address and telephones, the contract with its end and
/// the service and maintenance contracts, the serial items bought with their
/// warranty end and service contract (green while in force), the open
/// service requests and the last five visits with their executors. Opened
/// for a typed serial number, client name or telephone; when the text names
/// several clients, "Klients" chooses among them. Enter or a double-click on
/// a request or visit opens it in the service window.
class TApkalposanasKarte : public QWidget {
    Q_OBJECT
public:
    TApkalposanasKarte(core::TData& app, kit::Navigation& navigation, QWidget* parent = nullptr);

    /// Finds the clients `text` names and shows the first; false, with a
    /// message, when it names none.
    bool ShowFor(const QString& text);
    /// Shows one client's card.
    void ShowClient(int client);

    const CoverageCard& Card() const { return m_card; }
    const std::vector<CoverageMatch>& Matches() const { return m_matches; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill();
    void openRequest();
    void openVisit();
    bool mayView() const;

    core::TData& m_app;
    kit::Navigation& m_navigation;
    QComboBox* m_clients = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_address = nullptr;
    QLabel* m_telephone = nullptr;
    QLabel* m_contract = nullptr;
    QLabel* m_otherContracts = nullptr;
    QTableWidget* m_items = nullptr;
    QTableWidget* m_requests = nullptr;
    QTableWidget* m_visits = nullptr;
    QPushButton* m_clientCard = nullptr;
    std::vector<CoverageMatch> m_matches;
    CoverageCard m_card;
};

}  // namespace dx::search
