#pragma once

#include <QString>
#include <atomic>
#include <mutex>

namespace dx::util {

/// What a piece of background work tells the one waiting for it: how far it
/// is (a range and a value; an empty range 0..0 means "busy, no measure"),
/// a line of text, and whether the user asked it to stop.
///
/// Every member may be called from any thread. The work reports and polls
/// `cancelled()` at points where it can stop cleanly; cancelling is a request,
/// never a forced stop: the work decides how it ends (usually by throwing its
/// own error, so the caller does not take a half-done result for a result).
class Progress {
public:
    /// A copy of the reported values, read at one moment.
    struct State {
        int minimum = 0;
        int maximum = 0;
        int value = 0;
        QString label;
    };

    /// Sets the range; `value` is clamped into it when shown.
    void setRange(int minimum, int maximum);
    void setValue(int value);
    /// A line saying what is being done just now (empty: nothing beyond the caption).
    void setLabel(const QString& label);

    /// Asks the work to stop. It stays asked; there is no undo.
    void cancel();
    /// True once cancel() has been called.
    bool cancelled() const;

    /// The values as last reported.
    State state() const;

private:
    mutable std::mutex m_mutex;
    State m_state;
    std::atomic<bool> m_cancelled{false};
};

}  // namespace dx::util
