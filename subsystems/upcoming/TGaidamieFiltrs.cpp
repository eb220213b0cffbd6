/*
 * The filter dialog of the upcoming list has three kind boxes, a day count and two lookups.
 * Choices reads them into an UpcomingFilter, and BuildUpcomingFilter turns that into SQL. The
 * choices live in the "GaidamieDarbi" settings table. Restore shows the stored ones at
 * construction and at every show, and Store writes the controls back.
 */
#include "upcoming/TGaidamieFiltrs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "kit/FormBuilder.h"
#include "upcoming/TGaidamieDati.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"
#include "widgets/FieldLink.h"

namespace dx::upcoming {

TGaidamieFiltrs::TGaidamieFiltrs(TGaidamieDati& data, QString allowedAgents, QWidget* parent)
    : kit::FilterDialog("TGaidamieFiltrs", "Gaidāmo darbu atlase", parent),
      m_data(data),
      m_allowedAgents(std::move(allowedAgents)) {
    ReadAgainWhenShown({&m_data.ibqKlienti, &m_data.ibqAgenti});
    const kit::FormBuilder make(this);
    cbApkopes = make.Check("cbApkopes", "Apkopes");
    cbLigumi = make.Check("cbLigumi", "Līgumu beigas");
    cbGarantijas = make.Check("cbGarantijas", "Garantiju beigas");
    seDienas = new QSpinBox(this);
    seDienas->setObjectName("seDienas");
    // The range 1 to 3660 matches the "dienas" rule of UpcomingFilterChoices, so any stored day
    // count fits the box.
    seDienas->setRange(1, 3660);
    seDienas->setSuffix(" d.");
    dblcbKlients = make.Choice("dblcbKlients", m_data.ibqKlienti);
    dblcbIzpilditajs = make.Choice("dblcbIzpilditajs", m_data.ibqAgenti);

    auto* form = new QFormLayout;
    auto* kinds = new QHBoxLayout;
    for (QCheckBox* box : {cbApkopes, cbLigumi, cbGarantijas}) kinds->addWidget(box);
    form->addRow("Kas:", kinds);
    form->addRow("Nākamās dienas:", seDienas);
    dblcbKlients->setMinimumWidth(260);
    form->addRow("Klients:",
                 make.WithClearButton(dblcbKlients, "sbDelKlients", "Nodzēst klienta atlasi"));
    form->addRow("Izpildītājs:", make.WithClearButton(dblcbIzpilditajs, "sbDelIzpilditajs",
                                                      "Nodzēst izpildītāja atlasi"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow());

    widgets::TryDataAction(this, [&] {
        for (data::Dataset* list : {&m_data.ibqKlienti, &m_data.ibqAgenti}) list->open();
    });
    // Restore runs last, once every control it fills exists and the lookups are open.
    Restore();
}

void TGaidamieFiltrs::showEvent(QShowEvent* event) {
    // Restoring at each show drops any control changes left from a showing that was not stored.
    Restore();
    kit::FilterDialog::showEvent(event);
}

data::SqlFragment TGaidamieFiltrs::BuildWhere() const {
    // Today is read at each call, so the day window follows the date, and the agents allowed at
    // construction limit every result.
    return BuildUpcomingFilter(Choices(), util::Clock::today(), m_allowedAgents);
}

void TGaidamieFiltrs::Store() { UpcomingFilterChoices().Store(Choices()); }

void TGaidamieFiltrs::Restore() {
    UpcomingFilter f;
    UpcomingFilterChoices().Restore(f);
    ShowChoices(f);
}

// The defaults are those of a default-constructed UpcomingFilter.
void TGaidamieFiltrs::ShowDefaults() { ShowChoices(UpcomingFilter{}); }

UpcomingFilter TGaidamieFiltrs::Choices() const {
    UpcomingFilter f;
    f.maintenance = cbApkopes->isChecked();
    f.contracts = cbLigumi->isChecked();
    f.warranties = cbGarantijas->isChecked();
    f.days = seDienas->value();
    // An empty lookup gives -1, which BuildUpcomingFilter ignores, since it only limits by keys
    // above 0.
    f.client = dblcbKlients->chosenKey().value_or(-1);
    f.executor = dblcbIzpilditajs->chosenKey().value_or(-1);
    return f;
}

void TGaidamieFiltrs::ShowChoices(const UpcomingFilter& f) {
    cbApkopes->setChecked(f.maintenance);
    cbLigumi->setChecked(f.contracts);
    cbGarantijas->setChecked(f.warranties);
    seDienas->setValue(f.days);
    dblcbKlients->setKeyValue(f.client);
    dblcbIzpilditajs->setKeyValue(f.executor);
}

}  // namespace dx::upcoming
