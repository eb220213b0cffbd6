#include "util/Text.h"

#include <QCollator>

namespace dx::util {

QString Spaces(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

QString PadLeft15(const QString& text) { return text.rightJustified(15, QLatin1Char(' ')); }

int LatvianCompare(const QString& a, const QString& b) {
    // One per thread: a collator is not to be shared between threads.
    thread_local const QCollator latvian = [] {
        QCollator c(QLocale(QLocale::Latvian, QLocale::Latvia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return latvian.compare(a, b);
}

}  // namespace dx::util
