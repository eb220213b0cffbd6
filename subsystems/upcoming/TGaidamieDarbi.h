#pragma once

#include "data/ListQuery.h"
#include "kit/RegisterWindow.h"

class QAction;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::upcoming {

class TGaidamieDati;
class TGaidamieFiltrs;

/// "Gaidāmie darbi": maintenance due (overdue in red), contracts and
/// warranties ending, through "Gaidāmo darbu atlase"; a service request made
/// from a row ("Izveidot pieteikumu", through the service window's own new
/// request), a prepared client mail ("Sagatavot vēstuli"), the list's
/// printout and its export.
class TGaidamieDarbi : public kit::RegisterWindow, public kit::RegisterPage {
    Q_OBJECT
public:
    /// `navigation` (may be null) gives the service window and the list
    /// printout; without them their commands stay disabled.
    TGaidamieDarbi(TGaidamieDati& data, core::TData& app, const kit::Navigation* navigation,
                   QWidget* parent = nullptr);
    ~TGaidamieDarbi() override;

    TGaidamieFiltrs& Filter() const { return *m_filter; }
    widgets::DbGrid* Grid() const { return dbgGaidamie; }
    /// Reads the list again with the filter and the order.
    void ApplyFilter();
    void dbgGaidamieTitleClick(const QString& field);
    void tbPieteikumsClick();
    void tbVestuleClick();

    // kit::RegisterPage
    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;
    void WindowShown(bool active) override;
    void WindowClosing() override;

protected:
    void UpdateOwnCommands() override;

private:
    TGaidamieDati& m_data;
    core::TData& m_app;
    const kit::Navigation* m_navigation;
    TGaidamieFiltrs* m_filter;
    data::ListQuery m_query;
    widgets::DbGrid* dbgGaidamie;
    QAction* tbPieteikums;
    QAction* tbVestule;
    QAction* tbEnd;
};

}  // namespace dx::upcoming
