#include "util/Text.h"

namespace dx::util {

QString Spaces(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

QString PadLeft15(const QString& text) { return text.rightJustified(15, QLatin1Char(' ')); }

}  // namespace dx::util
