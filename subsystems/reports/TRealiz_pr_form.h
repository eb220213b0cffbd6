#pragma once

#include <QDialog>

#include "reports/logic/SalesReports.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace dx::core {
class TData;
}

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::reports {

/// "Realizētas preces": the warehouse's written-out and fully paid invoices
/// of a period per agent, of one agent or client when chosen, by lines or
/// summed per invoice ("Sagrupēt pa pavadzīmēm").
class TRealiz_pr_form : public QDialog {
    Q_OBJECT
public:
    explicit TRealiz_pr_form(core::TData& app, QWidget* parent = nullptr);

    RealisedGoodsChoices Choices() const;
    bool AtskaiteClick();
    void ReloadLists();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& m_app;
    QDateEdit* m_from;
    QDateEdit* m_to;
    widgets::DbLookupBox* m_agent;
    widgets::DbLookupBox* m_client;
    QCheckBox* m_byInvoice;
};

}  // namespace dx::reports
