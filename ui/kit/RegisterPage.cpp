/*
 * Decides which toolbar commands are enabled from the edit state, the rows and the session rights,
 * and shows the shared message when a right is missing.
 */
#include "kit/RegisterPage.h"

#include "widgets/Dialogs.h"

namespace dx::kit {

bool CommandEnabled(Command command, bool editing, bool hasRows, const CommandRights& rights) {
    // While editing, only Save and Cancel pass, whatever the rights, so New stays disabled
    // mid-edit even with create granted.
    if (editing) return command == Command::Save || command == Command::Cancel;
    switch (command) {
        case Command::New:
            return rights.create;
        case Command::Edit:
            return rights.edit && hasRows;
        case Command::Reject:
            return rights.reject && hasRows;
        case Command::Copy:
        case Command::QuickCopy:
            return rights.create && hasRows;
        // Outside editing there is nothing to save or cancel.
        case Command::Save:
        case Command::Cancel:
            return false;
        case Command::Print:
        case Command::Filter:
        case Command::Refresh:
            return true;
    }
    // Reached only by a value outside the enum's listed members.
    return false;
}

bool RequireRight(bool granted, QWidget* parent) {
    // kNoRightText holds UTF-8 bytes, so it is converted with fromUtf8.
    if (!granted) widgets::Dialogs::error(parent, QString::fromUtf8(kNoRightText));
    return granted;
}

}  // namespace dx::kit
