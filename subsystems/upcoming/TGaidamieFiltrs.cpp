#include "upcoming/TGaidamieFiltrs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QToolButton>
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
    seDienas->setRange(1, 3660);
    seDienas->setSuffix(" d.");
    dblcbKlients = make.Choice("dblcbKlients", m_data.ibqKlienti);
    sbDelKlients = make.ClearButton("sbDelKlients", "Nodzēst klienta atlasi");
    dblcbIzpilditajs = make.Choice("dblcbIzpilditajs", m_data.ibqAgenti);
    sbDelIzpilditajs = make.ClearButton("sbDelIzpilditajs", "Nodzēst izpildītāja atlasi");

    auto* form = new QFormLayout;
    auto* kinds = new QHBoxLayout;
    for (QCheckBox* box : {cbApkopes, cbLigumi, cbGarantijas}) kinds->addWidget(box);
    form->addRow("Kas:", kinds);
    form->addRow("Nākamās dienas:", seDienas);
    for (auto [caption, box, clear] : {std::tuple{"Klients:", dblcbKlients, sbDelKlients},
                                       {"Izpildītājs:", dblcbIzpilditajs, sbDelIzpilditajs}}) {
        box->setMinimumWidth(260);
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(clear);
        form->addRow(caption, row);
        connect(clear, &QToolButton::clicked, box, [box] { box->clearChoice(); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow());

    widgets::TryDataAction(this, [&] {
        for (data::Dataset* list : {&m_data.ibqKlienti, &m_data.ibqAgenti}) list->open();
    });
    Restore();
}

void TGaidamieFiltrs::showEvent(QShowEvent* event) {
    Restore();
    kit::FilterDialog::showEvent(event);
}

data::SqlFragment TGaidamieFiltrs::BuildWhere() const {
    return BuildUpcomingFilter(Choices(), util::Clock::today(), m_allowedAgents);
}

void TGaidamieFiltrs::Store() { UpcomingFilterChoices().Store(Choices()); }

void TGaidamieFiltrs::Restore() {
    UpcomingFilter f;
    UpcomingFilterChoices().Restore(f);
    ShowChoices(f);
}

void TGaidamieFiltrs::ShowDefaults() { ShowChoices(UpcomingFilter{}); }

UpcomingFilter TGaidamieFiltrs::Choices() const {
    auto key = [](const widgets::DbLookupBox* box) {
        bool ok = false;
        const int k = box->keyValue().toInt(&ok);
        return ok && k > 0 ? k : -1;
    };
    UpcomingFilter f;
    f.maintenance = cbApkopes->isChecked();
    f.contracts = cbLigumi->isChecked();
    f.warranties = cbGarantijas->isChecked();
    f.days = seDienas->value();
    f.client = key(dblcbKlients);
    f.executor = key(dblcbIzpilditajs);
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
