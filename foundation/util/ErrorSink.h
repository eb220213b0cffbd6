#pragma once

#include <QString>
#include <functional>

namespace dx::util {

/// Where window-free code reports a failure it does not throw to its caller
/// (a lookup that answers with empty text instead). The message layer
/// installs itself here, so the user sees the text as an error box; without
/// it the text goes to the Qt warning log.
using ErrorSink = std::function<void(const QString& text)>;

/// Replaces the sink; an empty function restores the warning log.
void SetErrorSink(ErrorSink sink);
/// Hands `text` to the sink.
void ReportError(const QString& text);

}  // namespace dx::util
