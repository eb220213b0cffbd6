#pragma once

#include <QString>

namespace dx::util {

/// The outcome of a check before a save. The window shows `message` (an
/// error box titled "Kļūda" for Error, a Yes/No question titled "Jautājums"
/// for Ask) and moves the focus to the control whose objectName is `focus`
/// (empty when the check names no control). Nothing is
/// shown for Ok.
struct CheckResult {
    enum class Kind { Ok, Error, Ask };
    Kind kind = Kind::Ok;
    QString message;
    QString focus;
    /// The check's code where the system numbers its checks (execution
    /// sheets: 1 = may be saved, negative = the failing step); 0 otherwise.
    int code = 0;

    bool ok() const { return kind == Kind::Ok; }
    static CheckResult Ok(int code = 0) { return {Kind::Ok, {}, {}, code}; }
    static CheckResult Error(const QString& message, const QString& focus = {}, int code = 0) {
        return {Kind::Error, message, focus, code};
    }
    static CheckResult Ask(const QString& question, const QString& focusOnNo = {}) {
        return {Kind::Ask, question, focusOnNo, 0};
    }
    bool operator==(const CheckResult&) const = default;
};

}  // namespace dx::util
