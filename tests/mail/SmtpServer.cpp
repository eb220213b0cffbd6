/*
 * Runs a real SMTP server for mail tests by writing a Python handler module into a temporary
 * folder and launching aiosmtpd with the system python3 on a free port of 127.0.0.1. start()
 * writes the handler, makes the "mail" folder, picks the port, starts the process with PYTHONPATH
 * set to the folder so "dxcapture.Capture" can be imported, then polls until the server sends its
 * 220 greeting. The handler writes one numbered JSON file per accepted message, first as
 * ".json.tmp" and then renamed, so messages(), which lists only "*.json" sorted by name, never
 * reads a half-written file and returns them in arrival order. stop(), which the destructor also
 * runs, asks the process to end and kills it if it does not. SilentServer only listens, with no
 * process behind it.
 */
#include "SmtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

namespace dx::test {
namespace {

// The handler: decodes each message with the standard library's parser, so
// the test reads what a mail program would show, not what this program
// meant to write.
const char kHandler[] = R"PY(
import email, json, os, re
from email import policy
from email.header import decode_header, make_header
from email.utils import parsedate_to_datetime


def display_name(raw_from):
    # RFC 2047 section 6.2: blanks between adjacent encoded-words are dropped.
    # The address parser of policy.default keeps them, so the name is decoded
    # with the older, conforming decoder.
    unfolded = re.sub(r'\r?\n[ \t]', ' ', raw_from).strip()
    m = re.match(r'^(.*?)\s*<([^>]*)>$', unfolded, re.S)
    name = m.group(1) if m else ''
    if name.startswith('"') and name.endswith('"'):
        return re.sub(r'\\(.)', r'\1', name[1:-1])
    return str(make_header(decode_header(name)))


class Capture:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    @classmethod
    def from_cli(cls, parser, *args):
        return cls(args[0])

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith('refuse'):
            return '550 5.1.1 Mailbox unavailable'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content
        msg = email.message_from_bytes(raw, policy=policy.default)
        defects = [repr(d) for d in msg.defects]
        headers = {}
        for name, value in msg.items():
            headers[name.lower()] = str(value)
            defects += [repr(d) for d in getattr(value, 'defects', [])]
        try:
            date_ok = parsedate_to_datetime(msg['date']) is not None
        except Exception:
            date_ok = False
        sender = msg['from'].addresses[0]
        # A message with files: its text is the first text/plain part.
        text_part = msg.get_body(preferencelist=('plain',)) if msg.is_multipart() else msg
        attachments = [{'filename': part.get_filename(),
                        'content_type': part.get_content_type(),
                        'charset': part.get_content_charset(),
                        'data': part.get_payload(decode=True).decode('utf-8')}
                       for part in msg.iter_attachments()] if msg.is_multipart() else []
        raw_from = email.message_from_bytes(raw, policy=policy.compat32).get('From')
        info = {
            'mail_from': envelope.mail_from,
            'rcpt_tos': envelope.rcpt_tos,
            'headers': headers,
            'subject': str(msg['subject']),
            'from_name': display_name(raw_from),
            'from_addr': sender.addr_spec,
            'to': [a.addr_spec for a in msg['to'].addresses],
            'content_type': msg.get_content_type(),
            'charset': text_part.get_content_charset(),
            'cte': str(msg['content-transfer-encoding']),
            'body': text_part.get_content().replace('\r\n', '\n'),
            'attachments': attachments,
            'date_ok': date_ok,
            'raw_non_ascii': any(b > 127 for b in raw),
            'max_line': max(len(line) for line in raw.split(b'\r\n')),
            'defects': defects,
            'raw': raw.decode('ascii', 'replace'),
        }
        self.count += 1
        path = os.path.join(self.folder, '%05d.json' % self.count)
        with open(path + '.tmp', 'w', encoding='utf-8') as f:
            json.dump(info, f, ensure_ascii=False)
        os.replace(path + '.tmp', path)
        return '250 Message accepted for delivery'
)PY";

}  // namespace

// Stopping here keeps the python3 process from outliving the test that made the server.
SmtpServer::~SmtpServer() { stop(); }

// Listening on port 0 lets the system choose an unused port; the probe closes when it leaves
// scope, so the port is free again but held by nobody. A failed listen gives 0, which start()
// reports as no free port.
int SmtpServer::freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

QString SmtpServer::start() {
    if (!m_dir.isValid()) return "no temporary folder";
    QFile handler(m_dir.filePath("dxcapture.py"));
    // write(const char*) writes up to the terminating NUL, so the whole module text lands in the
    // file; its name "dxcapture" is what "-c dxcapture.Capture" imports below.
    if (!handler.open(QIODevice::WriteOnly) || handler.write(kHandler) < 0) return "cannot write the handler";
    handler.close();
    // The folder is passed as the last argument, which the handler's from_cli takes as its output
    // folder; it must exist before the first message, because the handler's open() does not create
    // folders.
    QDir(m_dir.path()).mkdir("mail");

    m_port = freePort();
    if (m_port == 0) return "no free port";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PYTHONPATH makes the handler importable; no bytecode keeps a __pycache__ folder out of the
    // temporary folder.
    env.insert("PYTHONPATH", m_dir.path());
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    m_process.setProcessEnvironment(env);
    // Merged channels let the error texts below carry Python's tracebacks as well as its normal
    // output.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start("/usr/bin/python3", {"-m", "aiosmtpd", "-n", "-l", QString("127.0.0.1:%1").arg(m_port),
                                         "-c", "dxcapture.Capture", m_dir.filePath("mail")});
    // A started process has not yet bound the port; that is what the loop below waits for.
    if (!m_process.waitForStarted(5000)) return "cannot start /usr/bin/python3: " + m_process.errorString();

    // The whole wait is bounded at 15 s, however the steps inside take their time.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // An early exit, for example when the aiosmtpd module cannot be imported, ends the wait at
        // once with the process's own output.
        if (m_process.state() != QProcess::Running)
            return "aiosmtpd ended: " + QString::fromLocal8Bit(m_process.readAll());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        // A refused connection fails fast; then the 50 ms pause below runs and the loop tries
        // again with a new socket.
        if (probe.waitForConnected(200)) {
            // Wait for the greeting, so the server is really serving.
            if (probe.waitForReadyRead(2000) && probe.readLine().startsWith("220")) {
                // QUIT ends the session politely before the probe socket is destroyed at the end
                // of this scope.
                probe.write("QUIT\r\n");
                probe.waitForBytesWritten(1000);
                return QString();
            }
        }
        m_process.waitForFinished(50);  // a short pause that also notices an early exit
    }
    return "aiosmtpd did not accept connections in time: " + QString::fromLocal8Bit(m_process.readAll());
}

void SmtpServer::stop() {
    // Returning early lets stop() run twice, once from a test and once from the destructor, and
    // does nothing if start() never launched the process.
    if (m_process.state() == QProcess::NotRunning) return;
    // terminate() lets the process end itself within 5 s; only then is it killed, with 2 s more to
    // wait.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// Zero-padded names ("00001.json", "00002.json") make name order the arrival order. A file that
// cannot be opened is skipped; text that is not a JSON object yields an empty object.
QList<QJsonObject> SmtpServer::messages() const {
    QList<QJsonObject> out;
    QDir folder(m_dir.filePath("mail"));
    for (const QString& name : folder.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly)) out << QJsonDocument::fromJson(f.readAll()).object();
    }
    return out;
}

// Port 0 picks a free port; a client here connects but waits for a greeting until its own timeout
// ends.
QString SilentServer::start() {
    // The system completes each connection on its own; the accepted sockets
    // wait in the server unread until it is destroyed.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) return m_server.errorString();
    return QString();
}

}  // namespace dx::test
