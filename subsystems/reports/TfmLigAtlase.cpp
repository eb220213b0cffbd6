#include "reports/TfmLigAtlase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "kit/Navigation.h"
#include "reports/ReportLaunch.h"
#include "reports/logic/ContractsReport.h"
#include "reports/logic/HoursReports.h"
#include "util/Clock.h"

namespace dx::reports {

TfmLigAtlase::TfmLigAtlase(core::TData& app, const kit::Navigation& navigation, QWidget* parent)
    : QDialog(parent), m_navigation(navigation), m_app(app) {
    setObjectName("TfmLigAtlase");
    setWindowTitle("Atlase");
    const ContractChoices stored = RestoreContractChoices(util::Clock::today());
    auto* form = new QFormLayout;
    m_from = DateEdit("dtLigNo", stored.from, this);
    m_to = DateEdit("dtLigLidz", stored.to, this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(m_to);
    dates->addStretch(1);
    form->addRow("Līguma darbības termiņš:", dates);
    m_client = KeyBox("cmbClient", this);
    m_client->setMaxVisibleItems(15);
    form->addRow("Klients:", WithClearButton(m_client, "sbClearClient", "Atcelt atlasi pēc klienta"));
    m_goods = KeyBox("cmbIekarta", this);
    auto* goodsRow = WithClearButton(m_goods, "sbClearIekarta", "Atcelt atlasi pēc iekārtas");
    auto* pick = Button("btIekarta", "Iekārta", this);
    pick->setEnabled(bool(m_navigation.goodsCatalogue));
    connect(pick, &QPushButton::clicked, this, [this] { PickGoods(); });
    goodsRow->addWidget(pick);
    form->addRow("Iekārta:", goodsRow);
    m_group = KeyBox("cmbPrecuGrupa", this);
    form->addRow("Preču grupa:",
                 WithClearButton(m_group, "sbClearPrecuGrupa", "Atcelt atlasi pēc preču grupas"));
    ReloadLists();
    // A stored key whose row is gone leaves its box empty (key -1).
    ChooseKey(m_client, stored.client);
    ChooseKey(m_goods, stored.goods);
    ChooseKey(m_group, stored.goodsGroup);
    auto* sortBox = new QGroupBox("Kārtošana", this);
    m_sort = RadioGroup(sortBox,
                        {"Pēc klienta", "Pēc līguma darbības termiņa", "Pēc nosaukuma"}, "rgSort");
    if (QAbstractButton* item = m_sort->button(stored.sort)) item->setChecked(true);
    auto* run = Button("btAtskaite", "Atskaite", this);
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* close = Button("btAizvert", "Aizvērt", this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(close);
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
    if (goods != 0) ChooseKey(m_goods, goods);
}

void TfmLigAtlase::ReloadLists() {
    db::Database& db = m_app.Database();
    FillKeyBox(this, m_client, db, "SELECT ISN, GNOS FROM N_KLIENT ORDER BY GNOS");
    FillKeyBox(this, m_goods, db, "SELECT ISN, GNOS FROM N_KLPREC ORDER BY GNOS");
    FillKeyBox(this, m_group, db, "SELECT ISN, GNOS FROM N_PRGRUP ORDER BY GNOS");
}

ContractChoices TfmLigAtlase::Choices() const {
    ContractChoices c;
    c.from = m_from->date();
    c.to = m_to->date();
    c.client = ChosenKey(m_client);
    c.goods = ChosenKey(m_goods);
    c.goodsGroup = ChosenKey(m_group);
    c.sort = m_sort->checkedId();
    return c;
}

bool TfmLigAtlase::AtskaiteClick() {
    const ContractChoices choices = Choices();
    StoreContractChoices(choices);
    ContractsHeading heading;
    heading.title = ContractsTitle(choices.from, choices.to);
    heading.client = m_client->currentIndex() >= 0 ? m_client->currentText() : QString();
    heading.goods = m_goods->currentIndex() >= 0 ? m_goods->currentText() : QString();
    heading.goodsGroup = m_group->currentIndex() >= 0 ? m_group->currentText() : QString();
    report::Rows rows;
    return ReadAndShow(
        this,
        [&] {
            heading.organisation = ReadOrganisationName(m_app.Database());
            rows = ReadContracts(m_app.Database(), choices);
        },
        [&] { return ContractsReport(heading); }, rows);
}

}  // namespace dx::reports
