#pragma once

#include <QCheckBox>
#include <QVariant>

#include "widgets/FieldLink.h"

namespace dx::widgets {

/// A check box bound to a field that stores one value for checked and
/// another for unchecked (1 and 0 by default; "T" and "F" for the system's
/// text flags). A field holding neither shows unchecked. Text values compare
/// without regard to case or surrounding blanks, numbers by value.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }

    void setValues(const QVariant& checked, const QVariant& unchecked);
    const QVariant& checkedValue() const { return m_checked; }
    const QVariant& uncheckedValue() const { return m_unchecked; }

    /// Whether a stored value means this value (the comparison above).
    static bool sameValue(const QVariant& stored, const QVariant& value);

private:
    void showField();

    FieldLink* m_link;
    QVariant m_checked = 1;
    QVariant m_unchecked = 0;
};

}  // namespace dx::widgets
