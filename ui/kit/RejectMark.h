#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dx::data {
class Dataset;
}

namespace dx::kit {

/// Rejecting the current record of a list and taking the rejection back:
/// the mark NOR_STATUS ("T" rejected, "F" not) written and committed, with
/// what follows from it (`alsoWrite`, e.g. a request's sheets) in the same
/// commit. Both check the right themselves and need a current record that
/// is not being edited; a failed write leaves the record unedited.
class RejectMark {
public:
    /// `right` (not copied) is read at each command.
    RejectMark(data::Dataset& list, const bool& right, QWidget* window)
        : m_list(list), m_right(right), m_window(window) {}

    /// Runs inside the commit, after the mark is set.
    std::function<void(const QString& flag)> alsoWrite;
    /// Runs after every write tried, written or not (lists that show the
    /// mark are read again).
    std::function<void(bool written)> afterWrite;

    /// Asks "Noraidīt ierakstu?" first.
    bool Reject();
    bool UndoReject();

private:
    bool mayChange() const;
    bool write(const QString& flag);

    data::Dataset& m_list;
    const bool& m_right;
    QWidget* m_window;
};

}  // namespace dx::kit
