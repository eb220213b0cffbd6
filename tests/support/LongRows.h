#pragma once

// Rows that fill a report's boxes to the brim: every field any band of the
// definition prints holds the longest text its column holds (60 characters
// of long words), every figure a value whose total over the rows has six
// digits, every date a date; the group keys change every few rows. Laid
// out, the report must list no unfit text (Document::unfit).
#include <QDate>
#include <QHash>
#include <QStringList>

#include "report/Definition.h"
#include "report/Layout.h"
#include "report/Rows.h"

namespace dx::test {

/// A text of `length` characters of long words, as a name or a description
/// at its column's limit.
inline QString LongText(int length = 60, int seed = 0) {
    static const QStringList words{"Akmenavoti", "Tehnoloģiju", "Konsultācija", "Bērzu",
                                   "Remontdarbi", "Daugavpils", "Ugunsdrošības", "Sistēmas"};
    QString text;
    for (int i = seed; text.size() < length; ++i) text += words[i % words.size()] + ' ';
    return text.left(length).trimmed();
}

/// `count` rows for `definition` as the header says; `limits` holds the
/// length of the fields shorter than 60 characters.
inline report::Rows LongRows(const report::Definition& definition, int count = 40,
                             const QHash<QString, int>& limits = {}) {
    QStringList fields;
    QHash<QString, report::FormatKind> kinds;
    const auto collect = [&](const std::optional<report::Band>& band) {
        if (!band) return;
        for (const report::Item& item : band->items) {
            if (item.field.isEmpty()) continue;
            if (!fields.contains(item.field)) fields << item.field;
            if (item.format.kind != report::FormatKind::Plain || !kinds.contains(item.field))
                kinds[item.field] = item.sum != report::SumScope::None &&
                                            item.format.kind == report::FormatKind::Plain
                                        ? report::FormatKind::Number
                                        : item.format.kind;
        }
    };
    collect(definition.title), collect(definition.pageHeader), collect(definition.columnHeader);
    collect(definition.detail), collect(definition.summary), collect(definition.pageFooter);
    for (const report::Band& child : definition.children) collect(child);
    QStringList keys;
    for (const report::Group& group : definition.groups) {
        collect(group.header), collect(group.footer);
        keys << group.key;
        if (!fields.contains(group.key)) fields << group.key;
    }
    report::Rows rows(fields);
    for (int r = 0; r < count; ++r) {
        QVariantList values;
        for (const QString& field : fields) {
            const int level = int(keys.indexOf(field));
            if (level >= 0) {
                // Outer groups change every 12 rows, inner ones every 4.
                values << LongText(60, r / (level == 0 ? 12 : 4) + level) +
                              QString::number(r / (level == 0 ? 12 : 4));
                continue;
            }
            // A running number has four digits at most.
            if (QStringList{"Nr", "NR", "Npk"}.contains(field)) {
                values << 9000 + r;
                continue;
            }
            switch (kinds.value(field)) {
                case report::FormatKind::Number: values << 987654.32 / count; break;
                case report::FormatKind::Duration: values << 12345.0 / count; break;
                case report::FormatKind::Date: values << QDate(2026, 12, 28); break;
                case report::FormatKind::DateTime:
                    values << QDateTime(QDate(2026, 12, 28), QTime(23, 45));
                    break;
                case report::FormatKind::Plain: values << LongText(limits.value(field, 60), r); break;
            }
        }
        rows.append(values);
    }
    return rows;
}

}  // namespace dx::test
