/*
 * Modal dialog that collects the request filter: a date range, an optional planned-date range,
 * four lookup keys, a number, and status and confirmation radio groups. Filter() reads the
 * controls into a RequestFilter and SetFilter writes one back. Build turns the current controls
 * into the WHERE text and marks the filter as applied. ExecuteFilter reports whether the user
 * applied the filter, and only that apply button stores it. Restore reads the stored filter back
 * using today's date and the current mode.
 */
#include "service/TServisaPietFiltrs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "util/Clock.h"
#include "service/TServisaPietDati.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::service {
namespace {

QDateEdit* dateEdit(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat("dd.MM.yyyy");
    edit->setCalendarPopup(true);
    return edit;
}

// Each button's group id and list position equal its item index, so the item order sets the
// numbers stored in the filter.
QGroupBox* radioGroup(QWidget* parent, const QString& name, const QString& title,
                      const QStringList& items, QList<QRadioButton*>& buttons) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        b->setObjectName(name + "_" + QString::number(i));
        group->addButton(b, i);
        layout->addWidget(b);
        buttons << b;
    }
    return box;
}

// Returns -1 when no button in the group is checked.
int checkedIndex(const QList<QRadioButton*>& buttons) {
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

// -1 (or an index out of range) leaves no item selected, which filters like "Visi".
void checkIndex(const QList<QRadioButton*>& buttons, int index) {
    if (buttons.isEmpty()) return;
    QButtonGroup* group = buttons.first()->group();
    // An exclusive group won't let every button be unchecked, so exclusivity is off while the
    // states are set and turned on again afterwards.
    group->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == index);
    group->setExclusive(true);
}

// An empty or non-integer key becomes -1, the value the filter uses for no choice.
int keyOf(const widgets::DbLookupBox* box) {
    bool ok = false;
    const int key = box->keyValue().toInt(&ok);
    return ok ? key : -1;
}

}  // namespace

TServisaPietFiltrs::TServisaPietFiltrs(TServisaPietDati& data, QWidget* parent)
    : QDialog(parent), m_data(data) {
    setObjectName("TServisaPietFiltrs");
    setWindowTitle("Pieteikumu atlase");
    setModal(true);

    auto* form = new QFormLayout;
    auto* dates = new QHBoxLayout;
    dtpDatNo = dateEdit(this, "dtpDatNo");
    dtpDatLidz = dateEdit(this, "dtpDatLidz");
    dates->addWidget(dtpDatNo);
    dates->addWidget(dtpDatLidz);
    form->addRow("Datums no - līdz:", dates);

    auto* plan = new QHBoxLayout;
    cbPlanDat = new QCheckBox("Izmantot šo atlasi", this);
    cbPlanDat->setObjectName("cbPlanDat");
    dtpPlanNo = dateEdit(this, "dtpPlanNo");
    dtpPlanLidz = dateEdit(this, "dtpPlanLidz");
    plan->addWidget(dtpPlanNo);
    plan->addWidget(dtpPlanLidz);
    plan->addWidget(cbPlanDat);
    form->addRow("Plān. datums no - līdz:", plan);

    // Each lookup lists ISN keys and shows GNOS text from a data module dataset; its X button
    // clears the choice.
    auto lookupRow = [&](const QString& name, const QString& caption, data::Dataset* list,
                         const QString& clearName, const QString& hint) {
        auto* box = new widgets::DbLookupBox(this);
        box->setObjectName(name);
        box->setList(list, "ISN", "GNOS");
        auto* clear = new QToolButton(this);
        clear->setObjectName(clearName);
        clear->setText("X");
        clear->setToolTip(hint);
        connect(clear, &QToolButton::clicked, box, &widgets::DbLookupBox::clearChoice);
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(clear);
        form->addRow(caption, row);
        return box;
    };
    lcbKlients = lookupRow("lcbKlients", "Klients:", &m_data.N_KLIENT, "sbClearKlients",
                           "Nodzēst klienta altasi");
    // The requester and executor lookups share the same N_AGENTS list.
    lcbPieteicejs = lookupRow("lcbPieteicejs", "Pieteicējs:", &m_data.N_AGENTS,
                              "sbClearPieteicejs", "Nodzēst pieteicēja altasi");
    lcbIzpilditajs = lookupRow("lcbIzpilditajs", "Izpildītājs:", &m_data.N_AGENTS,
                               "sbClearIzpilditajs", "Nodzēst izpildītāja altasi");
    lcbVeids = lookupRow("lcbVeids", "Veids:", &m_data.N_VEIDI, "sbClearVeids", {});

    edNumurs = new QLineEdit(this);
    edNumurs->setObjectName("edNumurs");
    form->addRow("Lapas numurs:", edNumurs);

    // Item order matters: status 0 is the first item, 1 the second, and so on, as stored in
    // RequestFilter.
    StatusRadioGroup = radioGroup(this, "StatusRadioGroup", " Pieteikuma statuss ",
                                  {"Visi", "Bez izpildītāja", "Nav izpildīts", "Bija pildīts",
                                   "Ir izpildīts", "Nav izpildīts vai bija pildīts", "Noraidīts"},
                                  m_statusButtons);
    ApstiprRadioGroup = radioGroup(this, "ApstiprRadioGroup", " Klienta apstiprinājums ",
                                   {"Visi", "Nav apstrādāts", "Aizsūtīts klientam",
                                    "Klients akceptēja", "Klients noraidīja", "Izpildes procesā"},
                                   m_confirmationButtons);
    auto* groups = new QHBoxLayout;
    groups->addWidget(StatusRadioGroup);
    groups->addWidget(ApstiprRadioGroup);

    bbAtlasit = new QPushButton("Atlasīt", this);
    bbAtlasit->setObjectName("bbAtlasit");
    bbAtlasit->setDefault(true);
    bbAtlikt = new QPushButton("Atlikt", this);
    bbAtlikt->setObjectName("bbAtlikt");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbAtlasit);
    buttons->addWidget(bbAtlikt);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    connect(bbAtlasit, &QPushButton::clicked, this, &TServisaPietFiltrs::bbAtlasitClick);
    connect(bbAtlikt, &QPushButton::clicked, this, &TServisaPietFiltrs::bbAtliktClick);
    // Toggling the check box enables or disables the planned-date edits.
    connect(cbPlanDat, &QCheckBox::toggled, this, &TServisaPietFiltrs::cbPlanDatClick);

    // The stored filter fills the controls at build time, using m_mode as it stands.
    Restore();
}

void TServisaPietFiltrs::SetMode(RequestFilterMode mode) {
    m_mode = mode;
    // The confirmation group applies only in Service mode; in other modes it is disabled but its
    // value is still read.
    ApstiprRadioGroup->setEnabled(mode == RequestFilterMode::Service);
}

// A snapshot of the controls as they are now, whether or not they have been applied.
RequestFilter TServisaPietFiltrs::Filter() const {
    RequestFilter f;
    f.dateFrom = dtpDatNo->date();
    f.dateTo = dtpDatLidz->date();
    f.usePlanDates = cbPlanDat->isChecked();
    f.planFrom = dtpPlanNo->date();
    f.planTo = dtpPlanLidz->date();
    f.client = keyOf(lcbKlients);
    f.requester = keyOf(lcbPieteicejs);
    f.executor = keyOf(lcbIzpilditajs);
    f.kind = keyOf(lcbVeids);
    f.number = edNumurs->text();
    f.status = checkedIndex(m_statusButtons);
    f.confirmation = checkedIndex(m_confirmationButtons);
    f.mode = m_mode;
    return f;
}

void TServisaPietFiltrs::SetFilter(const RequestFilter& f) {
    dtpDatNo->setDate(f.dateFrom);
    dtpDatLidz->setDate(f.dateTo);
    cbPlanDat->setChecked(f.usePlanDates);
    dtpPlanNo->setDate(f.planFrom);
    dtpPlanLidz->setDate(f.planTo);
    lcbKlients->setKeyValue(f.client);
    lcbPieteicejs->setKeyValue(f.requester);
    lcbIzpilditajs->setKeyValue(f.executor);
    lcbVeids->setKeyValue(f.kind);
    edNumurs->setText(f.number);
    checkIndex(m_statusButtons, f.status);
    checkIndex(m_confirmationButtons, f.confirmation);
    // Setting the mode also syncs the confirmation group's enabled state.
    SetMode(f.mode);
    // setChecked emits toggled only on a real change, so the planned-date edits are synced here
    // directly.
    cbPlanDatClick();
}

void TServisaPietFiltrs::Build() {
    // Setting m_applied here is how an apply-button click reaches ExecuteFilter.
    m_applied = true;
    m_where = BuildRequestFilter(Filter());
}

void TServisaPietFiltrs::SetToOneRequest(const QString& number, const QDate& from,
                                         const QDate& to) {
    // The current controls are the base, so every field that RequestFilterForOne leaves alone
    // keeps its value.
    SetFilter(RequestFilterForOne(Filter(), number, from, to));
    Build();
}

void TServisaPietFiltrs::Widen(const QDate& date, const QDate& planDate) {
    RequestFilter f = Filter();
    // The current filter goes through WidenRequestFilter with both dates and is rebuilt at once.
    WidenRequestFilter(f, date, planDate);
    SetFilter(f);
    Build();
}

void TServisaPietFiltrs::Store() { StoreRequestFilter(Filter()); }

void TServisaPietFiltrs::Restore() {
    // Today's date and the current mode both go into RestoreRequestFilter.
    SetFilter(RestoreRequestFilter(util::Clock::today(), m_mode));
}

bool TServisaPietFiltrs::ExecuteFilter() {
    // Reset first, so any close other than the apply button, including the window's close box,
    // returns false.
    m_applied = false;
    widgets::Dialogs::exec(*this);
    return m_applied;
}

void TServisaPietFiltrs::bbAtlasitClick() {
    // Build runs before Store, then accept ends the dialog with m_applied set.
    Build();
    Store();
    accept();
}

void TServisaPietFiltrs::bbAtliktClick() {
    m_applied = false;
    reject();
}

void TServisaPietFiltrs::cbPlanDatClick() {
    // The planned-date edits are usable only while the check box is ticked.
    dtpPlanNo->setEnabled(cbPlanDat->isChecked());
    dtpPlanLidz->setEnabled(cbPlanDat->isChecked());
}

}  // namespace dx::service
