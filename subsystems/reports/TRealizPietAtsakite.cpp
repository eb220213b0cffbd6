/*
 * Two dialogs for the sales requests report. TfmSalesReportFilter edits the choices (two optional
 * date ranges, client, requester, executor, contact kind, status and sort) and, on "Atlasīt",
 * stores them and accepts; it fills its widgets from the stored choices once, when built.
 * TRealizPietAtsakite owns one filter dialog and, on "Atskaite", reads the stored choices again
 * rather than the filter's widgets, so only choices confirmed with "Atlasīt" reach the report. An
 * empty date is kept in the edits as the kBlankDate sentinel and turned back into an invalid QDate
 * on reading.
 */
#include "reports/TRealizPietAtsakite.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Organisation.h"
#include "core/TData.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "reports/ReportLaunch.h"
#include "sales/logic/Texts.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::reports {

namespace {

// An empty date shows as a blank: the earliest date the edit offers.
const QDate kBlankDate(1900, 1, 1);

// The sentinel is made the edit's minimum, and Qt shows the special value text (a space) whenever
// the value equals the minimum, so an invalid date appears blank.
QDateEdit* OptionalDate(const QString& name, const QDate& date, QWidget* parent) {
    QDateEdit* edit = kit::FormBuilder(parent).Date(name, date.isValid() ? date : kBlankDate);
    edit->setMinimumDate(kBlankDate);
    edit->setSpecialValueText(" ");
    return edit;
}

// The inverse of OptionalDate: the sentinel reads back as an invalid QDate, meaning no limit on
// that side.
QDate DateOf(const QDateEdit* edit) { return edit->date() == kBlankDate ? QDate() : edit->date(); }

// Two dates and a button that blanks both (no limit on that side).
QHBoxLayout* Range(QDateEdit* from, QDateEdit* to, const QString& clearName, const QString& hint) {
    auto* row = new QHBoxLayout;
    row->addWidget(from);
    row->addWidget(new QLabel("-"));
    row->addWidget(to);
    auto* clear = new QToolButton(from->parentWidget());
    clear->setObjectName(clearName);
    clear->setText("X");
    clear->setToolTip(hint);
    // The edit is the connection's context, so the connection ends with it; both edits return to
    // the sentinel and show blank.
    QObject::connect(clear, &QToolButton::clicked, from, [from, to] {
        from->setDate(kBlankDate);
        to->setDate(kBlankDate);
    });
    row->addWidget(clear);
    row->addStretch(1);
    return row;
}

// Nothing chosen (index -1) gives an empty string, whatever the box's text shows.
QString Shown(const QComboBox* box) {
    return box->currentIndex() >= 0 ? box->currentText() : QString();
}

}  // namespace

TfmSalesReportFilter::TfmSalesReportFilter(core::TData& app, QWidget* parent)
    : QDialog(parent), m_app(app) {
    const kit::FormBuilder make(this);
    setObjectName("TfmSalesReportFilter");
    setWindowTitle("Realizācijas atskaites atlase");
    auto* form = new QFormLayout;
    // All four dates start blank; Show at the end of the constructor puts in the stored values.
    m_requestFrom = OptionalDate("dtPietNo", {}, this);
    m_requestTo = OptionalDate("dtPietLidz", {}, this);
    form->addRow("Pieteikuma datums:", Range(m_requestFrom, m_requestTo, "sbClearPietDat",
                                             "Atcelt atlasi pēc pieteikuma datuma"));
    m_planFrom = OptionalDate("dtIzpNo", {}, this);
    m_planTo = OptionalDate("dtIzpLidz", {}, this);
    form->addRow("Plān.izpildes datums:", Range(m_planFrom, m_planTo, "sbClearIzpDat",
                                                "Atcelt atlasi pēc plānotā izpildes datuma"));
    m_client = make.Choice("cmbKlients");
    form->addRow("Klients:",
                 make.WithClearButton(m_client, "sbClearKlients", "Atcelt atlasi pēc klienta"));
    m_requester = make.Choice("cmbPieteicejs");
    form->addRow("Pieteicējs:", make.WithClearButton(m_requester, "sbClearPieteicejs",
                                                     "Atcelt atlasi pēc pieteicēja"));
    m_executor = make.Choice("cmbIzpilditajs");
    form->addRow("Izpildītājs:", make.WithClearButton(m_executor, "sbClearIzpilditajs",
                                                      "Atcelt atlasi pēc izpildītāja"));
    m_contactKind = make.Make<QComboBox>("cmbKontVeids");
    m_contactKind->setMinimumWidth(260);
    m_contactKind->addItems(sales::ContactKinds());
    // -1 means no contact kind; the clear button's own action sets -1 again instead of the default
    // clearing.
    m_contactKind->setCurrentIndex(-1);
    form->addRow("Kont. veids", make.WithClearButton(m_contactKind, "sbClearKontVeids",
                                                     "Atcelt atlasi pēc kontakta veida", [this] {
                                                         m_contactKind->setCurrentIndex(-1);
                                                     }));
    m_status = make.Make<QComboBox>("cmbStatuss");
    // Status value -1 sits at index 0 and each value v at index v + 1; Show and Choices keep that
    // mapping.
    m_status->addItems(SalesReportStatuses());
    form->addRow("Statuss:", m_status);
    auto* sortBox = new QGroupBox("Kārtošana", this);
    m_sort = make.RadioButtons(
        sortBox, "rgSort",
        {"Pēc pieteikuma numura", "Pēc klienta", "Pēc plān. izpildes datuma", "Pēc izpildītāja"});
    auto* choose = make.Button("btAtlasit", "Atlasīt");
    connect(choose, &QPushButton::clicked, this, [this] { AtlasitClick(); });
    auto* buttons = ReportButtons(this, choose, "btAizvert", "Aizvērt");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sortBox);
    layout->addLayout(buttons);
    // The lists are read before Show so setKeyValue can find the stored keys among them.
    ReloadLists();
    Show(RestoreSalesReportChoices(util::Clock::today()));
}

void TfmSalesReportFilter::showEvent(QShowEvent* event) {
    ReloadLists();
    QDialog::showEvent(event);
}

void TfmSalesReportFilter::ReloadLists() {
    db::Database& db = m_app.Database();
    // Only keys above 1 are listed, here and for both agent lists.
    m_client->readList(
        db, "SELECT ISN, GNOS FROM N_KLIENT WHERE ISN > 1 ORDER BY " + db::LatvianOrder("GNOS"));
    m_requester->readList(
        db, "SELECT ISN, GNOS FROM N_AGENTS WHERE ISN > 1 ORDER BY " + db::LatvianOrder("GNOS"));
    // Requester and executor are chosen from the same agents query.
    m_executor->readList(
        db, "SELECT ISN, GNOS FROM N_AGENTS WHERE ISN > 1 ORDER BY " + db::LatvianOrder("GNOS"));
}

void TfmSalesReportFilter::Show(const SalesReportChoices& c) {
    m_requestFrom->setDate(c.requestFrom.isValid() ? c.requestFrom : kBlankDate);
    m_requestTo->setDate(c.requestTo.isValid() ? c.requestTo : kBlankDate);
    m_planFrom->setDate(c.planFrom.isValid() ? c.planFrom : kBlankDate);
    m_planTo->setDate(c.planTo.isValid() ? c.planTo : kBlankDate);
    m_client->setKeyValue(c.client);
    m_requester->setKeyValue(c.requester);
    m_executor->setKeyValue(c.executor);
    // findText gives -1 for a stored text that is not in the list, which leaves no contact kind
    // chosen.
    m_contactKind->setCurrentIndex(m_contactKind->findText(c.contactKind));
    // Stored status 2 shows at index 3 and reads back as 2; values below -1 or above 6 are clamped
    // first.
    m_status->setCurrentIndex(std::clamp(c.status, -1, 6) + 1);
    // button() returns null for an id with no button, so an unknown stored sort leaves the group
    // as it was.
    if (QAbstractButton* b = m_sort->button(c.sort)) b->setChecked(true);
}

SalesReportChoices TfmSalesReportFilter::Choices() const {
    SalesReportChoices c;
    c.requestFrom = DateOf(m_requestFrom);
    c.requestTo = DateOf(m_requestTo);
    c.planFrom = DateOf(m_planFrom);
    c.planTo = DateOf(m_planTo);
    // -1 stands for no client, requester or executor chosen.
    c.client = m_client->chosenKey().value_or(-1);
    c.requester = m_requester->chosenKey().value_or(-1);
    c.executor = m_executor->chosenKey().value_or(-1);
    c.contactKind = Shown(m_contactKind);
    // A group with nothing checked (-1) is stored as sort 0.
    c.sort = std::max(m_sort->checkedId(), 0);
    c.status = m_status->currentIndex() - 1;
    c.clientName = Shown(m_client);
    c.requesterName = Shown(m_requester);
    c.executorName = Shown(m_executor);
    // The contact kind's name is the same text as the kind itself.
    c.contactKindName = c.contactKind;
    return c;
}

void TfmSalesReportFilter::AtlasitClick() {
    // Closing without "Atlasīt" keeps the edited widgets but leaves the stored choices, and so the
    // report, unchanged.
    StoreSalesReportChoices(Choices());
    accept();
}

TRealizPietAtsakite::TRealizPietAtsakite(core::TData& app, QWidget* parent)
    : QDialog(parent), m_app(app) {
    const kit::FormBuilder make(this);
    setObjectName("TRealizPietAtsakite");
    setWindowTitle("Realizācijas pieteikumu atskaite");
    m_filter = new TfmSalesReportFilter(app, this);
    auto* kind = new QGroupBox("Atskaites veids", this);
    m_form = make.RadioButtons(kind, "rgVeids", {"Summārā forma", "Izvērstā forma"});
    m_form->button(0)->setChecked(true);
    auto* filter = make.Button("btAtlase", "&Atlase/Kārtošana");
    // The filter runs modally and its result is not used: the report reads the stored choices
    // instead.
    connect(filter, &QPushButton::clicked, this, [this] { widgets::Dialogs::exec(*m_filter); });
    auto* run = make.Button("btAtskaite", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* buttons = ReportButtons(this, run, "btAizvert", "Ai&zvērt", filter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kind);
    layout->addLayout(buttons);
}

SalesReportForm TRealizPietAtsakite::Form() const {
    // Id 1 gives the detailed form; any other id, -1 included, gives the summary.
    return m_form->checkedId() == 1 ? SalesReportForm::Detailed : SalesReportForm::Summary;
}

bool TRealizPietAtsakite::AtskaiteClick() {
    // Reads the stored choices, not the filter dialog's widgets.
    const SalesReportChoices choices = RestoreSalesReportChoices(util::Clock::today());
    const SalesReportForm form = Form();
    core::Organisation organisation;
    report::Rows rows;
    return ReadAndShow(
        this,
        [&] {
            organisation = core::ReadOrganisation(m_app.Database());
            // The session's allowed agents go to the read alongside the choices and the form.
            rows = ReadSalesReport(m_app.Database(), choices, form, m_app.session().AllowedAgents);
        },
        [&] { return SalesReport(form, choices, organisation); }, rows);
}

}  // namespace dx::reports
