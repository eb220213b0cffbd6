/*
 * Keeps the four start/end/duration rows of a sheet in step. Edits to a start, end or duration
 * control go to StartChanged, EndChanged or DurationTyped. The writes they return are applied
 * through apply(), which sets duration texts on the controls and, only while the sheet is being
 * edited, stores start and end values in the dataset. A ReactionGate hold around each apply keeps
 * the controls' own change signals from starting another round.
 */
#include "service/SheetPeriods.h"

#include <QLineEdit>

#include "data/Dataset.h"
#include "widgets/DbLineEdit.h"
#include "widgets/FieldLink.h"

namespace dx::service {
namespace {

// These are indexed by Period as the same row numbers used for m_controls.
const char* const kFields[4][2] = {{"TIME_START", "TIME_END"},
                                   {"TIME_START_CELA", "TIME_END_CELA"},
                                   {"TIME_START_VIRS", "TIME_END_VIRS"},
                                   {"TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS"}};

}  // namespace

SheetPeriods::SheetPeriods(data::Dataset& sheet, const std::array<PeriodControls, 4>& controls,
                           QObject* parent)
    : QObject(parent), m_sheet(sheet), m_controls(controls) {
    for (const PeriodControls& c : m_controls) {
        // textChanged fires on any change, including one made by a dataset write, while textEdited
        // fires only when the user types. So a duration that apply() sets does not reach
        // IlgumsChange.
        connect(c.start, &QLineEdit::textChanged, this, &SheetPeriods::TimeStartChange);
        connect(c.end, &QLineEdit::textChanged, this, &SheetPeriods::TimeEndChange);
        connect(c.duration, &QLineEdit::textEdited, this, &SheetPeriods::IlgumsChange);
    }
}

const char* SheetPeriods::StartField(Period p) { return kFields[size_t(p)][0]; }
const char* SheetPeriods::EndField(Period p) { return kFields[size_t(p)][1]; }

// Values are read from the controls rather than the dataset.
SheetTimes SheetPeriods::Times() const {
    // The texts as shown: a time being typed is already there, whichever of
    // the control's signals reaches the dataset first.
    SheetTimes times;
    for (Period p : kPeriods) {
        const PeriodControls& c = m_controls[size_t(p)];
        times[p] = {c.start->text(), c.end->text(), c.duration->text()};
    }
    return times;
}

// Three writes are queued per period. The start and end writes are dropped by apply() when the
// sheet is not in editing.
void SheetPeriods::Write(const SheetTimes& times) {
    std::vector<TimeWrite> writes;
    for (Period p : kPeriods) {
        writes.push_back({p, TimeField::Start, times[p].start});
        writes.push_back({p, TimeField::End, times[p].end});
        writes.push_back({p, TimeField::Duration, times[p].duration});
    }
    apply(writes);
}

// Only durations are rewritten, each worked out by PeriodDuration from the period's current start
// and end text.
void SheetPeriods::Recompute() {
    const SheetTimes times = Times();
    std::vector<TimeWrite> writes;
    for (Period p : kPeriods)
        writes.push_back({p, TimeField::Duration, PeriodDuration(times[p].start, times[p].end)});
    apply(writes);
}

void SheetPeriods::SetEditable(bool editable) {
    // Only the duration controls change here; start and end keep whatever read-only state they
    // already have.
    for (const PeriodControls& c : m_controls) c.duration->setReadOnly(!editable);
}

bool SheetPeriods::editing() const { return m_sheet.isEditing(); }

// The method returns -1 when `control` is none of the four controls of that kind, for example a
// null sender() on a direct call. The handlers then do nothing.
int SheetPeriods::periodOf(QObject* control, TimeField field) const {
    for (size_t i = 0; i < 4; ++i) {
        const PeriodControls& c = m_controls[i];
        QObject* candidate = field == TimeField::Start ? static_cast<QObject*>(c.start)
                             : field == TimeField::End ? static_cast<QObject*>(c.end)
                                                       : static_cast<QObject*>(c.duration);
        if (candidate == control) return int(i);
    }
    return -1;
}

void SheetPeriods::apply(const std::vector<TimeWrite>& writes) {
    // While the hold lasts, the handlers below find the gate suspended and return. That stops a
    // dataset write from echoing back through a control's textChanged.
    const ReactionGate::Hold hold = m_gate.hold();
    for (const TimeWrite& w : writes) {
        if (w.field == TimeField::Duration) {
            m_controls[size_t(w.period)].duration->setText(w.text);
            continue;
        }
        if (!editing()) continue;
        const char* field = w.field == TimeField::Start ? StartField(w.period) : EndField(w.period);
        // Blank or whitespace-only text is stored as a null value rather than an empty string.
        const QVariant value = w.text.trimmed().isEmpty() ? QVariant() : QVariant(w.text);
        // The write runs inside widgets::TryDataAction with the period's start control, even when
        // the field being written is an end field.
        widgets::TryDataAction(m_controls[size_t(w.period)].start,
                               [&] { m_sheet.setValue(field, value); });
    }
}

void SheetPeriods::TimeStartChange() {
    const int p = periodOf(sender(), TimeField::Start);
    // The sender is looked up before the gate is checked, but both checks must pass before any
    // texts are read.
    if (m_gate.suspended() || p < 0) return;
    SheetTimes times = Times();
    apply(StartChanged(times, Period(p), editing()));
}

void SheetPeriods::TimeEndChange() {
    const int p = periodOf(sender(), TimeField::End);
    if (m_gate.suspended() || p < 0) return;
    SheetTimes times = Times();
    apply(EndChanged(times, Period(p), editing()));
}

void SheetPeriods::IlgumsChange() {
    const int p = periodOf(sender(), TimeField::Duration);
    if (m_gate.suspended() || p < 0) return;
    SheetTimes times = Times();
    apply(DurationTyped(times, Period(p), editing()));
}

}  // namespace dx::service
