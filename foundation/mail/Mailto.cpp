/*
 * Builds mailto links. FillMailTemplate substitutes the notice fields into a template, and
 * MailtoBody and MailtoUrl normalise line breaks and percent-encode the parts. OpenMailto hands
 * the URL to an opener set with SetUrlOpener or, when none is set, to QDesktopServices.
 */
#include "mail/Mailto.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace dx::mail {
namespace {

UrlOpener& opener() {
    static UrlOpener current;
    return current;
}

struct Placeholder {
    QLatin1String name;
    const QString MailTemplateValues::*value;
};

// These are tried in this order at each '<', and each value is read through a member pointer into
// MailTemplateValues.
const Placeholder kPlaceholders[] = {
    {QLatin1String("<ORGNOS>"), &MailTemplateValues::orgName},
    {QLatin1String("<NUMURS>"), &MailTemplateValues::number},
    {QLatin1String("<PLAN_ILGUMS>"), &MailTemplateValues::plannedDuration},
    {QLatin1String("<PIETEICEJA_EMAIL>"), &MailTemplateValues::requesterEmail},
    {QLatin1String("<PIEZIMES>"), &MailTemplateValues::notes},
};

}  // namespace

QString FillMailTemplate(const QString& templateText, const MailTemplateValues& values) {
    // One walk over the template: text put in is never searched again.
    QString out;
    out.reserve(templateText.size());
    qsizetype i = 0;
    while (i < templateText.size()) {
        bool replaced = false;
        if (templateText.at(i) == QLatin1Char('<')) {
            for (const Placeholder& p : kPlaceholders) {
                // A '<' that starts no placeholder falls through and is copied as it is. A value
                // that contains a placeholder name stays literal, because the walk continues after
                // the inserted text.
                if (QStringView(templateText).mid(i).startsWith(p.name)) {
                    out += values.*(p.value);
                    i += p.name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += templateText.at(i++);
    }
    return out;
}

QString MailtoBody(const QString& text) {
    QString normalized = text;
    // Example: "a\r\nb\rc" becomes "a\nb\nc" after the first two steps and "a\r\nb\r\nc" after the
    // third, so every break is encoded as %0D%0A.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalized.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return QString::fromLatin1(QUrl::toPercentEncoding(normalized));
}

QUrl MailtoUrl(const QString& to, const QString& subject, const QString& body) {
    QStringList addresses;
    for (const QString& a : to.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty()) addresses << QString::fromLatin1(QUrl::toPercentEncoding(a.trimmed(), "@"));
    const QString link = QStringLiteral("mailto:") + addresses.join(QLatin1Char(',')) +
                         QStringLiteral("?subject=") + MailtoBody(subject) + QStringLiteral("&body=") +
                         MailtoBody(body);
    return QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
}

void SetUrlOpener(UrlOpener newOpener) { opener() = std::move(newOpener); }

bool OpenMailto(const QString& to, const QString& subject, const QString& body) {
    const QUrl url = MailtoUrl(to, subject, body);
    // An opener set through SetUrlOpener replaces the system handler and decides the result.
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

}  // namespace dx::mail
