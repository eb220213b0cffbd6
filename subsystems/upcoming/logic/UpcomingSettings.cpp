/*
 * Keeps the upcoming-work settings in the one-row table DX_GAIDAMIE_IESTAT, always at key ISN 1,
 * and builds the client mail about a due row from them. Reading falls back to the struct's
 * defaults when the table is absent, while writing refuses with the preparing command.
 * PrepareDueMail reads the template, the sender and the client's address, then hands everything to
 * FillDueMail. FillDueMail puts in "<IEKARTA>" and "<BEIGU_DATUMS>" itself and leaves the
 * request-mail placeholders to mail::FillMailTemplate, piece by piece.
 */
#include "upcoming/logic/UpcomingSettings.h"

#include <QRegularExpression>

#include "core/Organisation.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "schema/OwnObjects.h"

namespace dx::upcoming {
namespace {

// Whether the table exists decides between defaults and refusal, so both reading and writing check
// it before touching the row.
bool settingsPrepared(db::Database& db) {
    return schema::OwnTableExists(db, "DX_GAIDAMIE_IESTAT");
}

}  // namespace

const QString kDefaultDueMailTemplate = QStringLiteral(
    "Labdien!\r\n\r\n<PIEZIMES>: <IEKARTA>, <BEIGU_DATUMS>.\r\n"
    "Lūdzu, sazinieties ar mums, lai vienotos par turpmāko.\r\n\r\nAr cieņu\r\n<ORGNOS>\r\n"
    "<PIETEICEJA_EMAIL>");

UpcomingSettings ReadUpcomingSettings(db::Database& db) {
    UpcomingSettings s;
    if (!settingsPrepared(db)) return s;
    db::Statement st(db, db.readTransaction(),
                     "SELECT MAIL_TEXT_BEIGAS, TRUKST_RADIT, TRUKST_DIENAS FROM DX_GAIDAMIE_IESTAT "
                     "WHERE ISN = 1");
    st.execute();
    if (st.next()) {
        s.mailTemplate = st.value(0).toString();
        // A null column keeps the struct's default; any text other than "F" counts as on, so the
        // notice is off only for an explicit "F".
        if (!st.value(1).isNull()) s.missingNotice = st.value(1).toString() != "F";
        if (!st.value(2).isNull()) s.missingDays = st.value(2).toInt();
    }
    return s;
}

void WriteUpcomingSettings(db::Database& db, const UpcomingSettings& s) {
    if (!settingsPrepared(db)) throw db::DbError("settings", schema::PrepareCommandText());
    // UPDATE OR INSERT ... MATCHING (ISN) creates row 1 on the first save and rewrites it
    // afterwards, so repeated saves never add rows.
    data::WriteAndCommit(db, [&] {
        db::Statement st(db,
                         "UPDATE OR INSERT INTO DX_GAIDAMIE_IESTAT (ISN, MAIL_TEXT_BEIGAS, "
                         "TRUKST_RADIT, TRUKST_DIENAS) VALUES (1, :T, :R, :D) MATCHING (ISN)");
        st.set("T", s.mailTemplate)
            .set("R", s.missingNotice ? "T" : "F")
            .set("D", s.missingDays)
            .execute();
    });
}

QString FillDueMail(const QString& templateText, const mail::MailTemplateValues& values,
                    const QString& item, const QDate& date) {
    // The two own placeholders are replaced in the template's pieces between
    // them, so a value never becomes a placeholder for the next step.
    const QString dateText = date.isValid() ? date.toString("dd.MM.yyyy") : QString();
    QString out;
    QString rest = templateText;
    static const QRegularExpression own("<IEKARTA>|<BEIGU_DATUMS>");
    // For "A <IEKARTA> B", the first pass fills "A " through FillMailTemplate and appends the item
    // unfilled; the loop then ends and the tail " B" is filled on return. An item holding
    // "<ORGNOS>" therefore stays as typed.
    while (true) {
        const QRegularExpressionMatch m = own.match(rest);
        if (!m.hasMatch()) break;
        out += mail::FillMailTemplate(rest.left(m.capturedStart()), values);
        out += m.captured() == "<IEKARTA>" ? item : dateText;
        rest = rest.mid(m.capturedEnd());
    }
    return out + mail::FillMailTemplate(rest, values);
}

DueMail PrepareDueMail(db::Database& db, const DueMailValues& v, int senderAgent) {
    DueMail m;
    QString templateText = ReadUpcomingSettings(db).mailTemplate;
    // A template of blanks only counts as none, so the default text is used.
    if (templateText.trimmed().isEmpty()) templateText = kDefaultDueMailTemplate;
    m.subject = v.what;
    m.from = db::Statement(db, "SELECT FIRST 1 ISIFROM_ADRESS FROM N_ISI").scalar().toString();
    db::Statement agent(db, "SELECT MAIL FROM N_AGENTS WHERE ISN = :ISN");
    const QString agentMail = agent.set("ISN", senderAgent).scalar().toString().trimmed();
    // The organisation's sender address is only the fallback; a non-blank agent mail replaces it,
    // and whichever wins also fills "<PIETEICEJA_EMAIL>" below.
    if (!agentMail.isEmpty()) m.from = agentMail;
    db::Statement client(db, "SELECT E_MAIL FROM N_KLIENT WHERE ISN = :ISN");
    m.to = client.set("ISN", v.client).scalar().toString().trimmed();
    mail::MailTemplateValues values;
    values.orgName = core::ReadOrganisation(db).name;
    values.requesterEmail = m.from;
    values.notes = v.what;
    m.body = FillDueMail(templateText, values, v.item, v.date);
    return m;
}

}  // namespace dx::upcoming
