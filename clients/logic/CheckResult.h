#pragma once

#include <QString>

namespace dx::clients {

/// The outcome of a check before a write: the window shows `message` (an
/// error box for Error, a Yes/No question for Ask) and puts the focus on the
/// control whose objectName is `focus`. Nothing is shown for Ok.
struct Check {
    enum class Kind { Ok, Error, Ask };
    Kind kind = Kind::Ok;
    QString message;
    QString focus;

    bool ok() const { return kind == Kind::Ok; }
    static Check Ok() { return {}; }
    static Check Error(const QString& message, const QString& focus = {}) {
        return {Kind::Error, message, focus};
    }
    static Check Ask(const QString& question, const QString& focusOnNo = {}) {
        return {Kind::Ask, question, focusOnNo};
    }
    bool operator==(const Check&) const = default;
};

}  // namespace dx::clients
