/*
 * Gives each standard command, and each window-specific command in looks, a fixed Look: an icon
 * name, a second name or nullptr, and a key sequence. The functions keep no state and build a new
 * value on each call. No key appears twice across this file. The Shift variants (Ctrl+Shift+N, P,
 * L, D) are separate shortcuts beside their plain Ctrl keys.
 */
#include "kit/CommandLooks.h"

namespace dx::kit {

Look LookOf(Command command) {
    switch (command) {
        case Command::New:
            return {"document-new", nullptr, QKeySequence(Qt::CTRL | Qt::Key_N)};
        case Command::Edit:
            return {"document-edit", "accessories-text-editor", QKeySequence(Qt::Key_F2)};
        case Command::Save:
            return {"document-save", nullptr, QKeySequence(Qt::CTRL | Qt::Key_S)};
        case Command::Cancel:
            return {"document-revert", nullptr, QKeySequence(Qt::Key_Escape)};
        case Command::Copy:
            return {"edit-copy", nullptr, QKeySequence(Qt::CTRL | Qt::Key_D)};
        case Command::QuickCopy:
            return {"edit-paste", nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)};
        case Command::Reject:
            return {"edit-delete", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Delete)};
        case Command::Print:
            return {"document-print", nullptr, QKeySequence(Qt::CTRL | Qt::Key_P)};
        case Command::Filter:
            return {"view-filter", "edit-find", QKeySequence(Qt::CTRL | Qt::Key_L)};
        case Command::Refresh:
            return {"view-refresh", nullptr, QKeySequence(Qt::Key_F5)};
    }
    // Reached only for a value outside the listed cases, and gives an empty Look with no icon and
    // no key.
    return {};
}

namespace looks {

// None of these keys is one that LookOf hands out, so a window can carry both sets at once.
Look Close() { return {"window-close", nullptr, QKeySequence(Qt::CTRL | Qt::Key_W)}; }
Look ListPrint() {
    return {"document-print-preview", nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)};
}
Look Clients() { return {"system-users", nullptr, QKeySequence(Qt::CTRL | Qt::Key_K)}; }
Look DocumentLinks() {
    return {"insert-link", nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)};
}
Look AgentChange() { return {"go-jump", nullptr, QKeySequence(Qt::CTRL | Qt::Key_M)}; }
Look SendSchedule() { return {"mail-send", nullptr, QKeySequence(Qt::CTRL | Qt::Key_G)}; }
Look Received() { return {"go-down", nullptr, QKeySequence(Qt::CTRL | Qt::Key_R)}; }
Look WriteOut() { return {"go-up", nullptr, QKeySequence(Qt::CTRL | Qt::Key_I)}; }
Look Maintenance() {
    return {"emblem-system", nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)};
}
Look NewRequest() {
    return {"appointment-new", nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)};
}
Look Letter() { return {"mail-message-new", nullptr, QKeySequence(Qt::CTRL | Qt::Key_E)}; }
Look MainSearch() { return {"system-search", nullptr, QKeySequence(Qt::CTRL | Qt::Key_F)}; }
Look Help() { return {"help-contents", nullptr, QKeySequence(Qt::Key_F1)}; }

}  // namespace looks
}  // namespace dx::kit
