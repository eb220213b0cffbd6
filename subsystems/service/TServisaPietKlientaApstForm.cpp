/*
 * Edits the client's confirmation of the current request in the shared O_SERVIS_PIET dataset.
 * Execute checks the radio button that matches APST and enables either "Rediģēt" or "Labi",
 * depending on whether the dataset is already being edited. "Rediģēt" starts editing through the
 * supplied callback and marks the dialog as the one that started it. While editing, picking an
 * answer fills the sent and answer dates, and the X buttons clear them. "Labi" sets the answer and
 * status and runs the sent-to-client check. For "sent to client" it also records a sheet in a
 * separate committed write, and it writes the request only when this dialog began the editing.
 */
#include "service/TServisaPietKlientaApstForm.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "kit/Checks.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "service/logic/SideDialogs.h"
#include "util/Clock.h"
#include "widgets/DbLineEdit.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::service {
namespace {

// A null value becomes an empty optional rather than 0, so an unset key stays unset in
// SentToClientRequest.
std::optional<int> optionalInt(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

}  // namespace

TServisaPietKlientaApstForm::TServisaPietKlientaApstForm(TServisaPietDati& data,
                                                         std::function<bool()> edit,
                                                         QWidget* parent)
    : QDialog(parent), m_data(data), m_edit(std::move(edit)) {
    setObjectName("TServisaPietKlientaApstForm");
    setWindowTitle("Klienta apstiprinājums");
    data::Dataset& p = m_data.O_SERVIS_PIET;

    auto* group = new QGroupBox(this);
    group->setObjectName("rgApst");
    auto* groupLayout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(this);
    // Each index here is the button id. It is also the value Answer() returns and btnLabiClick
    // stores in APST, so reordering this list changes the stored codes.
    const QStringList answers = {"Nav apstrādāts", "Aizsūtīts klientam", "Klients akceptēja",
                                 "Klients noraidīja", "Izpildes procesā"};
    for (int i = 0; i < answers.size(); ++i) {
        auto* b = new QRadioButton(answers[i], group);
        b->setObjectName("rgApst_" + QString::number(i));
        buttons->addButton(b, i);
        groupLayout->addWidget(b);
        m_answers << b;
    }
    connect(buttons, &QButtonGroup::idClicked, this, &TServisaPietKlientaApstForm::AnswerClick);

    // Builds a date editor bound to `field`, with an "X" tool button wired to `clear`, and returns
    // the row for the form layout.
    auto dated = [&](const QString& name, const QString& field, const QString& clearName,
                     void (TServisaPietKlientaApstForm::*clear)()) {
        auto* e = new widgets::DbDateEdit(this);
        e->setObjectName(name);
        e->bind(&p, field);
        auto* b = new QToolButton(this);
        b->setObjectName(clearName);
        b->setText("X");
        connect(b, &QToolButton::clicked, this, clear);
        auto* row = new QHBoxLayout;
        row->addWidget(e);
        row->addWidget(b);
        return row;
    };
    auto* person = new widgets::DbLineEdit(this);
    person->setObjectName(controls::ApstPersona);
    person->bind(&p, "APST_PERSONA");
    auto* form = new QFormLayout;
    form->addRow("Aizsūtīts klientam (datums):",
                 dated("dbeAizsutDatums", "AIZSUT_DATUMS", "sbClearAizsut",
                       &TServisaPietKlientaApstForm::sbClearAizsutClick));
    form->addRow("Klients akceptēja (datums):",
                 dated("dbeApstDatums", "APST_DATUMS", "sbClearApst",
                       &TServisaPietKlientaApstForm::sbClearApstClick));
    form->addRow("Vārds, Uzvārds:", person);

    btnRedigit = new QPushButton("Rediģēt", this);
    btnRedigit->setObjectName("btnRedigit");
    btnLabi = new QPushButton("Labi", this);
    btnLabi->setObjectName("btnLabi");
    auto* close = new QPushButton("Aizvērt", this);
    close->setObjectName("btnAizvert");
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnRedigit);
    row->addWidget(btnLabi);
    row->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addLayout(row);

    connect(btnRedigit, &QPushButton::clicked, this, &TServisaPietKlientaApstForm::btnRedigitClick);
    connect(btnLabi, &QPushButton::clicked, this, &TServisaPietKlientaApstForm::btnLabiClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives the index of the checked button, or AnswerNotProcessed when no button is checked.
int TServisaPietKlientaApstForm::Answer() const {
    for (int i = 0; i < m_answers.size(); ++i)
        if (m_answers[i]->isChecked()) return i;
    return AnswerNotProcessed;
}

void TServisaPietKlientaApstForm::Execute() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Reset on every showing, so editing started during an earlier showing does not make this one
    // write the record.
    m_startedEditing = false;
    const int apst = p.value("APST").toInt();
    // An APST outside 0..4, such as 7, checks the first button, so one answer is always checked.
    m_answers[apst >= 0 && apst < m_answers.size() ? apst : 0]->setChecked(true);
    // If the window is already editing, "Labi" works at once but m_startedEditing stays false, so
    // the request is not written here.
    const bool editing = p.isEditing();
    btnRedigit->setEnabled(!editing);
    btnLabi->setEnabled(editing);
    // On a new request the confirmation person starts as the request's PERSONA.
    if (p.state() == data::DatasetState::Insert)
        widgets::TryDataAction(this, [&] { p.setValue("APST_PERSONA", p.value("PERSONA")); });
    widgets::Dialogs::exec(*this);
}

void TServisaPietKlientaApstForm::btnRedigitClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // When the dataset is already editing, the callback is skipped, yet the dialog still marks
    // itself as the starter below, so "Labi" will write the record.
    if (!p.isEditing()) {
        // A missing callback, or one that returns false, leaves both buttons as they were.
        if (!m_edit || !m_edit()) return;
        widgets::TryDataAction(this, [&] {
            // ConfirmationPerson chooses the person from the current APST_PERSONA and the
            // request's PERSONA.
            p.setValue("APST_PERSONA", ConfirmationPerson(p.value("APST_PERSONA").toString(),
                                                          p.value("PERSONA").toString()));
        });
    }
    btnLabi->setEnabled(true);
    btnRedigit->setEnabled(false);
    m_startedEditing = true;
}

void TServisaPietKlientaApstForm::AnswerClick(int answer) {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Outside editing, a click only moves the radio button; no dates are filled.
    if (!p.isEditing()) return;
    // DatesOnAnswer gets the answer, both current dates and today. An invalid date in its result
    // leaves that field untouched.
    const ConfirmationDates dates =
        DatesOnAnswer(answer, {p.value("AIZSUT_DATUMS").toDate(), p.value("APST_DATUMS").toDate()},
                      util::Clock::today());
    widgets::TryDataAction(this, [&] {
        if (dates.sent.isValid()) p.setValue("AIZSUT_DATUMS", dates.sent);
        if (dates.answered.isValid()) p.setValue("APST_DATUMS", dates.answered);
    });
}

void TServisaPietKlientaApstForm::sbClearAizsutClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Clearing stores a null value; outside editing the click does nothing.
    if (p.isEditing()) widgets::TryDataAction(this, [&] { p.setValue("AIZSUT_DATUMS", {}); });
}

void TServisaPietKlientaApstForm::sbClearApstClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (p.isEditing()) widgets::TryDataAction(this, [&] { p.setValue("APST_DATUMS", {}); });
}

void TServisaPietKlientaApstForm::btnLabiClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Outside editing, "Labi" does nothing and the dialog stays open.
    if (!p.isEditing()) return;
    const int answer = Answer();
    // APST and the derived status are set first. A failure is shown by TryDataAction and keeps the
    // dialog open.
    if (!widgets::TryDataAction(this, [&] {
            p.setValue("APST", answer);
            p.setValue("STATUSS", StatusAfterConfirmation(answer, p.value("STATUSS").toString()));
        }))
        return;
    // The check sees the values just set. If ShowCheck returns false, the dialog stays open with
    // them still in the edit buffer.
    const CheckResult sent = CheckSentToClient(answer, p.value("APST_PERSONA").toString(),
                                               p.value("AIZSUT_DATUMS").toDate());
    if (!kit::ShowCheck(this, sent)) return;
    db::Database& db = p.database();
    // Only this answer creates a sheet. Nullable request keys are copied as optionals.
    if (answer == AnswerSentToClient) {
        SentToClientRequest r;
        r.isn = p.value("ISN").toInt();
        r.client = optionalInt(p.value("ISKLIENT"));
        r.executor = optionalInt(p.value("ISIZPILDITAJS"));
        r.department = optionalInt(p.value("ISNODALA"));
        r.date = p.value("DATUMS").toDate();
        r.number = p.value("NUMURS").toString();
        r.description = p.value("PIEZIMES").toString();
        r.address = p.value("ADRESE").toString();
        r.kind = optionalInt(p.value("KONS_VEIDS"));
        bool recorded = false;
        // The sheet is this command's own write: it is committed here rather
        // than left for whichever window commits next.
        if (!widgets::TryDataAction(this, [&] {
                // RecordSentToClient returns false when it recorded nothing; after the commit this
                // is shown as kAlreadySentToClient.
                data::WriteAndCommit(
                    db, [&] { recorded = RecordSentToClient(db, r, util::Clock::today()); });
            }))
            return;
        if (!recorded) widgets::Dialogs::information(this, kAlreadySentToClient);
    }
    // The request is written only when this dialog began the editing; otherwise the window that
    // began it owns the save.
    if (m_startedEditing && !widgets::TryDataAction(this, [&] { data::WriteRecord(p); })) return;
    accept();
}

}  // namespace dx::service
