/*
 * Keeps one process-wide sink in a function-local static. ReportError passes text to it when one
 * is set, and to qWarning otherwise.
 */
#include "util/ErrorSink.h"

#include <QtGlobal>

namespace dx::util {
namespace {

ErrorSink& sink() {
    static ErrorSink current;
    return current;
}

}  // namespace

void SetErrorSink(ErrorSink s) { sink() = std::move(s); }

void ReportError(const QString& text) {
    if (sink())
        sink()(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

}  // namespace dx::util
