/*
 * Edits the maintenance plans of one serial item in a dialog: a list of stored plans above a panel
 * that holds one of them. ReadPlans fills m_plans and the list, a chosen row reaches the panel
 * through showPlan, and planOfControls turns the panel back into a plan for the due-date line, the
 * save check and the write. m_editing holds the key of the plan in the panel; it decides which
 * right a save needs and whether delete acts. The item's visits are read once, at construction,
 * and are used only for the due dates.
 */
#include "serials/TApkopesPlans.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "db/Win1257Text.h"
#include "kit/Checks.h"
#include "kit/FormBuilder.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::serials {
namespace {

using widgets::TryDataAction;

}  // namespace

// Builds and wires the controls, then loads the lookup lists and the item's visits before the
// first ReadPlans, so the first panel shown can already compute its due date.
TApkopesPlans::TApkopesPlans(db::Database& db, int item, int buyer,
                             const kit::CommandRights& rights, QWidget* parent)
    : QDialog(parent), m_db(db), m_item(item), m_buyer(buyer), m_rights(rights) {
    setObjectName("TApkopesPlans");
    setWindowTitle("Apkope");
    const kit::FormBuilder make(this);
    lbPlani = new QListWidget(this);
    lbPlani->setObjectName("lbPlani");
    seMenesi = new QSpinBox(this);
    seMenesi->setObjectName(upcoming::kMonthsField);
    seMenesi->setRange(0, 999);
    dblcbVeids = make.Choice(upcoming::kKindField);
    dblcbIzpilditajs = make.Choice("dblcbIzpilditajs");
    deSakums = make.Date(upcoming::kStartField, util::Clock::today());
    edPiezimes = new QLineEdit(this);
    edPiezimes->setObjectName("edPiezimes");
    edPiezimes->setMaxLength(200);
    cbVisasKlienta = make.Check("cbVisasKlienta", "Visām klienta iekārtām");
    // Plans for all of a client's items are offered only when the buyer key is above 1;
    // planOfControls applies the same test, so otherwise the box has no effect.
    cbVisasKlienta->setEnabled(m_buyer > 1);
    lbNakama = new QLabel(this);
    lbNakama->setObjectName("lbNakama");
    btnJauns = new QPushButton("&Jauns", this);
    btnJauns->setObjectName("btnJauns");
    btnSaglabat = new QPushButton("&Saglabāt", this);
    btnSaglabat->setObjectName("btnSaglabat");
    btnDzest = new QPushButton("&Dzēst", this);
    btnDzest->setObjectName("btnDzest");
    btnAizvert = new QPushButton("Aiz&vērt", this);
    btnAizvert->setObjectName("btnAizvert");

    auto* form = new QFormLayout;
    form->addRow("Ik pēc (mēnešiem):", seMenesi);
    form->addRow("Darba veids:", dblcbVeids);
    form->addRow("Izpildītājs:", dblcbIzpilditajs);
    form->addRow("Pirmā apkope:", deSakums);
    form->addRow("Piezīmes:", edPiezimes);
    form->addRow("", cbVisasKlienta);
    form->addRow("", lbNakama);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnJauns, btnSaglabat, btnDzest}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnAizvert);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPlani);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(lbPlani, &QListWidget::currentRowChanged, this, [this](int row) { showPlan(row); });
    connect(btnJauns, &QPushButton::clicked, this, &TApkopesPlans::NewPlan);
    connect(btnSaglabat, &QPushButton::clicked, this, [this] { SavePlan(); });
    connect(btnDzest, &QPushButton::clicked, this, [this] { DeletePlan(); });
    connect(btnAizvert, &QPushButton::clicked, this, &QDialog::accept);
    connect(seMenesi, &QSpinBox::valueChanged, this, [this] { showDue(); });
    connect(deSakums, &QDateEdit::dateChanged, this, [this] { showDue(); });
    connect(dblcbVeids, &widgets::DbLookupBox::keyChosen, this, [this] { showDue(); });

    btnJauns->setEnabled(m_rights.create);
    btnSaglabat->setEnabled(m_rights.create || m_rights.edit);
    btnDzest->setEnabled(m_rights.reject);
    TryDataAction(this, [&] {
        dblcbVeids->readList(m_db, "SELECT ISN, GNOS FROM N_VEIDI WHERE ISN > 2 ORDER BY " +
                                       db::LatvianOrder("GNOS"));
        dblcbIzpilditajs->readList(
            m_db, "SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
        m_visits = upcoming::ReadItemVisits(m_db, m_item);
    });
    ReadPlans();
}

void TApkopesPlans::ReadPlans(int current) {
    // Signals are blocked while the list is rebuilt, so currentRowChanged cannot call showPlan
    // with rows of a half-filled m_plans.
    lbPlani->blockSignals(true);
    lbPlani->clear();
    m_plans.clear();
    TryDataAction(this, [&] { m_plans = upcoming::ReadItemPlans(m_db, m_item); });
    int chosen = -1;
    for (size_t i = 0; i < m_plans.size(); ++i) {
        const upcoming::MaintenancePlan& p = m_plans[i];
        // A plan without an item is one made for all of the client's items, and its row says so.
        lbPlani->addItem(QString("Ik pēc %1 mēn.%2, no %3%4")
                             .arg(p.months)
                             .arg(p.item ? "" : " (visām klienta iekārtām)")
                             .arg(p.start.toString("dd.MM.yyyy"))
                             .arg(p.notes.isEmpty() ? "" : " - " + p.notes));
        if (p.isn == current) chosen = int(i);
    }
    lbPlani->blockSignals(false);
    // When no plan matches `current` (0 by default), the first plan is shown; when there are no
    // plans at all, the panel shows a blank new plan.
    if (chosen < 0 && !m_plans.empty()) chosen = 0;
    if (chosen >= 0) {
        lbPlani->setCurrentRow(chosen);
        // Called directly as well, so the panel is filled even if setCurrentRow emits no change.
        showPlan(chosen);
    } else {
        showPlan(-1);
    }
}

void TApkopesPlans::showPlan(int index) {
    upcoming::MaintenancePlan p;
    p.start = util::Clock::today();
    p.item = m_item;
    // An index outside m_plans, such as -1, keeps the defaults: a new plan for this item starting
    // today.
    if (index >= 0 && index < int(m_plans.size())) p = m_plans[size_t(index)];
    m_editing = p.isn;
    seMenesi->setValue(p.months);
    dblcbVeids->setKeyValue(p.kind ? QVariant(*p.kind) : QVariant());
    dblcbIzpilditajs->setKeyValue(p.executor ? QVariant(*p.executor) : QVariant());
    deSakums->setDate(p.start);
    edPiezimes->setText(p.notes);
    cbVisasKlienta->setChecked(!p.item && p.client);
    showDue();
}

void TApkopesPlans::showDue() {
    const upcoming::MaintenancePlan p = planOfControls();
    if (!p.kind) {
        lbNakama->setText("Nākamā apkope: -");
        return;
    }
    // The last visit of the chosen kind among the item's visits; it is an invalid date when there
    // was none, and the label then shows "nav bijusi".
    const QDate last = upcoming::LastCountedVisit(*p.kind, m_visits);
    const QDate next = upcoming::NextDueDate(p.start, p.months, last);
    lbNakama->setText(QString("Pēdējā apkope: %1; nākamā apkope: %2")
                          .arg(last.isValid() ? last.toString("dd.MM.yyyy") : "nav bijusi",
                               next.toString("dd.MM.yyyy")));
}

upcoming::MaintenancePlan TApkopesPlans::planOfControls() const {
    upcoming::MaintenancePlan p;
    p.isn = m_editing;
    // Only one of client and item is set here, using the same buyer test that enables the
    // checkbox.
    if (cbVisasKlienta->isChecked() && m_buyer > 1)
        p.client = m_buyer;
    else
        p.item = m_item;
    p.months = seMenesi->value();
    p.kind = dblcbVeids->chosenKey();
    p.executor = dblcbIzpilditajs->chosenKey();
    p.start = deSakums->date();
    p.notes = edPiezimes->text().trimmed();
    return p;
}

void TApkopesPlans::NewPlan() {
    if (!kit::RequireRight(m_rights.create, this)) return;
    lbPlani->clearSelection();
    // Setting row -1 makes the list emit currentRowChanged when a row was current; the explicit
    // showPlan(-1) also covers a list with no current row.
    lbPlani->setCurrentRow(-1);
    showPlan(-1);
    seMenesi->setFocus();
}

bool TApkopesPlans::SavePlan() {
    const upcoming::MaintenancePlan p = planOfControls();
    // A plan with a key is an update and needs the edit right; a new plan (key 0) needs the create
    // right.
    if (!kit::RequireRight(p.isn > 0 ? m_rights.edit : m_rights.create, this)) return false;
    if (!kit::ShowCheck(this, upcoming::CheckPlanSave(p))) return false;
    int key = 0;
    if (!TryDataAction(this, [&] { key = upcoming::WritePlan(m_db, p); })) return false;
    // After the reread, the key returned by WritePlan selects the saved plan again, and this holds
    // for a new plan too.
    ReadPlans(key);
    return true;
}

bool TApkopesPlans::DeletePlan() {
    // With m_editing at 0 the panel shows an unsaved plan, so there is nothing to delete.
    if (m_editing <= 0) return false;
    if (!kit::RequireRight(m_rights.reject, this)) return false;
    if (!widgets::Dialogs::askYesNo(this, "Vai dzēst šo apkopes plānu?")) return false;
    if (!TryDataAction(this, [&] { upcoming::DeletePlan(m_db, m_editing); })) return false;
    ReadPlans();
    return true;
}

}  // namespace dx::serials
