#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace dx::data {
class Dataset;
}
namespace dx::db {
class DbError;
}

namespace dx::kit {

/// The number to try after one another user stored meanwhile.
struct NextNumber {
    bool ok = false;
    QString number;       ///< the free number as the column holds it
    QStringList notices;  ///< one information text per taken number
    QString error;        ///< why no number could be found, when not ok
};

/// What a numbered register gives the write: how the database says a number
/// is taken (its unique index refused the post) and the number after it.
struct Numbering {
    std::function<bool(const db::DbError& error)> takenMeanwhile;
    std::function<NextNumber(const QString& taken)> next;
};

/// Writes the current row of `record` (`data::WriteRecord`, one commit) with
/// its errors shown. A new row whose number another user stored between the
/// save's checks and this post takes the next free number (its notices shown
/// as information boxes) and is written again; after 50 such numbers, or
/// when no number is left, it stays in editing. True when written.
bool WriteNumbered(QWidget* window, data::Dataset& record, bool inserting,
                   const Numbering& numbering);

}  // namespace dx::kit
