#pragma once

// A working day on one database server: N workstations, each a program of
// its own, run the program's data modules and logic (no windows) through a
// day's mix of actions at a settable pace, while the server's monitoring
// tables are sampled; at the end every acknowledged save is looked for in
// the database. The benchmark (bench/workday.cpp) runs it for several N and
// prints the table; the suite runs a short day of two workstations and
// asserts the end checks.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "db/Database.h"

class QProcessEnvironment;

namespace dx::workday {

/// The actions of the day's mix, in the order the tables list them.
enum class Action {
    FirstScreen,   ///< the service request list opened with the default filter, its first rows
    Page,          ///< the list's next rows
    OpenRecord,    ///< a request of the list read whole (its blobs included)
    Save,          ///< a request edited and saved (the save's checks, post and commit)
    NewRequest,    ///< a service request registered with its number
    Sheet,         ///< an execution sheet with four periods, the request's status with it
    Presence,      ///< a presence mark of the station's agent
    Search,        ///< the "Meklēt" box's first step
    ClientLookup,  ///< a client found by the beginning of its name
    SalesRequest,  ///< a sales request with three goods lines
    HoursReport,   ///< the hours summary of the month
};
inline constexpr int kActionCount = 11;
QString ActionName(Action action);

/// How an action ended, as a user would see it.
enum class Outcome {
    Ok,
    Conflict,  ///< refused with the message that someone else changed the record
    Error,     ///< any other message: what a user would see as a fault
};

/// What every workstation is given.
struct StationSetup {
    db::ConnectParams database;
    int station = 0;
    int seconds = 10;    ///< how long the station works
    int maxActions = 0;  ///< at most this many actions; 0 for no bound
    int paceMs = 1000;   ///< the mean pause between actions (a user's thinking)
    QDate today;         ///< the working day (the Clock is set to it)
    /// Requests every station now and then edits too: the same record on
    /// several desks.
    std::vector<int> hotRequests;
    QString outFile;       ///< where the station writes its samples and saves
    qint64 startAtMs = 0;  ///< the moment (ms since the epoch) all stations begin
    quint32 seed = 1;
};

/// The setup as a station program's environment, and back.
void PutStationSetup(const StationSetup& setup, QProcessEnvironment& env);
StationSetup TakeStationSetup(const QProcessEnvironment& env);

/// The workstation: runs the mix until its time or its actions are used up
/// and writes the file. 0 when it ran (whatever its actions met).
int RunStation(const StationSetup& setup);
/// A station program's main: the setup from the environment.
int StationMain(int argc, char** argv);

/// A day of N stations.
struct DaySetup {
    db::ConnectParams database;  ///< the server database, for monitoring and the end checks
    QString stationProgram;      ///< a program whose main is StationMain
    QString workDir;             ///< the stations' files and settings
    int stations = 2;
    int seconds = 10;
    int maxActions = 0;
    int paceMs = 1000;
    QDate today;
    int hotRequests = 3;
    quint32 seed = 1;
};

struct ActionFigures {
    Action action = Action::FirstScreen;
    int count = 0;
    int conflicts = 0;
    int errors = 0;
    double p50 = 0, p95 = 0, p99 = 0;  ///< milliseconds, of every sample
    QStringList errorTexts;            ///< the distinct texts, with their counts
};

/// The server's own view over the day, from the MON$ tables sampled once a
/// second on a connection of the monitor's own.
struct ServerView {
    int samples = 0;
    int maxAttachments = 0;
    int maxTransactions = 0;    ///< active transactions at one moment
    qint64 maxSnapshotGap = 0;  ///< next transaction - oldest snapshot, the largest seen
    qint64 endSnapshotGap = 0;  ///< the same at the last sample
    qint64 conflicts = 0;       ///< record conflicts (update and lock conflicts) over the day
    qint64 waits = 0;           ///< record waits over the day
    qint64 backouts = 0;        ///< record versions backed out
    qint64 garbage = 0;         ///< old versions removed (purges and expunges)
};

struct DayResult {
    std::vector<ActionFigures> actions;  ///< one per Action, in order
    ServerView server;
    double seconds = 0;  ///< the day's length as measured
    int totalActions = 0;
    /// What the end checks found wrong: a save acknowledged and not stored,
    /// stored twice, a repeated number, a lost update, a station that failed.
    QStringList faults;
    int acknowledgedWrites = 0;  ///< saves the stations were told succeeded
};

/// Runs the day and checks it. Throws db::DbError when the database cannot
/// be reached at all.
DayResult RunDay(const DaySetup& setup);

/// The figures as a Markdown table (one row per action).
QString ActionTable(const DayResult& result);

}  // namespace dx::workday
