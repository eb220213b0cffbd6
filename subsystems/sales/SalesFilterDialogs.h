#pragma once

#include <memory>

#include "data/Dataset.h"
#include "kit/FilterDialog.h"
#include "sales/logic/SalesFilters.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::sales {

class TRealizPietData;

/// What both sales filters share: every client (buyer or not) and the
/// agents to choose from, read again at each showing, and the dialog's
/// layout below its form.
class SalesFilterDialog : public kit::FilterDialog {
protected:
    SalesFilterDialog(TRealizPietData& data, const QString& objectName, const QString& title,
                      QWidget* parent);
    /// Lays out `form` over the button row, reads the lists and shows the
    /// stored choices.
    void Finish(QFormLayout* form);

    TRealizPietData& m_data;
    data::Dataset m_clients;
};

/// "Realizācijas pieteikumu atlase": the request list's choices (section
/// "SalesFilter"), every typed value bound in the WHERE fragment.
class TRealizPietFiltrs : public SalesFilterDialog {
    Q_OBJECT
public:
    explicit TRealizPietFiltrs(TRealizPietData& data, QWidget* parent = nullptr);

    void Store() override;
    void Restore() override;
    void ShowDefaults() override;

    /// The choices the controls show.
    SalesRequestFilter Choices() const;
    void ShowChoices(const SalesRequestFilter& filter);
    /// Narrowed to one request (other windows); nothing stored; built.
    void SetToOneRequest(const QString& number, const QDate& date, const QDate& planDate);
    /// Both ranges widened so a request saved with these dates stays listed.
    void Widen(const QDate& date, const QDate& planDate);

protected:
    data::SqlFragment BuildWhere() const override { return BuildSalesRequestFilter(Choices()); }

private:
    QDateEdit* dtpDatNo;
    QDateEdit* dtpDatLidz;
    QDateEdit* dtpPlanNo;
    QDateEdit* dtpPlanLidz;
    widgets::DbLookupBox* lcbKlients;
    widgets::DbLookupBox* lcbPieteicejs;
    widgets::DbLookupBox* lcbIzpilditajs;
    QComboBox* cbStatuss;
    QLineEdit* edNumurs;
    QCheckBox* cbNoraiditie;
};

/// "Pieteikumu izpildes lapu atlase": the sheet list's choices (section
/// "SalesListFilter"; the contact kind is not stored).
class TRealizIzpFiltrs : public SalesFilterDialog {
    Q_OBJECT
public:
    explicit TRealizIzpFiltrs(TRealizPietData& data, QWidget* parent = nullptr);

    void Store() override;
    void Restore() override;
    void ShowDefaults() override;

    SalesSheetFilter Choices() const;
    void ShowChoices(const SalesSheetFilter& filter);
    /// One client and agent over a period (data management and opening on
    /// one sheet); nothing stored; built.
    void SetToClientAndAgent(int client, int agent, const QDate& from, const QDate& to);

protected:
    data::SqlFragment BuildWhere() const override { return BuildSalesSheetFilter(Choices()); }

private:
    QDateEdit* dtpDatNo;
    QDateEdit* dtpDatLidz;
    QDateEdit* dtpKontNo;
    QDateEdit* dtpKontLidz;
    widgets::DbLookupBox* lcbKlients;
    widgets::DbLookupBox* lcbIzpilditajs;
    QComboBox* cbStatuss;
    QComboBox* cbKontVeids;
    QCheckBox* cbNoraiditie;
};

}  // namespace dx::sales
