#pragma once

#include <QObject>

class QLineEdit;

namespace dx::data {
class Dataset;
}

namespace dx::sales {

/// The time span of the current sheet: start (LAIKS_NO), end (LAIKS_LIDZ)
/// and the duration field, which is not stored. A duration typed while
/// the sheet is edited sets the end (an empty start becoming the end, or
/// 00:00); a start changed while editing moves the end by the duration, or
/// the duration follows when it is no time; an end changed sets the
/// duration. Moving between sheets shows each one's duration.
class SheetTimes : public QObject {
    Q_OBJECT
public:
    SheetTimes(data::Dataset& sheet, QLineEdit& duration, QObject* parent = nullptr);
    /// The duration of the current sheet, from its start and end.
    void Recompute();

private:
    void durationEdited();
    void fieldChanged(int field);
    QString shown(const char* field);

    data::Dataset& m_sheet;
    QLineEdit& m_duration;
    bool m_busy = false;
};

}  // namespace dx::sales
