/*
 * Builds the "Realizētas preces" dialog: a period that starts as the current month, agent and
 * client lookups with clear buttons, and a per-invoice grouping box. Both lookups are read from
 * the database when the dialog is built and again each time it is shown. "Atskaite" collects the
 * choices into RealisedGoodsChoices, refuses a period that ends before it starts, then hands a row
 * reader and a report builder to ReadAndShow.
 */
#include "reports/TRealiz_pr_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "reports/ReportLaunch.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::reports {

TRealiz_pr_form::TRealiz_pr_form(core::TData& app, QWidget* parent) : QDialog(parent), m_app(app) {
    const kit::FormBuilder make(this);
    setObjectName("TRealiz_pr_form");
    setWindowTitle("Realizētas preces");
    // The clock's today sets the default period; on 14 May it runs from 1 May to 31 May.
    const QDate today = util::Clock::today();
    auto* form = new QFormLayout;
    m_from = make.Date("dtNo", util::FirstDayOfMonth(today));
    form->addRow("Datums no:", m_from);
    m_to = make.Date("dtLidz", util::LastDayOfMonth(today));
    form->addRow("līdz:", m_to);
    m_agent = make.Choice("cmbAgents");
    form->addRow("Agents:",
                 make.WithClearButton(m_agent, "sbClearAgents", "Atcelt atlasi pēc aģenta"));
    m_client = make.Choice("cmbKlients");
    form->addRow("Klients",
                 make.WithClearButton(m_client, "sbClearKlients", "Atcelt atlasi pēc klienta"));
    m_byInvoice = new QCheckBox("Sagrupēt pa pavadzīmēm", this);
    m_byInvoice->setObjectName("cbSagrupet");
    form->addRow(m_byInvoice);
    auto* run = make.Button("btAtskaite", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* buttons = ReportButtons(this, run, "btAizvert", "Ai&zvērt");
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
    // Both lists leave out the rows with ISN 0 and 1, so those keys can never be chosen here.
    m_agent->readList(
        db, "SELECT ISN, GNOS FROM N_AGENTS WHERE ISN > 1 ORDER BY " + db::LatvianOrder("GNOS"));
    m_client->readList(
        db, "SELECT ISN, GNOS FROM N_KLIENT WHERE ISN > 1 ORDER BY " + db::LatvianOrder("GNOS"));
}

RealisedGoodsChoices TRealiz_pr_form::Choices() const {
    RealisedGoodsChoices c;
    c.from = m_from->date();
    c.to = m_to->date();
    // An empty box gives -1 rather than an empty optional, so the choices always hold an int.
    c.agent = m_agent->chosenKey().value_or(-1);
    c.client = m_client->chosenKey().value_or(-1);
    c.byInvoice = m_byInvoice->isChecked();
    return c;
}

bool TRealiz_pr_form::AtskaiteClick() {
    const RealisedGoodsChoices choices = Choices();
    // Only a reversed period is refused, and nothing is read then; equal dates pass as a one-day
    // period.
    if (choices.to < choices.from) {
        widgets::Dialogs::warning(this, "Perioda beigas ir pirms tā sākuma.");
        return false;
    }
    // The rows live here so the reading lambda can fill them and ReadAndShow works on that same
    // object; the lambdas capture by reference and run only inside that call.
    report::Rows rows;
    return ReadAndShow(
        this, [&] { rows = ReadRealisedGoods(m_app.Database(), choices); },
        [&] { return RealisedGoodsReport(choices); }, rows);
}

}  // namespace dx::reports
