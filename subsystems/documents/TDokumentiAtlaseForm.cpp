#include "documents/TDokumentiAtlaseForm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "documents/logic/DocumentReport.h"
#include "reports/ReportLaunch.h"
#include "reports/TAtlaseAtsk.h"
#include "reports/logic/HoursReports.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/Dialogs.h"

namespace dx::documents {

TDokumentiAtlaseForm::TDokumentiAtlaseForm(core::TData& app,
                                           std::function<reports::TAtlaseAtsk&()> builder,
                                           QWidget* parent)
    : QDialog(parent), m_app(app), m_builder(std::move(builder)) {
    setObjectName("TDokumentiAtlaseForm");
    setWindowTitle("Dokumentu atskaite");
    auto* period = new QGroupBox(" Laika periods ", this);
    auto* form = new QFormLayout(period);
    const QDate today = util::Clock::today();
    DatumsNo = new QDateEdit(util::FirstDayOfMonth(today), period);
    DatumsNo->setObjectName("DatumsNo");
    DatumsLidz = new QDateEdit(util::LastDayOfMonth(today), period);
    DatumsLidz->setObjectName("DatumsLidz");
    for (QDateEdit* e : {DatumsNo, DatumsLidz}) {
        e->setDisplayFormat("dd.MM.yyyy");
        e->setCalendarPopup(true);
    }
    form->addRow("No :", DatumsNo);
    form->addRow("Līdz :", DatumsLidz);

    auto* select = new QPushButton("&Atlase/Kārtošana", this);
    select->setObjectName("btAtlase");
    auto* run = new QPushButton("Atskaite", this);
    run->setObjectName("btAtskaite");
    run->setDefault(true);
    auto* close = new QPushButton("Ai&zvērt", this);
    close->setObjectName("btAizvert");
    connect(select, &QPushButton::clicked, this, &TDokumentiAtlaseForm::AtlaseClick);
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addLayout(buttons);
}

void TDokumentiAtlaseForm::AtlaseClick() {
    reports::TAtlaseAtsk& builder = m_builder();
    builder.ShowPages({reports::SelectionPage::ClientGroups, reports::SelectionPage::Clients,
                       reports::SelectionPage::DocumentKinds});
    widgets::Dialogs::exec(builder);
}

bool TDokumentiAtlaseForm::AtskaiteClick() {
    DocumentReportInput input;
    input.from = DatumsNo->date();
    input.to = DatumsLidz->date();
    input.selection = m_builder().Outputs();
    input.title = DocumentReportTitle(input.from, input.to);
    db::Database& db = m_app.Database();
    report::Rows rows;
    return reports::ReadAndShow(
        this,
        [&] {
            input.organisation = reports::ReadOrganisationName(db);
            rows = ReadDocumentReport(db, input);
        },
        [&] { return DocumentReport(input); }, rows);
}

}  // namespace dx::documents
