/*
 * Reads the accepted years for typed dates from the program's own settings and keeps the defaults
 * of util::AcceptedYears unless both stored values parse as integers and pass TypedYearsRefusal,
 * the same test that judges a pair before it is accepted.
 */
#include "core/TypedYears.h"

#include <QMap>

#include "schema/OwnSettings.h"

namespace dx::core {

util::AcceptedYears ReadTypedYears(db::Database& db) {
    const QMap<QString, QString> stored = schema::ReadOwnSettings(db);
    util::AcceptedYears years;
    bool okFirst = false, okLast = false;
    // A missing key gives an empty QString, whose toInt sets the ok flag to false, so a pair with
    // only one year stored also keeps the defaults.
    const int first = stored.value(setting::kFirstYear).toInt(&okFirst);
    const int last = stored.value(setting::kLastYear).toInt(&okLast);
    // A pair that cannot be (written by hand, say) keeps the defaults.
    if (okFirst && okLast && TypedYearsRefusal({first, last}).isEmpty()) years = {first, last};
    return years;
}

QString TypedYearsRefusal(const util::AcceptedYears& years) {
    // The range test comes before the order test. For example, 1850 to 1800 is refused for its
    // range, not for its order, while 2100 to 2050 passes this test and is refused by the next
    // one.
    if (years.first < 1900 || years.last > 2999)
        return QStringLiteral("Ievadāmo datumu gadiem jābūt no 1900 līdz 2999.");
    if (years.first > years.last)
        return QStringLiteral(
            "Ievadāmo datumu pirmais gads nevar būt lielāks par pēdējo gadu.");
    return {};
}

}  // namespace dx::core
