#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dx::kit {

/// The one way to leave a record being edited (closing, another record,
/// another page). When `changed`, asks `question` (the window's "... Saglabāt
/// izmaiņas?") with "Jā", "Nē" and "Atcelt": "Jā" runs `save` (true when the
/// record was saved, with all its checks), "Nē" runs `discard`, "Atcelt"
/// keeps the editing. Without changes it only runs `discard`. True when the
/// record may be left.
bool LeaveEdited(QWidget* parent, bool changed, const QString& question,
                 const std::function<bool()>& save, const std::function<void()>& discard);

}  // namespace dx::kit
