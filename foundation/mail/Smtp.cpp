/*
 * Builds a complete MIME message in memory and hands it to libcurl for one SMTP transfer.
 * SendMessage checks the server settings and every address, drops empty and "0" entries, and
 * returns false before loading libcurl if no recipient is left. It then loads libcurl once per run
 * through loadedCurl, composes the message with compose, and streams it through readUpload. Header
 * helpers fold and encode text (RFC 2047 words, quoted strings, RFC 2231 file names), and the body
 * goes as quoted-printable. pollCancel links a caller's Progress to the running transfer.
 */
#include "mail/Smtp.h"

#include <curl/curl.h>

#include <QLibrary>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "mail/Sms.h"
#include "util/Progress.h"

namespace dx::mail {
namespace {

const QRegularExpression& addressPattern() {
    // A plain mail address: dot-atom characters before "@", a host name after.
    // Blanks, line breaks, quotes, brackets and separators are refused, so an
    // address can never add a header or a second envelope recipient.
    static const QRegularExpression p(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+@[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    // Shared by SendMessage for each recipient and for the sender; built once on first use.
    return p;
}

const QRegularExpression& hostPattern() {
    // Either a host name of letters, digits, dots and hyphens that starts and ends with a letter
    // or digit, or a bracketed address literal of hex digits, colons and dots, such as "[::1]".
    static const QRegularExpression p(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])$"));
    return p;
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 126 || c.unicode() < 32) return false;
    return true;
}

QString oneLine(QString text) {
    // CR LF is replaced first, so it becomes one blank rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// RFC 2047 "B" encoded-words, never splitting a character, joined by folding
// white space. 39 bytes make 64-character words, so a header line holding one
// stays within 78 characters.
QByteArray encodedWords(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < utf8.size();) {
        qsizetype len = 1;
        // The lead byte gives the length of a UTF-8 sequence, so a multi-byte character always
        // lands whole in one chunk; continuation bytes are never read as leads because the index
        // skips over them.
        const uchar lead = uchar(utf8[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        // 39 bytes encode to 52 base64 characters, and "=?UTF-8?B?" plus "?=" add 12, giving 64.
        if (chunk.size() + len > 39) {
            words << chunk;
            chunk.clear();
        }
        chunk += utf8.mid(i, len);
        i += len;
    }
    if (!chunk.isEmpty() || words.isEmpty()) words << chunk;
    QByteArray out;
    for (const QByteArray& w : words) {
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

QByteArray headerText(const QString& text) {
    const QString line = oneLine(text);
    // Text holding "=?" is encoded even when plain ASCII, so a mail program cannot mistake a
    // literal "=?...?=" in it for an encoded word.
    if (isAscii(line) && !line.contains(QLatin1String("=?"))) return line.toLatin1();
    return encodedWords(line);
}

QByteArray mailbox(const QString& name, const QString& address) {
    const QString line = oneLine(name).trimmed();
    if (line.isEmpty()) return address.toLatin1();
    QByteArray display;
    if (isAscii(line) && !line.contains(QLatin1String("=?"))) {
        QString quoted = line;
        // Backslashes are doubled before quotes are escaped; in the reverse order the backslash
        // added before each quote would itself be doubled.
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
        display = '"' + quoted.toLatin1() + '"';
    } else {
        display = encodedWords(line);
    }
    const QByteArray angle = '<' + address.toLatin1() + '>';
    // "From: " and the name's last line; the address goes on a line of its
    // own when it would not fit behind them.
    const qsizetype lastLine =
        display.size() - (display.lastIndexOf('\n') + 1) + (display.contains('\n') ? 0 : 6);
    return display + (lastLine + 1 + angle.size() > 78 ? "\r\n " : " ") + angle;
}

QByteArray hex(uchar c) {
    static const char digits[] = "0123456789ABCDEF";
    // For example 0xC4 becomes "=C4"; upper-case digits as RFC 2045 requires.
    return QByteArray(1, '=') + digits[c >> 4] + digits[c & 15];
}

// Quoted-printable (RFC 2045) of the lines, CR LF after each, output lines
// at most 76 characters.
QByteArray quotedPrintable(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        int width = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar c = uchar(bytes[i]);
            // A blank or tab at the end of a line is encoded (=20, =09), because trailing white
            // space may be stripped in transit.
            const bool last = i == bytes.size() - 1;
            QByteArray token;
            // "=" itself is always encoded, since it introduces escapes and soft breaks.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                token = QByteArray(1, char(c));
            else
                token = hex(c);
            // Tokens are never split, and 75 leaves room for the "=" of the soft break, so no
            // output line exceeds 76 characters.
            if (width + token.size() > 75) {
                out += "=\r\n";
                width = 0;
            }
            out += token;
            width += int(token.size());
        }
        out += "\r\n";
    }
    return out;
}

QStringList bodyLines(const QStringList& body) {
    QStringList lines;
    for (QString line : body) {
        // Every kind of line break becomes LF before the split, so one entry "a\r\nb" yields the
        // two lines "a" and "b"; an empty body list yields no lines and an empty text part.
        line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines << line.split(QLatin1Char('\n'));
    }
    return lines;
}

QByteArray dateHeader(const QDateTime& when) {
    // An invalid date means "now", as MailMessage documents.
    const QDateTime local = when.isValid() ? when : QDateTime::currentDateTime();
    // Offset in minutes, formatted as +HHMM. For example UTC+3 gives 180, so "+0300"; -90 gives
    // "-0130".
    const int offset = local.offsetFromUtc() / 60;
    const int a = std::abs(offset);
    // The C locale keeps the day and month names in English, as the Date header needs, whatever
    // the program's locale is.
    return QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() +
           (offset < 0 ? " -" : " +") +
           QStringLiteral("%1%2")
               .arg(a / 60, 2, 10, QLatin1Char('0'))
               .arg(a % 60, 2, 10, QLatin1Char('0'))
               .toLatin1();
}

// The attachment's file name: quoted when ASCII, else in the RFC 2231 form
// (UTF-8, percent-coded) that mail programs decode; either way on a line of
// its own.
QByteArray fileNameParameter(const QString& fileName) {
    const QString name = oneLine(fileName);
    if (isAscii(name)) {
        QString quoted = name;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return "\r\n filename=\"" + quoted.toLatin1() + '"';
    }
    // toPercentEncoding leaves letters, digits and "-._~" as they are and codes every other byte
    // as "%XX".
    const QByteArray coded = name.toUtf8().toPercentEncoding();
    // Continuations (filename*0*, filename*1*, ...) keep each line short.
    QByteArray out;
    int part = 0;
    for (qsizetype i = 0; i < coded.size(); ++part) {
        qsizetype len = std::min<qsizetype>(60, coded.size() - i);
        // Never split a "%XX".
        if (i + len < coded.size()) {
            // Only a piece that more follows is trimmed. A trailing "%" drops 1 and a trailing
            // "%X" drops 2, so a 60-byte piece ending in "%C" becomes 58 bytes and the next piece
            // starts with "%C".
            if (coded[i + len - 1] == '%')
                len -= 1;
            else if (len > 1 && coded[i + len - 2] == '%')
                len -= 2;
        }
        out += (part ? ";\r\n filename*" : "\r\n filename*") + QByteArray::number(part) +
               "*=" + (part ? QByteArray() : QByteArray("UTF-8''")) + coded.mid(i, len);
        i += len;
    }
    return out;
}

QByteArray compose(const MailMessage& m, const QString& from, const QStringList& to) {
    QByteArray out;
    out += "Date: " + dateHeader(m.date) + "\r\n";
    out += "From: " + mailbox(m.senderName, from) + "\r\n";
    // Each address goes on its own folded line, so a long list never makes an over-long header
    // line.
    out += "To: " + to.join(QStringLiteral(",\r\n ")).toLatin1() + "\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
           from.section(QLatin1Char('@'), 1).toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    const QByteArray text =
        "Content-Type: text/plain; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n" +
        quotedPrintable(bodyLines(m.body));
    // With no attachment the text part's headers follow the message headers directly, making a
    // single-part message.
    if (m.attachments.isEmpty()) return out + text;
    // A boundary starting with "=_" cannot appear inside quoted-printable output (there "=" is
    // always followed by hex digits or a line break) nor inside base64, so no part can end the
    // multipart early.
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + text;
    for (const MailAttachment& a : m.attachments) {
        out += "--" + boundary + "\r\n";
        // The content type comes from the caller and passes through oneLine, so a line break in it
        // cannot start a new header.
        out += "Content-Type: " + oneLine(QString::fromLatin1(a.contentType)).toLatin1() + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment;" + fileNameParameter(a.fileName) + "\r\n\r\n";
        const QByteArray coded = a.data.toBase64();
        // Base64 is cut into 76-character lines, the MIME line limit.
        for (qsizetype i = 0; i < coded.size(); i += 76) out += coded.mid(i, 76) + "\r\n";
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

struct Upload {
    QByteArray data;
    // Bytes already handed to libcurl; readUpload advances it.
    qsizetype offset = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    // libcurl calls this until it returns 0, which marks the end of the upload; after the last
    // byte, left is 0.
    const size_t left = size_t(upload->data.size() - upload->offset);
    const size_t n = std::min(left, size * count);
    std::memcpy(buffer, upload->data.constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

// Called by libcurl while it works, also while it only waits; a non-zero
// answer ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int pollCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* progress = static_cast<const util::Progress*>(user);
    // A null Progress never cancels.
    return progress && progress->cancelled() ? 1 : 0;
}

// libcurl and the libraries it needs (some thirty) are loaded when the
// first mail is sent, not at every start of the program.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
};

const Curl& loadedCurl() {
    static Curl curl;
    static QString failure;
    static std::once_flag once;
    std::call_once(once, [] {
        // The name "curl" with version 4 resolves to the libcurl.so.4 form on Unix.
        QLibrary library(QStringLiteral("curl"), 4);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            // The failure text is kept, so every later call throws the same error without trying
            // to load the library again.
            failure = library.errorString();
            return;
        }
        auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            // Only the first missing symbol's error is kept.
            if (!function && failure.isEmpty()) failure = library.errorString();
        };
        Curl found;
        resolve(found.globalInit, "curl_global_init");
        resolve(found.easyInit, "curl_easy_init");
        resolve(found.easySetopt, "curl_easy_setopt");
        resolve(found.easyPerform, "curl_easy_perform");
        resolve(found.easyCleanup, "curl_easy_cleanup");
        resolve(found.easyStrerror, "curl_easy_strerror");
        resolve(found.slistAppend, "curl_slist_append");
        resolve(found.slistFreeAll, "curl_slist_free_all");
        if (!failure.isEmpty()) return;
        // Loaded for the rest of the run: QLibrary keeps it until unload().
        found.globalInit(CURL_GLOBAL_DEFAULT);
        curl = found;
    });
    // Checked on every call, not only the first: a failed load throws every time a mail is sent.
    if (!curl.easyInit)
        throw MailError(
            QStringLiteral("Nevar ielādēt e-pasta sūtīšanas bibliotēku libcurl: %1").arg(failure));
    return curl;
}

}  // namespace

MailError::MailError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

MailCancelled::MailCancelled() : MailError(QStringLiteral("Sūtīšana atcelta.")) {}

bool SendMessage(const MailServer& server, const MailMessage& message, util::Progress* progress) {
    using std::chrono::milliseconds;
    const QString host = server.host.trimmed();
    // All settings and addresses are checked before anything is loaded or connected, so a bad
    // value fails fast with its own message.
    if (host.isEmpty()) throw MailError(QStringLiteral("smtp host parametrs ir tukšs!"));
    if (!hostPattern().match(host).hasMatch())
        throw MailError(QStringLiteral("Nepareizs smtp host parametrs: '%1'").arg(host));
    if (server.port <= 0 || server.port > 65535)
        throw MailError(QStringLiteral("Nepareizs smtp ports: %1").arg(server.port));
    // libcurl reads zero as "no limit", which is just what must never happen.
    if (server.connectTimeout <= milliseconds::zero() ||
        server.responseTimeout <= milliseconds::zero())
        throw MailError(QStringLiteral("Nepareizs smtp gaidīšanas laiks."));

    QStringList to;
    for (const QString& entry : message.recipients) {
        for (const QString& part : entry.split(QRegularExpression(QStringLiteral("[,;]")))) {
            const QString address = part.trimmed();
            // The "0" made for an unmappable SMS number is skipped, not refused, so the other
            // recipients still get the message.
            if (address.isEmpty() || address == kNoSmsAddress) continue;
            if (!addressPattern().match(address).hasMatch())
                throw MailError(QStringLiteral("Nepareiza e-pasta adrese: '%1'").arg(address));
            to << address;
        }
    }
    // Returns before the sender is checked and before libcurl is loaded, so a message with nobody
    // to send to needs neither.
    if (to.isEmpty()) return false;

    const QString from = message.senderAddress.trimmed();
    if (!addressPattern().match(from).hasMatch())
        throw MailError(QStringLiteral("Nepareiza sūtītāja e-pasta adrese: '%1'").arg(from));

    // Checked once before the possibly slow first load of libcurl, so a cancel that came early
    // throws before any connection is tried.
    if (progress && progress->cancelled()) throw MailCancelled();

    const Curl& api = loadedCurl();
    // The whole message is composed in memory before the connection, so a compose result is fixed
    // for the entire transfer.
    Upload upload{compose(message, from, to)};

    CURL* curl = api.easyInit();
    if (!curl) throw MailError(QStringLiteral("Neizdevās sagatavot SMTP savienojumu."));
    curl_slist* rcpt = nullptr;
    for (const QString& address : to)
        rcpt = api.slistAppend(rcpt, ('<' + address.toLatin1() + '>').constData());

    // libcurl writes its detailed error text here; zero-filled so an empty first byte means no
    // text was written.
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray url = "smtp://" + host.toLatin1() + ':' + QByteArray::number(server.port);
    const QByteArray envelopeFrom = '<' + from.toLatin1() + '>';
    api.easySetopt(curl, CURLOPT_URL, url.constData());
    // An SMTP relay is reached directly, whatever proxy the environment names.
    api.easySetopt(curl, CURLOPT_PROXY, "");
    api.easySetopt(curl, CURLOPT_MAIL_FROM, envelopeFrom.constData());
    api.easySetopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    api.easySetopt(curl, CURLOPT_READFUNCTION, readUpload);
    api.easySetopt(curl, CURLOPT_READDATA, &upload);
    api.easySetopt(curl, CURLOPT_UPLOAD, 1L);
    api.easySetopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, errors);
    // No signals for timeouts, as needed when this runs off the main thread.
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(server.connectTimeout.count()));
    api.easySetopt(curl, CURLOPT_TIMEOUT_MS, long(server.responseTimeout.count()));
    // Whole seconds only; the limit in milliseconds above ends a shorter wait.
    const long responseSeconds = long((server.responseTimeout.count() + 999) / 1000);
    api.easySetopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSeconds);
    api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, pollCancel);
    api.easySetopt(curl, CURLOPT_XFERINFODATA, progress);
    // The transfer-info callback above is called only when progress reporting is switched on.
    api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Each sending opens and closes its own connection.
    api.easySetopt(curl, CURLOPT_FORBID_REUSE, 1L);

    const CURLcode result = api.easyPerform(curl);
    // The list and handle are freed before any throw below, so nothing is left behind on the error
    // paths after the transfer.
    api.slistFreeAll(rcpt);
    api.easyCleanup(curl);
    if (result == CURLE_ABORTED_BY_CALLBACK) throw MailCancelled();
    if (result != CURLE_OK) {
        const QString detail =
            errors[0] ? QString::fromUtf8(errors) : QString::fromUtf8(api.easyStrerror(result));
        throw MailError(detail);
    }
    return true;
}

}  // namespace dx::mail
