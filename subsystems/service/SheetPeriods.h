#pragma once

#include <QObject>
#include <array>
#include <vector>

#include "service/SheetPageForm.h"
#include "service/logic/SheetTimes.h"

namespace dx::data {
class Dataset;
}

namespace dx::service {

/// The four periods of the sheet page: keeps each period's duration field
/// in step with its start and end, and runs the reactions between start,
/// end and duration as the user types or rows are scrolled to. A reaction's
/// own writes never start another reaction.
class SheetPeriods : public QObject {
    Q_OBJECT
public:
    SheetPeriods(data::Dataset& sheet, const std::array<PeriodControls, 4>& controls,
                 QObject* parent = nullptr);

    /// The periods as the page shows them (start and end from the sheet,
    /// durations from their fields).
    SheetTimes Times() const;
    /// Writes the periods: starts and ends into the sheet (while it is being
    /// edited), durations into their fields. No reaction runs meanwhile.
    void Write(const SheetTimes& times);
    /// Every duration recomputed from its start and end.
    void Recompute();
    /// The duration fields take typing only while the sheet is edited.
    void SetEditable(bool editable);

    /// The sheet columns of a period's start and end.
    static const char* StartField(Period period);
    static const char* EndField(Period period);

private slots:
    void TimeStartChange();
    void TimeEndChange();
    void IlgumsChange();

private:
    void apply(const std::vector<TimeWrite>& writes);
    int periodOf(QObject* control, TimeField field) const;
    bool editing() const;

    data::Dataset& m_sheet;
    std::array<PeriodControls, 4> m_controls;
    ReactionGate m_gate;
};

}  // namespace dx::service
