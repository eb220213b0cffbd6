#pragma once

#include <QDate>
#include <QString>

#include "mail/Mailto.h"

namespace dx::db {
class Database;
}

namespace dx::upcoming {

/// The system settings of the upcoming work: the template of the client
/// mail about an end or a due maintenance, and the notice of missing time
/// entries at login (on or off, and over how many days back).
struct UpcomingSettings {
    QString mailTemplate;
    bool missingNotice = true;
    int missingDays = 14;
};

/// The template offered while the settings hold none.
extern const QString kDefaultDueMailTemplate;

/// Reads the settings row; the defaults on a database without it. Throws
/// db::DbError.
UpcomingSettings ReadUpcomingSettings(db::Database& db);
/// Writes the settings row in one commit (made when missing); a database
/// not prepared refuses with schema::PrepareCommandText(). Throws db::DbError.
void WriteUpcomingSettings(db::Database& db, const UpcomingSettings& settings);

/// The values of a mail about one row of the list.
struct DueMailValues {
    int client = 0;
    QString item;  ///< goods name and serial number; empty for a client's contract
    QDate date;    ///< the end or due date
    QString what;  ///< what is due (the list's text)
};

/// The template filled: the five placeholders of the request mails
/// ("<ORGNOS>", "<NUMURS>", "<PLAN_ILGUMS>", "<PIETEICEJA_EMAIL>",
/// "<PIEZIMES>") and "<IEKARTA>" (the item) and "<BEIGU_DATUMS>" (the date,
/// dd.mm.yyyy). A value holding a placeholder is put in as it is.
QString FillDueMail(const QString& templateText, const mail::MailTemplateValues& values,
                    const QString& item, const QDate& date);

/// A message for the workstation's mail program.
struct DueMail {
    QString to;  ///< the client's e-mail; empty when it has none
    QString from;
    QString subject;
    QString body;
};

/// Reads the template (the default when empty), the organisation, the
/// sender (the user's agent's mail, else the organisation's sender address)
/// and the client's e-mail, and fills the template; "<NUMURS>" and
/// "<PLAN_ILGUMS>" stay empty, "<PIEZIMES>" is what is due. Throws
/// db::DbError.
DueMail PrepareDueMail(db::Database& db, const DueMailValues& values, int senderAgent);

}  // namespace dx::upcoming
