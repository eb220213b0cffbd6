/*
 * Builds the requests report dialog: a two-button group picks service or sales requests, one
 * button opens the request filter dialog and another reads and previews the report. Every action
 * first copies the chosen kind into the filter as its mode, so the filter dialog, the condition it
 * builds and the rows read all agree on the kind. The filter is built over the data module this
 * form owns, which is why the destructor removes the filter first.
 */
#include "reports/TAtskPieteikumiForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "kit/FormBuilder.h"
#include "reports/ReportLaunch.h"
#include "reports/logic/RequestsReport.h"
#include "service/TServisaPietDati.h"
#include "service/TServisaPietFiltrs.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::reports {

using service::RequestFilterMode;

TAtskPieteikumiForm::TAtskPieteikumiForm(core::TData& app, QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_data(std::make_unique<service::TServisaPietDati>(app.Database())) {
    const kit::FormBuilder make(this);
    setObjectName("TAtskPieteikumiForm");
    m_filter = new service::TServisaPietFiltrs(*m_data, this);
    auto* kindBox = new QGroupBox(this);
    m_kind = make.RadioButtons(kindBox, "VeidsRG", {"Serviss", "Realizācija"});
    m_kind->button(0)->setChecked(true);
    // Rebuilds the filter at once for the new kind; VeidotClick and AtlaseClick set the mode again
    // anyway, so they never depend on this having run.
    connect(m_kind, &QButtonGroup::idClicked, this, [this] { VeidsRGClick(); });
    auto* select = make.Button("m_pBtnAtlase", "&Atlase/Kārtošana");
    connect(select, &QPushButton::clicked, this, [this] { AtlaseClick(); });
    auto* run = make.Button("VeidotBitBtn", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { VeidotClick(); });
    auto* buttons = ReportButtons(this, run, "AizvertBitBtn", "Ai&zvērt", select);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kindBox);
    layout->addLayout(buttons);
}

TAtskPieteikumiForm::~TAtskPieteikumiForm() {
    // m_data is destroyed after this body, while the filter is a child that Qt would otherwise
    // delete only in the QDialog base destructor, which runs later still.
    delete m_filter;  // before the data module its lookups read
    m_filter = nullptr;
}

void TAtskPieteikumiForm::showEvent(QShowEvent* event) {
    setWindowTitle("Atskaite par pieteikumiem");
    QDialog::showEvent(event);
}

void TAtskPieteikumiForm::VeidsRGClick() {
    // The button id is cast straight to RequestFilterMode, so ids 0 and 1 must stay in the enum's
    // order.
    m_filter->SetMode(RequestFilterMode(m_kind->checkedId()));
    m_filter->Build();
}

void TAtskPieteikumiForm::AtlaseClick() {
    m_filter->SetMode(RequestFilterMode(m_kind->checkedId()));
    m_filter->Execute();
}

// Returns false when OpenList fails, when no rows come back or when the heading read fails;
// otherwise it returns what PreviewReport returns.
bool TAtskPieteikumiForm::VeidotClick() {
    const auto mode = RequestFilterMode(m_kind->checkedId());
    m_filter->SetMode(mode);
    // Building before OpenList makes the condition handed to the lambda match the kind just set.
    m_filter->Build();
    db::Database& db = m_app.Database();
    report::Rows rows;
    // Choices the database refuses give way to the stored ones (and are told).
    if (!m_filter->OpenList(
            this, [&](const data::SqlFragment& where) { rows = ReadRequests(db, mode, where); }))
        return false;
    if (rows.isEmpty()) {
        widgets::Dialogs::information(this, "Atskaite ir tukša!!!");
        return false;
    }
    // The heading is read with the filter's choices as they stand after OpenList.
    service::RequestFilter choices = m_filter->Filter();
    RequestsHeading heading;
    if (!widgets::TryDataAction(this, [&] { heading = ReadRequestsHeading(db, choices); }))
        return false;
    // The row count goes into the report layout together with the heading.
    return widgets::PreviewReport(this, RequestsReport(heading, rows.count()), rows);
}

}  // namespace dx::reports
