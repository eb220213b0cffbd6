#pragma once

#include "kit/FilterDialog.h"
#include "kit/FormBuilder.h"
#include "service/logic/RequestFilter.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::service {

class TServisaPietDati;

/// "Pieteikumu atlase": the choices that narrow the service request list
/// (and, in the sales mode, the sales requests of the requests report). Its
/// choices live in its controls; "Atlasīt" builds the WHERE text, stores the
/// choices and closes with the applied flag set; "Atlikt" closes without it.
class TServisaPietFiltrs : public kit::FilterDialog {
    Q_OBJECT
public:
    /// Restores the stored choices.
    TServisaPietFiltrs(TServisaPietDati& data, QWidget* parent = nullptr);

    /// Sets the table the WHERE text names; the confirmation group is only
    /// offered for service requests.
    void SetMode(RequestFilterMode mode);
    /// Narrows the choices to one request and builds.
    void SetToOneRequest(const QString& number, const QDate& from, const QDate& to);
    /// Widens the date ranges so a request with these dates stays listed and
    /// builds; the stored choices are not changed.
    void Widen(const QDate& date, const QDate& planDate);
    /// Writes every choice to the settings store / reads them back into the controls.
    void Store() override;
    void Restore() override;
    /// The choices of a first start (DefaultRequestFilter), in the current mode.
    void ShowDefaults() override;

    /// The choices as the controls hold them.
    RequestFilter Filter() const;
    void SetFilter(const RequestFilter& filter);

protected:
    SqlFragment BuildWhere() const override { return BuildRequestFilter(Filter()); }

private slots:
    void cbPlanDatClick();

private:
    TServisaPietDati& m_data;
    RequestFilterMode m_mode = RequestFilterMode::Service;

    QDateEdit* dtpDatNo;
    QDateEdit* dtpDatLidz;
    QCheckBox* cbPlanDat;
    QDateEdit* dtpPlanNo;
    QDateEdit* dtpPlanLidz;
    widgets::DbLookupBox* lcbKlients;
    widgets::DbLookupBox* lcbPieteicejs;
    widgets::DbLookupBox* lcbIzpilditajs;
    widgets::DbLookupBox* lcbVeids;
    QLineEdit* edNumurs;
    kit::RadioGroup m_status;        // "StatusRadioGroup"
    kit::RadioGroup m_confirmation;  // "ApstiprRadioGroup"
};

}  // namespace dx::service
