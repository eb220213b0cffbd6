#pragma once

#include <memory>

#include "data/Dataset.h"
#include "kit/FilterDialog.h"
#include "sales/logic/SalesFilters.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::sales {

class TRealizPietData;

/// "Realizācijas pieteikumu atlase": the request list's choices (section
/// "SalesFilter"), every typed value bound in the WHERE fragment.
class TRealizPietFiltrs : public kit::FilterDialog {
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// The client and agent lists are read again; the choices stay.
    void showEvent(QShowEvent* event) override;

private:
    TRealizPietData& m_data;
    data::Dataset m_clients;  // every client, buyer or not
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
class TRealizIzpFiltrs : public kit::FilterDialog {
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TRealizPietData& m_data;
    data::Dataset m_clients;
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
