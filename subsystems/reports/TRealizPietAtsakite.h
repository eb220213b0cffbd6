#pragma once

#include <QDialog>

#include "reports/logic/SalesReports.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;

namespace dx::core {
class TData;
}

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::reports {

/// "Realizācijas atskaites atlase": the sales request report's dates, client,
/// requester, executor, contact kind, status and order, kept in the settings
/// store by "Atlasīt" (with the names shown, for the report's heading).
class TfmSalesReportFilter : public QDialog {
    Q_OBJECT
public:
    explicit TfmSalesReportFilter(core::TData& app, QWidget* parent = nullptr);

    /// The choices as the dialog shows them.
    SalesReportChoices Choices() const;
    /// Shows `choices` (keys not listed leave their boxes empty).
    void Show(const SalesReportChoices& choices);
    /// "Atlasīt": stores the choices and closes.
    void AtlasitClick();
    /// Reads the client and agent lists again, keeping the chosen keys.
    void ReloadLists();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& m_app;
    QDateEdit* m_requestFrom;
    QDateEdit* m_requestTo;
    QDateEdit* m_planFrom;
    QDateEdit* m_planTo;
    widgets::DbLookupBox* m_client;
    widgets::DbLookupBox* m_requester;
    widgets::DbLookupBox* m_executor;
    QComboBox* m_contactKind;
    QComboBox* m_status;
    QButtonGroup* m_sort;
};

/// "Realizācijas pieteikumu atskaite": the form (summary or detailed), the
/// filter and "Atskaite", which prints the chosen form with the stored
/// choices.
class TRealizPietAtsakite : public QDialog {
    Q_OBJECT
public:
    explicit TRealizPietAtsakite(core::TData& app, QWidget* parent = nullptr);

    SalesReportForm Form() const;
    TfmSalesReportFilter& Filter() { return *m_filter; }
    bool AtskaiteClick();

private:
    core::TData& m_app;
    QButtonGroup* m_form;
    TfmSalesReportFilter* m_filter;
};

}  // namespace dx::reports
