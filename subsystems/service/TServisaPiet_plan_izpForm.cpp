/*
 * Edits the planning fields of the current request in O_SERVIS_PIET. Most fields use bound
 * controls; three do not: the duration text, the reminder date picker and the confirmation date
 * label. Execute loads these three from the dataset. "Rediģēt" asks the window to start editing
 * through Commands::edit, and the dialog then remembers that it owns the editing. Leaving an item
 * time recomputes the total duration. "OK" validates the duration text, stores it as hours,
 * closes, and calls Commands::save only if the dialog started the editing. Every rejection calls
 * Commands::cancel under the same condition.
 */
#include "service/TServisaPiet_plan_izpForm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "util/Clock.h"
#include "util/Times.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "service/logic/SideDialogs.h"
#include "widgets/DbLineEdit.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::service {

TServisaPiet_plan_izpForm::TServisaPiet_plan_izpForm(TServisaPietDati& data, Commands commands,
                                                     QWidget* parent)
    : QDialog(parent), m_data(data), m_commands(std::move(commands)) {
    namespace c = controls;
    setObjectName("TServisaPiet_plan_izpForm");
    setWindowTitle("Plānots izpildīt");
    data::Dataset& p = m_data.O_SERVIS_PIET;
    auto date = [&](const QString& name, const QString& field) {
        auto* e = new widgets::DbDateEdit(this);
        e->setObjectName(name);
        e->bind(&p, field);
        return e;
    };
    auto time = [&](const QString& name, const QString& field) {
        auto* e = new widgets::DbTimeEdit(this);
        e->setObjectName(name);
        e->bind(&p, field);
        return e;
    };
    auto line = [&](const QString& name, const QString& field) {
        auto* e = new widgets::DbLineEdit(this);
        e->setObjectName(name);
        e->bind(&p, field);
        return e;
    };
    auto pair = [](QWidget* a, QWidget* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        return row;
    };

    edDarbaIlgums = new QLineEdit(this);
    edDarbaIlgums->setObjectName(c::DarbaIlgums);
    // The mask allows one or two hour digits and two minute digits, for example "7:30" or "12:05";
    // CheckPlanDuration checks the text on "OK".
    edDarbaIlgums->setInputMask("90:00;_");
    auto* form = new QFormLayout;
    form->addRow("Datums, laiks:", pair(date(c::PlanDat, "PLAN_DAT"), time(c::PlanLaiks, "PLAN_LAIKS")));
    form->addRow("Darba ilgums:", edDarbaIlgums);
    form->addRow("Pārplānots:", pair(date("dbePlanDatNext", "PLAN_DAT_NEXT"),
                                     time("dbePlanLaiksNext", "PLAN_LAIKS_NEXT")));
    form->addRow(new QLabel("Plānotais laika patēriņš pa punktiem:", this));
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        // Each item time is bound to PLAN_ILGUMS_n_TEXT. The three are summed whenever one
        // finishes editing.
        m_itemTimes[i] = time("dbePlanIlgums" + n, "PLAN_ILGUMS_" + n + "_TEXT");
        form->addRow(n + ".", pair(line("dbePunkts" + n, "PUNKTS_" + n), m_itemTimes[i]));
        connect(m_itemTimes[i], &QLineEdit::editingFinished, this,
                &TServisaPiet_plan_izpForm::ItemTimeExit);
    }
    form->addRow("Informēts (personas, datums):",
                 pair(line("dbeInfPersona", "INF_PERSONA"), date("dbeInfDatums", "INF_DATUMS")));
    dtpTodo = new QDateEdit(this);
    dtpTodo->setObjectName("dtpTodo");
    dtpTodo->setCalendarPopup(true);
    dtpTodo->setDisplayFormat("dd.MM.yyyy");
    auto* todo = pair(date("dbeTodoDate", "TODO_DATE"), dtpTodo);
    todo->addWidget(line("dbeTodoTime", "TODO_TIME"));
    form->addRow("Atgadinājums: datums, laiks", todo);
    lblApstDatums = new QLabel(this);
    lblApstDatums->setObjectName("lblApstDatums");
    form->addRow("Klienta apstiprinājums datums:", lblApstDatums);

    btnRedigit = new QPushButton("Rediģēt", this);
    btnRedigit->setObjectName("btnRedigit");
    btnOk = new QPushButton("OK", this);
    btnOk->setObjectName("btnOk");
    btnAizvert = new QPushButton("Aizvērt", this);
    btnAizvert->setObjectName("btnAizvert");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRedigit);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAizvert);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnRedigit, &QPushButton::clicked, this, &TServisaPiet_plan_izpForm::btnRedigitClick);
    connect(btnOk, &QPushButton::clicked, this, &TServisaPiet_plan_izpForm::btnOkClick);
    connect(btnAizvert, &QPushButton::clicked, this, &TServisaPiet_plan_izpForm::btnAizvertClick);
    connect(dtpTodo, &QDateEdit::dateChanged, this, &TServisaPiet_plan_izpForm::dtpTodoChange);
}

// The state is read from the dataset on every call, so editing begun outside the dialog counts
// too.
bool TServisaPiet_plan_izpForm::Editing() const { return m_data.O_SERVIS_PIET.isEditing(); }

void TServisaPiet_plan_izpForm::Execute() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    m_startedEditing = false;
    // PLAN_ILGUMS is held as hours; HoursToTime turns it into the masked duration text.
    edDarbaIlgums->setText(util::HoursToTime(p.value("PLAN_ILGUMS").toDouble()));
    lblApstDatums->setText(p.value("APST_DATUMS").toDate().toString("dd.MM.yyyy"));
    const QDate todo = p.value("TODO_DATE").toDate();
    // Signals are blocked so that loading the date does not call dtpTodoChange. Otherwise it could
    // store, for example, today's date on a request that has no reminder.
    dtpTodo->blockSignals(true);
    dtpTodo->setDate(todo.isValid() ? todo : util::Clock::today());
    dtpTodo->blockSignals(false);
    // The buttons follow the dataset state, and m_startedEditing stays false, so editing the
    // window already had is neither saved nor cancelled here.
    btnRedigit->setEnabled(!Editing());
    btnOk->setEnabled(Editing());
    dtpTodo->setEnabled(Editing());
    widgets::Dialogs::exec(*this);
}

void TServisaPiet_plan_izpForm::btnRedigitClick() {
    // A missing callback or a false return leaves the dialog read-only.
    if (!m_commands.edit || !m_commands.edit()) return;
    m_startedEditing = true;
    btnRedigit->setEnabled(false);
    btnOk->setEnabled(true);
    dtpTodo->setEnabled(true);
}

void TServisaPiet_plan_izpForm::ItemTimeExit() {
    if (!Editing()) return;
    // The times are read from the bound fields, not from the editors' text. An empty result leaves
    // both the duration text and PLAN_ILGUMS unchanged.
    const auto sum = PlanDurationFromItems(m_itemTimes[0]->link().value().toString(),
                                           m_itemTimes[1]->link().value().toString(),
                                           m_itemTimes[2]->link().value().toString());
    if (!sum) return;
    edDarbaIlgums->setText(sum->text);
    widgets::TryDataAction(this,
                           [&] { m_data.O_SERVIS_PIET.setValue("PLAN_ILGUMS", sum->hours); });
}

void TServisaPiet_plan_izpForm::dtpTodoChange() {
    // Outside editing, a date change is only shown, not stored.
    if (!Editing()) return;
    widgets::TryDataAction(
        this, [&] { m_data.O_SERVIS_PIET.setValue("TODO_DATE", dtpTodo->date()); });
}

void TServisaPiet_plan_izpForm::btnOkClick() {
    if (Editing()) {
        // The text is checked even when the item times produced it. On failure, focus returns to
        // the field and the dialog stays open.
        const PlanDurationCheck check = CheckPlanDuration(edDarbaIlgums->text());
        if (!check.check.ok()) {
            widgets::Dialogs::error(this, check.check.message);
            edDarbaIlgums->setFocus();
            return;
        }
        if (!widgets::TryDataAction(
                this, [&] { m_data.O_SERVIS_PIET.setValue("PLAN_ILGUMS", check.hours); }))
            return;
    }
    // accept runs before save, so the dialog is already closed when the window saves. Outside
    // editing, "OK" only closes.
    accept();
    if (m_startedEditing && m_commands.save) m_commands.save();
}

void TServisaPiet_plan_izpForm::btnAizvertClick() { reject(); }

// "Aizvērt", Escape and the close box all come here: the editing the
// dialog started is cancelled, as "Aizvērt" does.
void TServisaPiet_plan_izpForm::reject() {
    // The flag is cleared before cancelling, so a second reject cannot cancel again.
    if (m_startedEditing && m_commands.cancel) {
        m_startedEditing = false;
        m_commands.cancel();
    }
    QDialog::reject();
}

}  // namespace dx::service
