#include "reports/TRealiz_pr_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "reports/ReportLaunch.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/Dialogs.h"

namespace dx::reports {

TRealiz_pr_form::TRealiz_pr_form(core::TData& app, QWidget* parent) : QDialog(parent), m_app(app) {
    setObjectName("TRealiz_pr_form");
    setWindowTitle("Realizētas preces");
    const QDate today = util::Clock::today();
    auto* form = new QFormLayout;
    m_from = DateEdit("dtNo", util::FirstDayOfMonth(today), this);
    form->addRow("Datums no:", m_from);
    m_to = DateEdit("dtLidz", util::LastDayOfMonth(today), this);
    form->addRow("līdz:", m_to);
    m_agent = KeyBox("cmbAgents", this);
    form->addRow("Agents:", WithClearButton(m_agent, "sbClearAgents", "Atcelt atlasi pēc aģenta"));
    m_client = KeyBox("cmbKlients", this);
    form->addRow("Klients", WithClearButton(m_client, "sbClearKlients", "Atcelt atlasi pēc klienta"));
    m_byInvoice = new QCheckBox("Sagrupēt pa pavadzīmēm", this);
    m_byInvoice->setObjectName("cbSagrupet");
    form->addRow(m_byInvoice);
    auto* run = Button("btAtskaite", "Atskaite", this);
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* close = Button("btAizvert", "Ai&zvērt", this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    ReloadLists();
}

void TRealiz_pr_form::showEvent(QShowEvent* event) {
    ReloadLists();
    QDialog::showEvent(event);
}

void TRealiz_pr_form::ReloadLists() {
    db::Database& db = m_app.Database();
    FillKeyBox(this, m_agent, db, "SELECT ISN, GNOS FROM N_AGENTS WHERE ISN > 1 ORDER BY GNOS");
    FillKeyBox(this, m_client, db, "SELECT ISN, GNOS FROM N_KLIENT WHERE ISN > 1 ORDER BY GNOS");
}

RealisedGoodsChoices TRealiz_pr_form::Choices() const {
    RealisedGoodsChoices c;
    c.from = m_from->date();
    c.to = m_to->date();
    c.agent = ChosenKey(m_agent);
    c.client = ChosenKey(m_client);
    c.byInvoice = m_byInvoice->isChecked();
    return c;
}

bool TRealiz_pr_form::AtskaiteClick() {
    const RealisedGoodsChoices choices = Choices();
    if (choices.to < choices.from) {
        widgets::Dialogs::warning(this, "Perioda beigas ir pirms tā sākuma.");
        return false;
    }
    report::Rows rows;
    return ReadAndShow(
        this, [&] { rows = ReadRealisedGoods(m_app.Database(), choices); },
        [&] { return RealisedGoodsReport(choices); }, rows);
}

}  // namespace dx::reports
