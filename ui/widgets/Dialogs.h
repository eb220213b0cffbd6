#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QWidget;
class QDialog;

namespace dx::db {
class DbError;
}

namespace dx::widgets {

enum class MessageKind { Information, Warning, Error, Question };

/// The answer to a question with "Jā", "Nē" and "Atcelt".
enum class Answer { Yes, No, Cancel };

/// One message box as it was asked for.
struct MessageRecord {
    MessageKind kind;
    QString caption;
    QString text;
};

/// Every message box, question and modal child dialog of the program goes
/// through here, so a test can read and answer them instead of a person.
/// Without a handler the ordinary modal Qt boxes are shown.
class Dialogs {
public:
    /// Receives what would have been shown. `answer` returns true for "Jā" /
    /// accepted; `exec` returns a QDialog result code.
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual bool answer(const MessageRecord& message) = 0;
        virtual int exec(QDialog& dialog) = 0;
        /// A question with "Atcelt" besides "Jā" and "Nē".
        virtual Answer choose(const MessageRecord& message) {
            return answer(message) ? Answer::Yes : Answer::No;
        }
        /// The file a "save as" dialog would return (empty: cancelled).
        virtual QString saveFileName(const QString& caption, const QString& suggested) {
            return {};
        }
    };

    /// Caption "Informācija", information icon.
    static void information(QWidget* parent, const QString& text,
                            const QString& caption = QStringLiteral("Informācija"));
    /// Caption "Brīdinājums", warning icon.
    static void warning(QWidget* parent, const QString& text,
                        const QString& caption = QStringLiteral("Brīdinājums"));
    /// Caption "Kļūda", error icon.
    static void error(QWidget* parent, const QString& text,
                      const QString& caption = QStringLiteral("Kļūda"));
    /// A database error: "Sistēmas kļūda: " followed by the server's text.
    static void systemError(QWidget* parent, const QString& serverText);
    /// A database failure: what a failure of the connection means and what
    /// to do, in Latvian, before the server's text (db::ConnectionAdvice);
    /// a lost connection takes the one path of lost connections
    /// (RecoverConnection); any other failure as systemError.
    static void databaseError(QWidget* parent, const db::DbError& error);
    /// A yes/no question, caption "Jautājums" unless given; true for "Jā".
    static bool askYesNo(QWidget* parent, const QString& text,
                         const QString& caption = QStringLiteral("Jautājums"));
    /// A question with "Jā", "Nē" and "Atcelt" (also what closing the box
    /// gives), caption "Jautājums" unless given.
    static Answer askYesNoCancel(QWidget* parent, const QString& text,
                                 const QString& caption = QStringLiteral("Jautājums"));
    /// Runs a modal child dialog and returns its result code.
    static int exec(QDialog& dialog);
    /// Asks where to save a file: `suggested` is the name offered, `filter`
    /// the kinds shown (e.g. "PDF (*.pdf)"). Empty when the user cancels.
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter);

    /// Installs a handler (nullptr restores the real boxes). Not owned.
    static void setHandler(Handler* handler);
};

/// A handler for tests: records every message, answers questions from a
/// queue (true when the queue is empty, unless `defaultAnswer` says otherwise)
/// and hands child dialogs to `onDialog` (rejecting them when unset).
/// Installs itself on construction and uninstalls on destruction.
class DialogRecorder : public Dialogs::Handler {
public:
    DialogRecorder();
    ~DialogRecorder() override;

    bool answer(const MessageRecord& message) override;
    int exec(QDialog& dialog) override;
    /// Takes the front of `choices`; when that is empty, "Jā" or "Nē" as
    /// answer() would give.
    Answer choose(const MessageRecord& message) override;
    QString saveFileName(const QString& caption, const QString& suggested) override;

    std::vector<MessageRecord> messages;
    std::deque<bool> answers;
    std::deque<Answer> choices;
    bool defaultAnswer = true;
    std::function<int(QDialog&)> onDialog;
    /// Answers "save as" dialogs (cancelled when unset).
    std::function<QString(const QString& caption, const QString& suggested)> onSaveFile;

    /// The texts of all recorded messages, in order.
    QStringList texts() const;
    /// The last message's text, or empty.
    QString lastText() const;
};

}  // namespace dx::widgets
