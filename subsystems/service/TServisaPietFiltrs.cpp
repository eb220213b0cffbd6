/*
 * Builds the request filter dialog: date ranges, lookup choices of client, requester, executor and
 * kind, a sheet number, and two radio groups. Filter() reads every control into a RequestFilter,
 * and SetFilter() writes one back, so the other methods work on a filter value. Store and Restore
 * pass that value through StoreRequestFilter and RestoreRequestFilter. SetToOneRequest and Widen
 * change it with the request logic helpers and then call Build.
 */
#include "service/TServisaPietFiltrs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "service/TServisaPietDati.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"

namespace dx::service {
namespace {

// An empty or non-numeric choice gives -1. Example: a box with no choice returns an invalid key,
// toInt fails, and the result is -1.
int keyOf(const widgets::DbLookupBox* box) {
    bool ok = false;
    const int key = box->keyValue().toInt(&ok);
    return ok ? key : -1;
}

}  // namespace

TServisaPietFiltrs::TServisaPietFiltrs(TServisaPietDati& data, QWidget* parent)
    : kit::FilterDialog("TServisaPietFiltrs", "Pieteikumu atlase", parent), m_data(data) {
    // The lookup boxes draw their rows from the module's lists, so the data module must outlive
    // the dialog.
    const kit::FormBuilder make(this);
    auto* form = new QFormLayout;
    auto* dates = new QHBoxLayout;
    dtpDatNo = make.Date("dtpDatNo");
    dtpDatLidz = make.Date("dtpDatLidz");
    dates->addWidget(dtpDatNo);
    dates->addWidget(dtpDatLidz);
    form->addRow("Datums no - līdz:", dates);

    auto* plan = new QHBoxLayout;
    cbPlanDat = make.Check("cbPlanDat", "Izmantot šo atlasi");
    dtpPlanNo = make.Date("dtpPlanNo");
    dtpPlanLidz = make.Date("dtpPlanLidz");
    plan->addWidget(dtpPlanNo);
    plan->addWidget(dtpPlanLidz);
    plan->addWidget(cbPlanDat);
    form->addRow("Plān. datums no - līdz:", plan);

    // Each row pairs a lookup box with a button that clears its choice. The lambda captures make
    // and form by reference and is used only inside the constructor.
    auto lookupRow = [&](const QString& name, const QString& caption, data::Dataset& list,
                         const QString& clearName, const QString& hint) {
        auto* box = make.Choice(name, list);
        auto* clear = make.ClearButton(clearName, hint);
        connect(clear, &QToolButton::clicked, box, &widgets::DbLookupBox::clearChoice);
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(clear);
        form->addRow(caption, row);
        return box;
    };
    lcbKlients = lookupRow("lcbKlients", "Klients:", m_data.N_KLIENT, "sbClearKlients",
                           "Nodzēst klienta altasi");
    lcbPieteicejs = lookupRow("lcbPieteicejs", "Pieteicējs:", m_data.N_AGENTS, "sbClearPieteicejs",
                              "Nodzēst pieteicēja altasi");
    lcbIzpilditajs = lookupRow("lcbIzpilditajs", "Izpildītājs:", m_data.N_AGENTS,
                               "sbClearIzpilditajs", "Nodzēst izpildītāja altasi");
    lcbVeids = lookupRow("lcbVeids", "Veids:", m_data.N_VEIDI, "sbClearVeids", {});

    edNumurs = make.Make<QLineEdit>("edNumurs");
    form->addRow("Lapas numurs:", edNumurs);

    // The radio buttons' positions are the status indices that Filter reads and SetFilter checks.
    m_status = make.Radios("StatusRadioGroup", " Pieteikuma statuss ",
                           {"Visi", "Bez izpildītāja", "Nav izpildīts", "Bija pildīts",
                            "Ir izpildīts", "Nav izpildīts vai bija pildīts", "Noraidīts"});
    m_confirmation = make.Radios("ApstiprRadioGroup", " Klienta apstiprinājums ",
                                 {"Visi", "Nav apstrādāts", "Aizsūtīts klientam",
                                  "Klients akceptēja", "Klients noraidīja", "Izpildes procesā"});
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_status.box);
    groups->addWidget(m_confirmation.box);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(groups);
    layout->addLayout(ButtonRow());

    connect(cbPlanDat, &QCheckBox::toggled, this, &TServisaPietFiltrs::cbPlanDatClick);
    // Restore runs last because SetFilter touches every control built above.
    Restore();
}

// Outside Service mode the confirmation group is disabled, but Filter still reads its checked
// button.
void TServisaPietFiltrs::SetMode(RequestFilterMode mode) {
    m_mode = mode;
    m_confirmation.box->setEnabled(mode == RequestFilterMode::Service);
}

// The planned dates are read even when their check box is off. usePlanDates records whether they
// apply.
RequestFilter TServisaPietFiltrs::Filter() const {
    RequestFilter f;
    f.dateFrom = dtpDatNo->date();
    f.dateTo = dtpDatLidz->date();
    f.usePlanDates = cbPlanDat->isChecked();
    f.planFrom = dtpPlanNo->date();
    f.planTo = dtpPlanLidz->date();
    f.client = keyOf(lcbKlients);
    f.requester = keyOf(lcbPieteicejs);
    f.executor = keyOf(lcbIzpilditajs);
    f.kind = keyOf(lcbVeids);
    f.number = edNumurs->text();
    f.status = m_status.Checked();
    f.confirmation = m_confirmation.Checked();
    f.mode = m_mode;
    return f;
}

void TServisaPietFiltrs::SetFilter(const RequestFilter& f) {
    dtpDatNo->setDate(f.dateFrom);
    dtpDatLidz->setDate(f.dateTo);
    cbPlanDat->setChecked(f.usePlanDates);
    dtpPlanNo->setDate(f.planFrom);
    dtpPlanLidz->setDate(f.planTo);
    lcbKlients->setKeyValue(f.client);
    lcbPieteicejs->setKeyValue(f.requester);
    lcbIzpilditajs->setKeyValue(f.executor);
    lcbVeids->setKeyValue(f.kind);
    edNumurs->setText(f.number);
    // -1 (or an index out of range) leaves no item selected, which filters like "Visi".
    m_status.Check(f.status);
    m_confirmation.Check(f.confirmation);
    SetMode(f.mode);
    // setChecked emits toggled only when the state changes, so the date boxes are enabled to match
    // here.
    cbPlanDatClick();
}

// The current choices are the base for RequestFilterForOne. The result is shown and built but not
// stored.
void TServisaPietFiltrs::SetToOneRequest(const QString& number, const QDate& from,
                                         const QDate& to) {
    SetFilter(RequestFilterForOne(Filter(), number, from, to));
    Build();
}

// The filter is widened to include the given date and planned date, then built. Like
// SetToOneRequest, nothing is stored.
void TServisaPietFiltrs::Widen(const QDate& date, const QDate& planDate) {
    RequestFilter f = Filter();
    WidenRequestFilter(f, date, planDate);
    SetFilter(f);
    Build();
}

void TServisaPietFiltrs::Store() { StoreRequestFilter(Filter()); }

// Restores the stored filter, passing today's date and the current mode.
void TServisaPietFiltrs::Restore() {
    SetFilter(RestoreRequestFilter(util::Clock::today(), m_mode));
}

// Shows the default filter for today's date and the current mode, without storing it.
void TServisaPietFiltrs::ShowDefaults() {
    SetFilter(DefaultRequestFilter(util::Clock::today(), m_mode));
}

void TServisaPietFiltrs::cbPlanDatClick() {
    dtpPlanNo->setEnabled(cbPlanDat->isChecked());
    dtpPlanLidz->setEnabled(cbPlanDat->isChecked());
}

}  // namespace dx::service
