/*
 * Builds the contracts report's "Atlase" dialog from the stored contract choices: a term period,
 * client, goods and goods group lookups, and a three-way sort. The lists are read on construction
 * and again on every show. The stored keys are put into the boxes only after the first read,
 * because a key can only match a row that is already loaded. "Atskaite" stores the current choices
 * and builds the heading from the names the boxes show plus the organisation's name. It then reads
 * the contracts through ReadAndShow.
 */
#include "reports/TfmLigAtlase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Organisation.h"
#include "core/TData.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "kit/Navigation.h"
#include "reports/ReportLaunch.h"
#include "reports/logic/ContractsReport.h"
#include "reports/logic/HoursReports.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"

namespace dx::reports {

TfmLigAtlase::TfmLigAtlase(core::TData& app, const kit::Navigation& navigation, QWidget* parent)
    : QDialog(parent), m_navigation(navigation), m_app(app) {
    const kit::FormBuilder make(this);
    setObjectName("TfmLigAtlase");
    setWindowTitle("Atlase");
    // The stored choices are read once, with today's date passed in, and seed every box below.
    const ContractChoices stored = RestoreContractChoices(util::Clock::today());
    auto* form = new QFormLayout;
    m_from = make.Date("dtLigNo", stored.from);
    m_to = make.Date("dtLigLidz", stored.to);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(m_to);
    dates->addStretch(1);
    form->addRow("Līguma darbības termiņš:", dates);
    m_client = make.Choice("cmbClient");
    m_client->setMaxVisibleItems(15);
    form->addRow("Klients:",
                 make.WithClearButton(m_client, "sbClearClient", "Atcelt atlasi pēc klienta"));
    m_goods = make.Choice("cmbIekarta");
    auto* goodsRow = make.WithClearButton(m_goods, "sbClearIekarta", "Atcelt atlasi pēc iekārtas");
    auto* pick = make.Button("btIekarta", "Iekārta");
    // The button is live only when the navigation supplies a catalogue browser; PickGoods checks
    // this again before calling it.
    pick->setEnabled(bool(m_navigation.goodsCatalogue));
    connect(pick, &QPushButton::clicked, this, [this] { PickGoods(); });
    goodsRow->addWidget(pick);
    form->addRow("Iekārta:", goodsRow);
    m_group = make.Choice("cmbPrecuGrupa");
    form->addRow("Preču grupa:", make.WithClearButton(m_group, "sbClearPrecuGrupa",
                                                      "Atcelt atlasi pēc preču grupas"));
    // This has to come before setKeyValue: with empty lists the stored keys would have nothing to
    // match.
    ReloadLists();
    // A stored key whose row is gone leaves its box empty (key -1).
    m_client->setKeyValue(stored.client);
    m_goods->setKeyValue(stored.goods);
    m_group->setKeyValue(stored.goodsGroup);
    auto* sortBox = new QGroupBox("Kārtošana", this);
    m_sort = make.RadioButtons(sortBox, "rgSort",
                               {"Pēc klienta", "Pēc līguma darbības termiņa", "Pēc nosaukuma"});
    // button() gives null for a stored id that has no radio button; then nothing is checked and
    // Choices gets -1 from checkedId.
    if (QAbstractButton* item = m_sort->button(stored.sort)) item->setChecked(true);
    auto* run = make.Button("btAtskaite", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* buttons = ReportButtons(this, run, "btAizvert", "Aizvērt");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sortBox);
    layout->addLayout(buttons);
}

void TfmLigAtlase::showEvent(QShowEvent* event) {
    ReloadLists();
    QDialog::showEvent(event);
}

void TfmLigAtlase::PickGoods() {
    if (!m_navigation.goodsCatalogue) return;
    // Every department's goods: the dialog has no department of its own.
    const int goods = m_navigation.goodsCatalogue(0, false).goods;
    // A result of 0 leaves the goods box as it was, so closing the browser without a pick changes
    // nothing.
    if (goods != 0) m_goods->setKeyValue(goods);
}

void TfmLigAtlase::ReloadLists() {
    db::Database& db = m_app.Database();
    m_client->readList(db, "SELECT ISN, GNOS FROM N_KLIENT ORDER BY " + db::LatvianOrder("GNOS"));
    m_goods->readList(db, "SELECT ISN, GNOS FROM N_KLPREC ORDER BY " + db::LatvianOrder("GNOS"));
    m_group->readList(db, "SELECT ISN, GNOS FROM N_PRGRUP ORDER BY " + db::LatvianOrder("GNOS"));
}

ContractChoices TfmLigAtlase::Choices() const {
    ContractChoices c;
    c.from = m_from->date();
    c.to = m_to->date();
    c.client = m_client->chosenKey().value_or(-1);
    c.goods = m_goods->chosenKey().value_or(-1);
    c.goodsGroup = m_group->chosenKey().value_or(-1);
    // This is -1 when no sort button is checked.
    c.sort = m_sort->checkedId();
    return c;
}

bool TfmLigAtlase::AtskaiteClick() {
    const ContractChoices choices = Choices();
    // The choices are stored before anything is read, so they persist even when the read fails or
    // finds nothing.
    StoreContractChoices(choices);
    ContractsHeading heading;
    heading.title = ContractsTitle(choices.from, choices.to);
    // An empty box (index -1) leaves its part of the heading empty; otherwise the heading shows
    // the name as displayed.
    heading.client = m_client->currentIndex() >= 0 ? m_client->currentText() : QString();
    heading.goods = m_goods->currentIndex() >= 0 ? m_goods->currentText() : QString();
    heading.goodsGroup = m_group->currentIndex() >= 0 ? m_group->currentText() : QString();
    report::Rows rows;
    return ReadAndShow(
        this,
        [&] {
            // The organisation's name is read inside the reader, so it is fetched together with
            // the rows when ReadAndShow runs the read step.
            heading.organisation = core::ReadOrganisation(m_app.Database()).name.trimmed();
            rows = ReadContracts(m_app.Database(), choices);
        },
        [&] { return ContractsReport(heading); }, rows);
}

}  // namespace dx::reports
