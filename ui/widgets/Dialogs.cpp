/*
 * Routes every message box, question, modal child dialog and save dialog through one optional
 * Handler held in g_handler. When a handler is installed it answers in place of a person;
 * otherwise a QMessageBox, the dialog's own exec or a QFileDialog is used. DialogRecorder installs
 * itself as that handler for its lifetime and answers from its queues while recording each
 * message. A namespace-scope initializer installs the error sink and the background, server-wait
 * and lost-connection hooks when this file's statics are initialized.
 */
#include "widgets/Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "db/DbError.h"
#include "util/ErrorSink.h"
#include "widgets/BackgroundWork.h"
#include "widgets/LostConnection.h"
#include "widgets/Placement.h"
#include "widgets/ServerWait.h"

namespace dx::widgets {
namespace {

Dialogs::Handler* g_handler = nullptr;

bool show(QWidget* parent, const MessageRecord& m) {
    // A handler gets the whole record and never sees the parent.
    if (g_handler) return g_handler->answer(m);
    QMessageBox box(parent);
    box.setWindowTitle(m.caption);
    box.setText(m.text);
    switch (m.kind) {
        case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
        case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
    }
    // A question returns true only when "Jā" was clicked, so any other way of closing the box
    // gives false; every other kind gets the single button "Labi" and returns true.
    if (m.kind == MessageKind::Question) {
        QPushButton* yes = box.addButton("Jā", QMessageBox::YesRole);
        box.addButton("Nē", QMessageBox::NoRole);
        box.exec();
        return box.clickedButton() == yes;
    }
    box.addButton("Labi", QMessageBox::AcceptRole);
    box.exec();
    return true;
}

// Failures that window-free code reports without throwing reach the user as
// error boxes, its long work runs on a worker thread, a slow database server
// is waited for, while the windows keep painting, and a lost connection is
// attached anew and told once, in every program that shows messages.
const bool g_hooksInstalled = [] {
    // The sink passes no parent, so these boxes belong to no window.
    util::SetErrorSink([](const QString& text) { Dialogs::error(nullptr, text); });
    InstallBackgroundRunner();
    InstallServerWait();
    InstallLostConnection();
    return true;
}();

}  // namespace

void Dialogs::information(QWidget* parent, const QString& text, const QString& caption) {
    show(parent, {MessageKind::Information, caption, text});
}

void Dialogs::warning(QWidget* parent, const QString& text, const QString& caption) {
    show(parent, {MessageKind::Warning, caption, text});
}

void Dialogs::error(QWidget* parent, const QString& text, const QString& caption) {
    show(parent, {MessageKind::Error, caption, text});
}

void Dialogs::systemError(QWidget* parent, const QString& serverText) {
    show(parent, {MessageKind::Error, QStringLiteral("Kļūda"), QStringLiteral("Sistēmas kļūda: ") + serverText});
}

void Dialogs::databaseError(QWidget* parent, const db::DbError& error) {
    // A lost connection goes to RecoverConnection alone and shows no box here.
    if (const auto* lost = dynamic_cast<const db::ConnectionLost*>(&error)) {
        RecoverConnection(parent, *lost);
        return;
    }
    const QString advice = db::ConnectionAdvice(error);
    // Without advice, the server's text is shown as a system error.
    if (advice.isEmpty())
        systemError(parent, error.message());
    else
        Dialogs::error(parent, advice);
}

bool Dialogs::askYesNo(QWidget* parent, const QString& text, const QString& caption) {
    return show(parent, {MessageKind::Question, caption, text});
}

Answer Dialogs::askYesNoCancel(QWidget* parent, const QString& text, const QString& caption) {
    const MessageRecord m{MessageKind::Question, caption, text};
    // A handler answers three-way questions through choose, whose default falls back to answer.
    if (g_handler) return g_handler->choose(m);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton("Jā", QMessageBox::YesRole);
    QPushButton* no = box.addButton("Nē", QMessageBox::NoRole);
    QPushButton* cancel = box.addButton("Atcelt", QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Escape and closing the window give "Atcelt", and Enter gives "Jā"; any button other than
    // "Jā" or "Nē" counts as cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Cancel;
}

int Dialogs::exec(QDialog& dialog) {
    // FitTitle runs whether or not a handler takes the dialog.
    FitTitle(dialog);
    if (g_handler) return g_handler->exec(dialog);
    return dialog.exec();
}

QString Dialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                              const QString& filter) {
    // A handler is given only the caption and the suggested name, not the parent or the filter.
    if (g_handler) return g_handler->saveFileName(caption, suggested);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

// The handler is not owned; the caller must keep it alive or reset it with nullptr, as
// DialogRecorder's destructor does.
void Dialogs::setHandler(Handler* handler) { g_handler = handler; }

DialogRecorder::DialogRecorder() { Dialogs::setHandler(this); }
DialogRecorder::~DialogRecorder() { Dialogs::setHandler(nullptr); }

bool DialogRecorder::answer(const MessageRecord& message) {
    messages.push_back(message);
    // Non-questions are answered true without touching the queue, so queued answers go to the
    // questions in order.
    if (message.kind != MessageKind::Question) return true;
    if (answers.empty()) return defaultAnswer;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

Answer DialogRecorder::choose(const MessageRecord& message) {
    // With choices empty, answer() records the message itself; otherwise it is recorded here, so
    // each question is recorded once.
    if (choices.empty()) return answer(message) ? Answer::Yes : Answer::No;
    messages.push_back(message);
    const Answer a = choices.front();
    choices.pop_front();
    return a;
}

int DialogRecorder::exec(QDialog& dialog) {
    if (onDialog) return onDialog(dialog);
    // With no onDialog set, every dialog counts as rejected without being shown.
    return QDialog::Rejected;
}

QString DialogRecorder::saveFileName(const QString& caption, const QString& suggested) {
    return onSaveFile ? onSaveFile(caption, suggested) : QString();
}

QStringList DialogRecorder::texts() const {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

QString DialogRecorder::lastText() const { return messages.empty() ? QString() : messages.back().text; }

}  // namespace dx::widgets
