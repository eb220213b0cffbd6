/*
 * Runs the document report. The dialog holds a date period, and the shared selection builder adds
 * clients, client groups and document types. AtskaiteClick reads the report rows and shows the
 * report. The builder is fetched through the callback each time, so it is made only when a
 * selection or a report first needs it.
 */
#include "documents/TDokumentiAtlaseForm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Organisation.h"
#include "core/TData.h"
#include "documents/logic/DocumentReport.h"
#include "kit/FormBuilder.h"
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
    const kit::FormBuilder make(this);
    auto* period = new QGroupBox(" Laika periods ", this);
    auto* form = new QFormLayout(period);
    const QDate today = util::Clock::today();
    // The default period is the current calendar month: for any day, from the first day of its
    // month to the last.
    DatumsNo = make.In(period).Date("DatumsNo", util::FirstDayOfMonth(today));
    DatumsLidz = make.In(period).Date("DatumsLidz", util::LastDayOfMonth(today));
    form->addRow("No :", DatumsNo);
    form->addRow("Līdz :", DatumsLidz);

    auto* select = make.Button("btAtlase", "&Atlase/Kārtošana");
    auto* run = make.Button("btAtskaite", "Atskaite");
    connect(select, &QPushButton::clicked, this, &TDokumentiAtlaseForm::AtlaseClick);
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* buttons = reports::ReportButtons(this, run, "btAizvert", "Ai&zvērt", select);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addLayout(buttons);
}

void TDokumentiAtlaseForm::AtlaseClick() {
    reports::TAtlaseAtsk& builder = m_builder();
    // The shared builder is shown with only these three pages.
    builder.ShowPages({reports::SelectionPage::ClientGroups, reports::SelectionPage::Clients,
                       reports::SelectionPage::DocumentKinds});
    widgets::Dialogs::exec(builder);
}

bool TDokumentiAtlaseForm::AtskaiteClick() {
    DocumentReportInput input;
    input.from = DatumsNo->date();
    input.to = DatumsLidz->date();
    // The builder's outputs are taken even if "Atlase/Kārtošana" was never pressed; fetching the
    // builder here makes it on first use.
    input.selection = m_builder().Outputs();
    input.title = DocumentReportTitle(input.from, input.to);
    db::Database& db = m_app.Database();
    report::Rows rows;
    return reports::ReadAndShow(
        this,
        [&] {
            // Both reads run inside the step ReadAndShow performs, so the organisation name is
            // already in the input when DocumentReport builds from it.
            input.organisation = core::ReadOrganisation(db).name.trimmed();
            rows = ReadDocumentReport(db, input);
        },
        [&] { return DocumentReport(input); }, rows);
}

}  // namespace dx::documents
