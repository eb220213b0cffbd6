/*
 * Lets the user leave a record: without changes it discards silently; otherwise a Yes/No/Cancel
 * question picks saving, discarding or staying in the edit.
 */
#include "kit/LeaveEdited.h"

#include "widgets/Dialogs.h"

namespace dx::kit {

bool LeaveEdited(QWidget* parent, bool changed, const QString& question,
                 const std::function<bool()>& save, const std::function<void()>& discard) {
    if (!changed) {
        discard();
        return true;
    }
    switch (widgets::Dialogs::askYesNoCancel(parent, question)) {
        case widgets::Answer::Yes:
            // The save callback's result is returned, so a save that fails its checks keeps the
            // record open.
            return save();
        case widgets::Answer::No:
            discard();
            return true;
        case widgets::Answer::Cancel:
            break;
    }
    return false;
}

}  // namespace dx::kit
