#pragma once

#include <QDialog>

#include "service/logic/RequestFilter.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::service {

class TServisaPietDati;

/// "Pieteikumu atlase": the choices that narrow the service request list
/// (and, in the sales mode, the sales requests of the requests report). Its
/// choices live in its controls; "Atlasīt" builds the WHERE text, stores the
/// choices and closes with the applied flag set; "Atlikt" closes without it.
class TServisaPietFiltrs : public QDialog {
    Q_OBJECT
public:
    /// Restores the stored choices.
    TServisaPietFiltrs(TServisaPietDati& data, QWidget* parent = nullptr);

    /// Sets the table the WHERE text names; the confirmation group is only
    /// offered for service requests.
    void SetMode(RequestFilterMode mode);
    /// Sets the applied flag and builds the WHERE text from the controls.
    void Build();
    /// The WHERE fragment last built, with its parameters.
    const SqlFragment& WhereText() const { return m_where; }
    bool Applied() const { return m_applied; }
    /// Narrows the choices to one request and builds.
    void SetToOneRequest(const QString& number, const QDate& from, const QDate& to);
    /// Widens the date ranges so a request with these dates stays listed and
    /// builds; the stored choices are not changed.
    void Widen(const QDate& date, const QDate& planDate);
    /// Writes every choice to the settings store / reads them back into the controls.
    void Store();
    void Restore();
    /// Shows the dialog modally; true when the user applied it.
    bool ExecuteFilter();

    /// The choices as the controls hold them.
    RequestFilter Filter() const;
    void SetFilter(const RequestFilter& filter);

private slots:
    void bbAtlasitClick();
    void bbAtliktClick();
    void cbPlanDatClick();

private:
    TServisaPietDati& m_data;
    RequestFilterMode m_mode = RequestFilterMode::Service;
    SqlFragment m_where;
    bool m_applied = false;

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
    QGroupBox* StatusRadioGroup;
    QGroupBox* ApstiprRadioGroup;
    QList<QRadioButton*> m_statusButtons;
    QList<QRadioButton*> m_confirmationButtons;
    QPushButton* bbAtlasit;
    QPushButton* bbAtlikt;
};

}  // namespace dx::service
