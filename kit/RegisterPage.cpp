/*
 * Decides whether a register command is enabled, from the edit state, whether rows exist, and the
 * user's rights.
 */
#include "kit/RegisterPage.h"

namespace dx::kit {

bool CommandEnabled(Command command, bool editing, bool hasRows, const CommandRights& rights) {
    // While editing, only Save and Cancel are on, even New for a user with the create right.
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
            return hasRows;
        case Command::Save:
        case Command::Cancel:
            return false;
        case Command::Print:
        case Command::Filter:
        case Command::Refresh:
            return true;
    }
    // Reached only for a value outside the listed commands, which is then off.
    return false;
}

}  // namespace dx::kit
