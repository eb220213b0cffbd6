#pragma once

class QWidget;

namespace dx::data {
class Dataset;
}

namespace dx::kit {

/// The commands every register window offers on its toolbar, acting on the
/// list of the active page.
enum class Command { New, Edit, Save, Cancel, Copy, QuickCopy, Reject, Print, Filter, Refresh };

/// The session rights that gate the commands that change records.
struct CommandRights {
    bool create = false;  ///< "&Jauns" (and copies, which make new records)
    bool edit = false;    ///< "&Labot"
    bool reject = false;  ///< "&Noraidīt" / delete
};

/// What a page of a register window answers: the list it shows, which
/// commands it offers and how it runs them. The window's toolbar talks to
/// the active page only through this.
///
/// Each command shows its own messages (through widgets::Dialogs) and leaves
/// a record it could not save in editing; the window updates the toolbar
/// after every command.
class RegisterPage {
public:
    virtual ~RegisterPage() = default;

    /// The list the commands act on; its state and rows decide which commands
    /// may run.
    virtual data::Dataset& List() = 0;
    /// Whether the page has `command` at all (a page without a printout
    /// answers false for Print). All by default.
    virtual bool Offers(Command command) const { return true; }
    /// Runs `command`; called only when it is enabled.
    virtual void Run(Command command) = 0;

    /// The page became the active one (not called for the first page when
    /// the window is shown; see WindowShown).
    virtual void Activated() {}
    /// Each time the window is shown; `active` tells whether this is the
    /// page shown.
    virtual void WindowShown(bool active) {}
    /// When the window closes: write remembered values, drop an unsaved edit.
    virtual void WindowClosing() {}
};

/// The commands of a plain register page: new, edit, save, cancel, reject
/// and filter (no copies, printout or refresh).
inline bool IsPlainRegisterCommand(Command command) {
    switch (command) {
        case Command::New:
        case Command::Edit:
        case Command::Save:
        case Command::Cancel:
        case Command::Reject:
        case Command::Filter:
            return true;
        default:
            return false;
    }
}

/// Whether `command` may run now: while the list is edited only saving and
/// cancelling; otherwise the rights decide new and the copies (which make new
/// records), edit and reject, and the commands that act on a record need one.
bool CommandEnabled(Command command, bool editing, bool hasRows, const CommandRights& rights);

/// What a command shows when the session lacks its right.
inline constexpr const char* kNoRightText = "Jums nav tiesību veikt šo darbību.";

/// The check every command that creates, changes or rejects makes itself,
/// whatever path reached it (a toolbar button, a menu, a side dialog): true
/// when `granted`; otherwise shows kNoRightText (through widgets::Dialogs,
/// parented to `parent`) and returns false.
bool RequireRight(bool granted, QWidget* parent);

}  // namespace dx::kit
