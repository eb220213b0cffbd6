/*
 * Builds the filter dialogs for sales requests and for their execution sheets on a shared base.
 * SalesFilterDialog owns the list of all clients and borrows the agents list of TRealizPietData;
 * each subclass lays out its controls and then calls Finish. Choices reads the controls into a
 * filter value and ShowChoices writes one back. Store, Restore and ShowDefaults move that value to
 * and from the stored settings or today's defaults, and the Set and Widen methods show a computed
 * filter.
 */
#include "sales/SalesFilterDialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "sales/TRealizPietData.h"
#include "sales/logic/Texts.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"
#include "widgets/FieldLink.h"

namespace dx::sales {
namespace {

// Every client in Latvian name order, for the client boxes of both dialogs.
const QString kAllClients =
    QStringLiteral("SELECT ISN, GNOS FROM N_KLIENT ORDER BY ") + db::LatvianOrder("GNOS");

// A choice box with its clear button ("X"), laid out as one form row.
widgets::DbLookupBox* choiceRow(const kit::FormBuilder& make, QFormLayout* form,
                                const QString& name, const QString& caption, data::Dataset& list,
                                const QString& clearName, const QString& hint) {
    // The clear button here gets no reset callback from WithClearButton, unlike the text choices
    // below.
    auto* box = make.Choice(name, list);
    form->addRow(caption, make.WithClearButton(box, clearName, hint));
    return box;
}

// The status and contact kind columns hold 60 characters: a longer text
// could match nothing, and the statement would refuse it.
constexpr int kChoiceTextWidth = 60;

QComboBox* textChoice(const kit::FormBuilder& make, const QString& name, const QStringList& items) {
    auto* box = make.Make<QComboBox>(name);
    // The box is editable so any text can be typed, within the column width.
    box->setEditable(true);
    box->lineEdit()->setMaxLength(kChoiceTextWidth);
    box->addItems(items);
    // Index -1 with an empty edit text makes the box start blank, so a new dialog shows no status
    // until one is picked or typed.
    box->setCurrentIndex(-1);
    box->setEditText({});
    return box;
}

// A text choice with its clear button, laid out as one form row.
QComboBox* textChoiceRow(const kit::FormBuilder& make, QFormLayout* form, const QString& name,
                         const QString& caption, const QStringList& items, const QString& clearName,
                         const QString& hint) {
    auto* box = textChoice(make, name, items);
    // The button resets both the index and the edit text, so the box is blank again.
    form->addRow(caption, make.WithClearButton(box, clearName, hint, [box] {
        box->setCurrentIndex(-1);
        box->setEditText({});
    }));
    return box;
}

// Puts two widgets side by side in one form row, used for a from date and a to date.
QHBoxLayout* pair(QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    return row;
}

}  // namespace

// The client list is read from the agents list's database and keyed on ISN.
SalesFilterDialog::SalesFilterDialog(TRealizPietData& data, const QString& objectName,
                                     const QString& title, QWidget* parent)
    : kit::FilterDialog(objectName, title, parent),
      m_data(data),
      m_clients(data.N_AGENTS.database(), "N_KLIENT_VISI") {
    m_clients.setSelectSql(kAllClients);
    m_clients.setKeyFields({"ISN"});
}

// Finish must be the last step of a subclass constructor. It lays out the form above the buttons
// and opens the lists; Restore then writes the stored choices into controls that must already
// exist.
void SalesFilterDialog::Finish(QFormLayout* form) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow());
    // Both lists are read again whenever the dialog is shown, so clients or agents added in the
    // meantime appear.
    ReadAgainWhenShown({&m_clients, &m_data.N_AGENTS});
    widgets::TryDataAction(this, [&] {
        m_clients.open();
        // The agents list belongs to TRealizPietData and may already be open elsewhere, so it is
        // opened only when closed.
        if (!m_data.N_AGENTS.isOpen()) m_data.N_AGENTS.open();
    });
    Restore();
}

// --- Requests -------------------------------------------------------------------

TRealizPietFiltrs::TRealizPietFiltrs(TRealizPietData& data, QWidget* parent)
    : SalesFilterDialog(data, "TRealizPietFiltrs", "Realizācijas pieteikumu atlase", parent) {
    const kit::FormBuilder make(this);
    auto* form = new QFormLayout;
    dtpDatNo = make.Date("dtpDatNo");
    dtpDatLidz = make.Date("dtpDatLidz");
    form->addRow("Pieteikuma datums:", pair(dtpDatNo, dtpDatLidz));
    dtpPlanNo = make.Date("dtpPlanNo");
    dtpPlanLidz = make.Date("dtpPlanLidz");
    form->addRow("Plānots izpildīt:", pair(dtpPlanNo, dtpPlanLidz));
    lcbKlients = choiceRow(make, form, "lcbKlients", "Klients:", m_clients, "sbClearKlients",
                           "Nodzēst klienta altasi");
    lcbPieteicejs = choiceRow(make, form, "lcbPieteicejs", "Pieteicējs:", m_data.N_AGENTS,
                              "sbClearPieteicejs", "Nodzēst pieteicēja altasi");
    lcbIzpilditajs = choiceRow(make, form, "lcbIzpilditajs", "Izpildītājs:", m_data.N_AGENTS,
                               "sbClearIzpilditajs", "Nodzēst izpildītāja altasi");
    cbStatuss = textChoiceRow(make, form, "cbStatuss", "Statuss:", Statuses(), "sbClearStatuss",
                              "Dzēst statusa atlasi");
    edNumurs = make.Make<QLineEdit>("edNumurs");
    edNumurs->setMaxLength(15);
    form->addRow("Lapas numurs:", edNumurs);
    cbNoraiditie = make.Check("cbNoraiditie", "Arī noraidītie pieteikumi:");
    form->addRow(QString(), cbNoraiditie);
    Finish(form);
}

void TRealizPietFiltrs::Store() { StoreSalesRequestFilter(Choices()); }

// Restore and ShowDefaults take today's date, from which the restore and default functions form
// their dates.
void TRealizPietFiltrs::Restore() { ShowChoices(RestoreSalesRequestFilter(util::Clock::today())); }

void TRealizPietFiltrs::ShowDefaults() {
    ShowChoices(DefaultSalesRequestFilter(util::Clock::today()));
}

SalesRequestFilter TRealizPietFiltrs::Choices() const {
    SalesRequestFilter f;
    f.dateFrom = dtpDatNo->date();
    f.dateTo = dtpDatLidz->date();
    f.planFrom = dtpPlanNo->date();
    f.planTo = dtpPlanLidz->date();
    // A box with no chosen key gives -1.
    f.client = lcbKlients->chosenKey().value_or(-1);
    f.requester = lcbPieteicejs->chosenKey().value_or(-1);
    f.executor = lcbIzpilditajs->chosenKey().value_or(-1);
    // currentText is the picked item or any typed text, and it is empty after clearing.
    f.status = cbStatuss->currentText();
    // The number is trimmed, so blanks around it do not count.
    f.number = edNumurs->text().trimmed();
    f.withRejected = cbNoraiditie->isChecked();
    return f;
}

void TRealizPietFiltrs::ShowChoices(const SalesRequestFilter& f) {
    dtpDatNo->setDate(f.dateFrom);
    dtpDatLidz->setDate(f.dateTo);
    dtpPlanNo->setDate(f.planFrom);
    dtpPlanLidz->setDate(f.planTo);
    // A key of 0 or below is shown as no choice.
    lcbKlients->setKeyValue(f.client > 0 ? f.client : -1);
    lcbPieteicejs->setKeyValue(f.requester > 0 ? f.requester : -1);
    lcbIzpilditajs->setKeyValue(f.executor > 0 ? f.executor : -1);
    // The index goes to -1 first, so a stored text shows as typed even when it matches none of the
    // items.
    cbStatuss->setCurrentIndex(-1);
    cbStatuss->setEditText(f.status);
    edNumurs->setText(f.number);
    cbNoraiditie->setChecked(f.withRejected);
}

void TRealizPietFiltrs::SetToOneRequest(const QString& number, const QDate& date,
                                        const QDate& planDate) {
    // For one request, both date bounds are set to the request's own date and its plan date, and
    // Build then runs with these choices.
    ShowChoices(SalesRequestFilterForOne(number, date, date, planDate, planDate));
    Build();
}

void TRealizPietFiltrs::Widen(const QDate& date, const QDate& planDate) {
    // Widening starts from the choices on screen, not the stored ones, and shows the result
    // without building.
    SalesRequestFilter f = Choices();
    WidenSalesRequestFilter(f, date, planDate);
    ShowChoices(f);
}

// --- Execution sheets --------------------------------------------------------------

TRealizIzpFiltrs::TRealizIzpFiltrs(TRealizPietData& data, QWidget* parent)
    : SalesFilterDialog(data, "TRealizIzpFiltrs", "Pieteikumu izpildes lapu atlase", parent) {
    const kit::FormBuilder make(this);
    auto* form = new QFormLayout;
    dtpDatNo = make.Date("dtpIzpDatNo");
    dtpDatLidz = make.Date("dtpIzpDatLidz");
    form->addRow("Izpildes datums:", pair(dtpDatNo, dtpDatLidz));
    dtpKontNo = make.Date("dtpKontNo");
    dtpKontLidz = make.Date("dtpKontLidz");
    form->addRow("Pēdējais kontakts:", pair(dtpKontNo, dtpKontLidz));
    lcbKlients = choiceRow(make, form, "lcbIzpKlients", "Klients:", m_clients, "sbClearIzpKlients",
                           "Dzēst klienta atlasi");
    lcbIzpilditajs = choiceRow(make, form, "lcbIzpIzpilditajs", "Izpildītājs:", m_data.N_AGENTS,
                               "sbClearIzpIzpilditajs", "Dzēst izpildītāja atlasi");
    cbStatuss = textChoiceRow(make, form, "cbIzpStatuss", "Statuss:", Statuses(),
                              "sbClearIzpStatuss", "Dzēst statusa atlasi");
    // The sheet dialog's contact kinds leave out "Piedāvājums".
    QStringList kinds = ContactKinds();
    kinds.removeAll(QStringLiteral("Piedāvājums"));
    cbKontVeids = textChoiceRow(make, form, "cbKontVeids", "Kont. veids:", kinds,
                                "sbClearKontVeids", "Dzēst izpildītāja atlasi");
    cbNoraiditie = make.Check("cbIzpNoraiditie", "Arī noraidītās izpildes lapas");
    form->addRow(QString(), cbNoraiditie);
    Finish(form);
}

void TRealizIzpFiltrs::Store() { StoreSalesSheetFilter(Choices()); }

void TRealizIzpFiltrs::Restore() { ShowChoices(RestoreSalesSheetFilter(util::Clock::today())); }

void TRealizIzpFiltrs::ShowDefaults() {
    ShowChoices(DefaultSalesSheetFilter(util::Clock::today()));
}

SalesSheetFilter TRealizIzpFiltrs::Choices() const {
    SalesSheetFilter f;
    f.dateFrom = dtpDatNo->date();
    f.dateTo = dtpDatLidz->date();
    f.contactFrom = dtpKontNo->date();
    f.contactTo = dtpKontLidz->date();
    f.client = lcbKlients->chosenKey().value_or(-1);
    // The sheet filter has a single agent, taken from the executor box.
    f.agent = lcbIzpilditajs->chosenKey().value_or(-1);
    f.status = cbStatuss->currentText();
    f.contactKind = cbKontVeids->currentText();
    f.withRejected = cbNoraiditie->isChecked();
    return f;
}

void TRealizIzpFiltrs::ShowChoices(const SalesSheetFilter& f) {
    dtpDatNo->setDate(f.dateFrom);
    dtpDatLidz->setDate(f.dateTo);
    dtpKontNo->setDate(f.contactFrom);
    dtpKontLidz->setDate(f.contactTo);
    // Here only a negative key is shown as no choice; a key of 0 is passed on to the box.
    lcbKlients->setKeyValue(f.client >= 0 ? f.client : -1);
    lcbIzpilditajs->setKeyValue(f.agent >= 0 ? f.agent : -1);
    cbStatuss->setCurrentIndex(-1);
    cbStatuss->setEditText(f.status);
    cbKontVeids->setCurrentIndex(-1);
    cbKontVeids->setEditText(f.contactKind);
    cbNoraiditie->setChecked(f.withRejected);
}

void TRealizIzpFiltrs::SetToClientAndAgent(int client, int agent, const QDate& from,
                                           const QDate& to) {
    // Narrows the sheets to one client and one agent within a period, then Build runs with those
    // choices.
    ShowChoices(SalesSheetFilterFor(client, agent, from, to));
    Build();
}

}  // namespace dx::sales
