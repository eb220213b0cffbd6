#pragma once

class QWidget;

namespace dx::db {
class ConnectionLost;
}

namespace dx::widgets {

/// The one path of a lost connection to the user, shared by every window's
/// handlers: a loss costs one message. Whoever meets a db::ConnectionLost
/// hands it here (TryDataAction, Dialogs::databaseError, the program's
/// guard of event handlers; the access layer itself for a loss met where
/// nobody can report it, a list painting or a detail list following its
/// master). The database attaches anew (db::Database::reconnect: every open
/// list is read again and returns to its row, so the window shows its
/// current record again; a record being edited stays so, as typed) and the
/// user is told once; or told once that the server cannot be reached.
///
/// One loss, one message: a failure of an attachment already replaced says
/// nothing; after a message saying the server cannot be reached, further
/// failures say nothing until the user acts again (a key or mouse press, or
/// a command, which tries again). A server that stopped answering is not
/// attached at once (it would be waited for again): the next action does.
/// GUI thread only; a loss met on another thread is left to its code.

/// A command of the user was cut short by `lost`: attaches anew and says so
/// now ("Darbība netika pabeigta"), or says the server cannot be reached.
/// True when the connection works again.
bool RecoverConnection(QWidget* parent, const db::ConnectionLost& lost);

/// A loss met anywhere else: answered as above once the event being
/// handled is over (from the event loop), with the active window as the
/// message's parent. Any number of calls for one loss cost one message.
void NoticeLostConnection(const db::ConnectionLost& lost);

/// Whether a lost connection is attached anew at all (true unless switched
/// off; the program's end switches it off, so that it does not wait for a
/// server on its way out).
void SetReconnecting(bool on);

/// Installs NoticeLostConnection as the access layer's loss hook
/// (db::SetLossHook). Done once by the message layer for every program.
void InstallLostConnection();

}  // namespace dx::widgets
