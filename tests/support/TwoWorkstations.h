#pragma once

#include <QString>
#include <QStringList>

namespace dx::test {

/// Two workstations, each its own program (support/SaveWorkstation.h) on one
/// database of the test server, saving new requests with the same number at
/// the same moment, round after round.
struct TwoWorkstations {
    QStringList fixture;  ///< statements run first: the client and agents a save needs
    QString program;      ///< the workstation program
    QString table;        ///< the requests' table
    QString column = QStringLiteral("NUMURS");  ///< the number's column
    QString thirdUserInsert;                    ///< another user's insert of a request numbered :N
    QString source;                             ///< the database file to copy; empty: the template
};

/// Runs 20 rounds. Each round both programs start a new request and take the
/// same next number; a third user stores that number first, so both saves
/// find it taken and move on to the same next one, where both post at one
/// moment, each unaware of the other's number. Expects every number stored
/// once (beside the rows the database held before), and the taken number
/// said only with the information box. Skipped
/// (or failed, when required) without the test server.
void RunTwoWorkstations(const TwoWorkstations& setup);

}  // namespace dx::test
