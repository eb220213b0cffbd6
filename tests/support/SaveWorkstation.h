#pragma once

// One workstation of the several-user number tests: a register window in a
// program of its own, on the database named by DX_SAVE_DB (user and password
// in DX_SAVE_USER and DX_SAVE_PASSWORD). It prints "ready". Each line "new"
// of standard input starts a new request with every value a save needs and
// prints "new|" and its number; any other line saves it with "&Saglabāt" and
// prints "saved" or "editing", the number without its padding, and the texts
// of the message boxes since "new", all separated by "|". Message boxes are
// answered Yes. The first information box of a save holds it: the program
// prints "paused" and goes on at the next line of input, so that a test can
// let two programs post at one moment after both checked their numbers.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace dx::core {
class TData;
}
namespace dx::data {
class Dataset;
}
namespace dx::db {
class Database;
}

namespace dx::test {

/// The window a workstation program shows and the request list it saves.
class Workstation {
public:
    virtual ~Workstation() = default;
    virtual QWidget& Window() = 0;
    virtual data::Dataset& Requests() = 0;
    /// Fills the new request with every value its save needs.
    virtual void FillNew(data::Dataset& requests) = 0;
    /// The column of the number the user sees.
    virtual QString NumberColumn() const { return QStringLiteral("NUMURS"); }
};

using WorkstationFactory =
    std::function<std::unique_ptr<Workstation>(db::Database& database, core::TData& app)>;

/// The program's main: runs the protocol above; 0 when it ended normally.
int RunSaveWorkstation(int argc, char** argv, const WorkstationFactory& make);

}  // namespace dx::test
