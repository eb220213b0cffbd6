#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace dx::mail {

/// The five values a client mail template may ask for.
struct MailTemplateValues {
    QString orgName;         ///< replaces "<ORGNOS>"
    QString number;          ///< replaces "<NUMURS>"
    QString plannedDuration; ///< replaces "<PLAN_ILGUMS>"
    QString requesterEmail;  ///< replaces "<PIETEICEJA_EMAIL>"
    QString notes;           ///< replaces "<PIEZIMES>"
};

/// Replaces every placeholder of the template by its value. Only the
/// template's own placeholders are replaced: a value that itself holds a
/// placeholder is put in as it is, so filling always ends.
QString FillMailTemplate(const QString& templateText, const MailTemplateValues& values);

/// A subject or body text encoded for a "mailto:" link (RFC 6068): UTF-8,
/// every character other than letters, digits and "-._~" percent-encoded,
/// so "&", "?", "#" and "%" in the text cannot cut or change the link; every
/// line break (CR LF, LF or CR) becomes "%0D%0A". Give it plain text with
/// real line breaks, not text that is already encoded.
QString MailtoBody(const QString& text);

/// "mailto:" + the addresses (separated by ",") + "?subject=" + the encoded
/// subject + "&body=" + the encoded body.
QUrl MailtoUrl(const QString& to, const QString& subject, const QString& body);

/// Opens `url` in the workstation's program for it; true when it started.
using UrlOpener = std::function<bool(const QUrl&)>;

/// Replaces how links are opened (tests record them instead); an empty
/// function restores the system's own action (QDesktopServices).
void SetUrlOpener(UrlOpener opener);

/// Opens the workstation's mail program with a prepared message to `to`.
/// Returns false when the system could not open the link.
bool OpenMailto(const QString& to, const QString& subject, const QString& body);

}  // namespace dx::mail
