/*
 * Keeps a sheet's unstored duration field and its stored start and end times in step, in both
 * directions. Changes coming from the user's typing, from the dataset's field edits, and from
 * moving to another row or resetting all pass through one object. That object shares one m_busy
 * flag, so a write it makes itself does not start a second round of recomputing. The arithmetic is
 * done by SheetMinutes, SheetDuration and SheetEnd.
 */
#include "sales/SheetTimes.h"

#include <QLineEdit>

#include "data/Dataset.h"
#include "sales/logic/SalesSave.h"
#include "widgets/FieldLink.h"

namespace dx::sales {
namespace {

// Colons are removed before trimming, so a masked time such as " : " counts as blank, as does an
// empty string.
bool blank(const QString& time) {
    QString t = time;
    t.remove(':');
    return t.trimmed().isEmpty();
}

}  // namespace

SheetTimes::SheetTimes(data::Dataset& sheet, QLineEdit& duration, QObject* parent)
    : QObject(parent), m_sheet(sheet), m_duration(duration) {
    // textEdited fires only for the user's own typing, so the setText calls below do not come back
    // into durationEdited.
    connect(&duration, &QLineEdit::textEdited, this, [this] { durationEdited(); });
    connect(&sheet, &data::Dataset::fieldChanged, this,
            [this](int, int field) { fieldChanged(field); });
    connect(&sheet, &data::Dataset::currentRowChanged, this, [this] { Recompute(); });
    connect(&sheet, &data::Dataset::resetDone, this, [this] { Recompute(); });
}

// Gives an empty string when the sheet is closed or has no current row, so callers never read a
// field with no row behind it.
QString SheetTimes::shown(const char* field) {
    if (!m_sheet.isOpen() || m_sheet.currentRow() < 0) return {};
    return m_sheet.value(field).toString();
}

void SheetTimes::Recompute() {
    // Skipped while this object is writing, because fieldChanged then sets the duration itself.
    if (m_busy) return;
    m_duration.setText(SheetDuration(shown("LAIKS_NO"), shown("LAIKS_LIDZ")));
}

void SheetTimes::durationEdited() {
    if (!m_sheet.isEditing() || m_busy) return;
    const QString duration = m_duration.text();
    // A duration that is blank, or that SheetMinutes rejects, leaves the start and end as they
    // are.
    if (blank(duration) || !SheetMinutes(duration)) return;
    QString start = shown("LAIKS_NO");
    const QString end = shown("LAIKS_LIDZ");
    // Set before the writes, because each setValue raises fieldChanged, which would otherwise
    // overwrite the duration the user is typing.
    m_busy = true;
    widgets::TryDataAction(m_duration.window(), [&] {
        if (blank(start)) {
            // An empty start takes the end's value when that is a valid time, and otherwise
            // "00:00". The end is then moved from that start by the duration.
            start = !blank(end) && SheetMinutes(end) ? end : QStringLiteral("00:00");
            m_sheet.setValue("LAIKS_NO", start);
        }
        if (const std::optional<QString> newEnd = SheetEnd(start, duration))
            m_sheet.setValue("LAIKS_LIDZ", *newEnd);
    });
    m_busy = false;
}

void SheetTimes::fieldChanged(int field) {
    if (m_busy || !m_sheet.isOpen() || m_sheet.currentRow() < 0) return;
    const QString name = m_sheet.field(field).name.toUpper();
    // Field names are upper-cased first, so a lower-case field name still matches.
    if (name != QLatin1String("LAIKS_NO") && name != QLatin1String("LAIKS_LIDZ")) return;
    const QString start = shown("LAIKS_NO");
    const QString end = shown("LAIKS_LIDZ");
    const QString duration = m_duration.text();
    m_busy = true;
    // Only a start changed while editing, with both start and duration valid, moves the end. Any
    // other change, including a change of the end, recomputes the duration from start and end.
    if (name == QLatin1String("LAIKS_NO") && m_sheet.isEditing() && !blank(start) &&
        SheetMinutes(start) && !blank(duration) && SheetMinutes(duration)) {
        widgets::TryDataAction(m_duration.window(), [&] {
            if (const std::optional<QString> newEnd = SheetEnd(start, duration))
                m_sheet.setValue("LAIKS_LIDZ", *newEnd);
        });
    } else {
        m_duration.setText(SheetDuration(start, end));
    }
    m_busy = false;
}

}  // namespace dx::sales
