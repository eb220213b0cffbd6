/*
 * Builds the SQL of the document register: the list with its filter and order, one record, insert
 * and update, plus the order texts kept in settings. It also gives the next internal number, the
 * values already used for two columns and the checks a document passes before it is saved. The
 * list's FROM clause is chosen from the order text, so that an order on a client or agent name
 * starts from that name's table.
 */
#include "documents/logic/DocumentRecord.h"

#include "core/PeriodLock.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "util/Text.h"

namespace dx::documents {
namespace {

// The list reads only what the grid shows and the status needs; a row's
// other columns come with DocumentRecordSql when the form shows it.
const QString kListColumns = QStringLiteral(
    "SELECT O_D_H.ISN, O_D_H.INTER_NR, N_K.GNOS KLIENTS, O_D_H.DOK_DATUMS, O_D_H.DOK_TIPS,"
    " O_D_H.TERMINS, N_A.GNOS KAMNODOTS, O_D_H.NOR_STATUS");
// The same first eight columns as the list, then every other column the form edits.
const QString kRecordColumns = QStringLiteral(
    "SELECT O_D_H.ISN, O_D_H.INTER_NR, N_K.GNOS KLIENTS, O_D_H.DOK_DATUMS, O_D_H.DOK_TIPS,"
    " O_D_H.TERMINS, N_A.GNOS KAMNODOTS, O_D_H.NOR_STATUS,"
    " O_D_H.ISNODALA, O_D_H.ISKLIENT, O_D_H.ISAGENTS, O_D_H.ISIZPILDITAJS, O_D_H.DAT_SANEM,"
    " O_D_H.NUMURS, O_D_H.KASPARAKSTIJA, O_D_H.KAMJAATBILD, O_D_H.KAMJAATBILDMAIL,"
    " O_D_H.SATURS, O_D_H.SCANNED, O_D_H.INOUT, O_D_H.KANOSUTITS, O_D_H.IEVDAT,"
    " O_D_H.IEVKODS, O_D_H.ADRESE, O_D_H.TELEFONS, O_D_H.ATT_FILE, O_D_H.REGDAT,"
    " O_D_H.REGKODS");
// Documents without a client or a handed-to agent are not listed. Written
// as outer joins, so that the documents stay the outer stream and an order
// on their own columns walks an index instead of sorting the table.
const QString kFrom = QStringLiteral(
    " FROM O_DOKREG_HEAD O_D_H"
    " LEFT JOIN N_KLIENT N_K ON (O_D_H.ISKLIENT = N_K.ISN)"
    " LEFT JOIN N_AGENTS N_A ON (O_D_H.ISIZPILDITAJS = N_A.ISN)"
    " WHERE N_K.ISN IS NOT NULL AND N_A.ISN IS NOT NULL");
// The same rows for an order on a name: the names' table is the outer stream,
// so that the server walks its index in the Latvian order (made by the
// preparing command) and finds each name's documents by their index, instead
// of sorting every document.
const QString kFromClientsFirst = QStringLiteral(
    " FROM N_KLIENT N_K"
    " LEFT JOIN O_DOKREG_HEAD O_D_H ON (O_D_H.ISKLIENT = N_K.ISN)"
    " LEFT JOIN N_AGENTS N_A ON (O_D_H.ISIZPILDITAJS = N_A.ISN)"
    " WHERE O_D_H.ISN IS NOT NULL AND N_A.ISN IS NOT NULL");
// Agents-first variant of kFromClientsFirst, used when the list is ordered by the agent's name.
const QString kFromAgentsFirst = QStringLiteral(
    " FROM N_AGENTS N_A"
    " LEFT JOIN O_DOKREG_HEAD O_D_H ON (O_D_H.ISIZPILDITAJS = N_A.ISN)"
    " LEFT JOIN N_KLIENT N_K ON (O_D_H.ISKLIENT = N_K.ISN)"
    " WHERE O_D_H.ISN IS NOT NULL AND N_K.ISN IS NOT NULL");

// The column an order sorts by; names in the Latvian order unless `plain`
// (how earlier versions wrote the order into the settings store).
QString orderColumn(const QString& field, bool plain = false) {
    // Name columns are wrapped by LatvianOrder unless plain is set.
    const auto text = [plain](const QString& column) {
        return plain ? column : db::LatvianOrder(column);
    };
    // The names of the joined tables; the register's own columns keep the
    // order their indexes walk.
    if (field == "KLIENTS") return text("N_K.GNOS");
    if (field == "KAMNODOTS") return text("N_A.GNOS");
    // Any other field is taken as a register column, so "DOK_DATUMS" gives "O_D_H.DOK_DATUMS".
    return "O_D_H." + field;
}

QString orderClause(const DocumentOrder& order, bool plain) {
    return "ORDER BY " + orderColumn(order.field, plain) + (order.descending ? " DESC" : " ASC");
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

// Shared by DocumentInsertSql and DocumentModifySql, so column names and parameters stay in the
// same order; ISN is left out and comes back through RETURNING.
const QStringList& DocumentColumns() {
    static const QStringList columns{
        "INTER_NR",   "ISAGENTS", "DAT_SANEM",  "INOUT",         "ISKLIENT",      "ADRESE",
        "TELEFONS",   "KAMJAATBILD", "KAMJAATBILDMAIL", "DOK_DATUMS", "NUMURS", "DOK_TIPS",
        "KASPARAKSTIJA", "TERMINS", "SATURS", "SCANNED",     "KANOSUTITS",    "ISNODALA",
        "ISIZPILDITAJS", "NOR_STATUS", "IEVKODS", "REGKODS", "ATT_FILE"};
    return columns;
}

QString DocumentListSql(const data::SqlFragment& where, const QString& orderBy) {
    // Only the Latvian-order form of a name column selects a name-first join; any other order
    // text, the plain form included, uses kFrom.
    const QString& from = orderBy.contains(orderColumn("KLIENTS"))     ? kFromClientsFirst
                          : orderBy.contains(orderColumn("KAMNODOTS")) ? kFromAgentsFirst
                                                                        : kFrom;
    QString sql = kListColumns + from;
    // Each FROM variant already ends in a WHERE, so the filter joins with AND inside brackets that
    // keep its own ORs together.
    if (!where.text.trimmed().isEmpty()) sql += " AND (" + where.text + ")";
    if (!orderBy.isEmpty()) sql += " " + orderBy;
    return sql;
}

// One record is read through kFrom whatever the list's order, found by the :ISN parameter.
QString DocumentRecordSql() { return kRecordColumns + kFrom + " AND O_D_H.ISN = :ISN"; }

QString DocumentInsertSql() {
    QStringList params;
    for (const QString& c : DocumentColumns()) params << ":" + c;
    return "INSERT INTO O_DOKREG_HEAD (" + DocumentColumns().join(", ") + ") VALUES (" +
           params.join(", ") + ") RETURNING ISN";
}

QString DocumentModifySql() {
    QStringList sets;
    for (const QString& c : DocumentColumns()) sets << c + " = :" + c;
    // The key is :OLD_ISN, a name no column in DocumentColumns uses.
    return "UPDATE O_DOKREG_HEAD SET " + sets.join(", ") + " WHERE ISN = :OLD_ISN";
}

// The fields a header click may order by.
const QStringList& DocumentOrderFields() {
    static const QStringList fields{"INTER_NR", "KLIENTS",  "DOK_DATUMS",
                                    "DOK_TIPS", "TERMINS", "KAMNODOTS"};
    return fields;
}

QString OrderClause(const DocumentOrder& order) { return orderClause(order, false); }

// Whitespace is collapsed and case ignored, and both the Latvian and the plain forms are tried:
// six fields, two directions, two forms, 24 candidates.
std::optional<DocumentOrder> ParseOrder(const QString& stored) {
    const QString text = stored.simplified();
    for (const QString& field : DocumentOrderFields())
        for (bool descending : {false, true}) {
            const DocumentOrder order{field, descending};
            for (bool plain : {false, true})
                if (orderClause(order, plain).compare(text, Qt::CaseInsensitive) == 0) return order;
        }
    return std::nullopt;
}

std::optional<DocumentOrder> ClickedOrder(const QString& stored, const QString& field) {
    const QString wanted = field.toUpper();
    if (!DocumentOrderFields().contains(wanted)) return std::nullopt;
    const std::optional<DocumentOrder> before = ParseOrder(stored);
    // Descending whenever the stored order parses as ascending, whatever its field; ascending when
    // it is descending or cannot be parsed.
    return DocumentOrder{wanted, before && !before->descending};
}

const util::NumberedTable& InternalNumbers() {
    static const util::NumberedTable table{
        QStringLiteral("O_DOKREG_HEAD"), QStringLiteral("Nevar aprēķināt nākošo iekšējo numuru!"),
        QStringLiteral("INTER_NR"),
        QStringLiteral(
            "Iekšējais numurs '%1' datu bazē jau eksistē!\nTiks paņemts nakošais numurs!")};
    return table;
}

QString NextInternalNumber(db::Database& db) {
    // An empty string when NextNumber returns no value.
    return util::NextNumber(db, InternalNumbers()).value_or(QString());
}

QString NormalisedType(const QString& type) {
    const QString t = type.trimmed();
    if (t.isEmpty()) return t;
    // First letter upper case, the rest lower: " dOK tips" gives "Dok tips".
    return t.left(1).toUpper() + t.mid(1).toLower();
}

QStringList UsedValues(db::Database& db, const QString& column) {
    // The column is one of the program's two, never a typed name.
    const QString c = column == "KANOSUTITS" ? "KANOSUTITS" : "DOK_TIPS";
    db::Statement st(db, db.readTransaction(),
                     "SELECT " + c + " FROM O_DOKREG_HEAD WHERE " + c + " IS NOT NULL GROUP BY " + c);
    st.execute();
    QStringList values;
    while (st.next()) {
        const QString v = st.value(0).toString();
        if (!blank(v)) values << v;
    }
    return values;
}

bool IsBlankMasked(const QString& text) {
    QString t = text;
    // Mask characters are removed before the blank test, so an untouched "__.__.____" counts as
    // empty.
    t.remove('.').remove(':').remove('_');
    return t.trimmed().isEmpty();
}

QDateTime ReceiptDateTime(const QString& date, const QString& time) {
    const QDate d = QDate::fromString(date.trimmed(), "dd.MM.yyyy");
    const QTime t = QTime::fromString(time.trimmed(), "hh:mm");
    // Invalid date or time gives a null QDateTime.
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

// Checks run in the dialog's order and stop at the first failure, returning its message and the
// control to focus.
util::CheckResult CheckDocumentSave(db::Database& db, const DocumentValues& v) {
    using util::CheckResult;
    namespace c = controls;
    if (!v.receiver) return CheckResult::Error("Vajag ievadīt saņēmēju!", c::Sanemejs);
    if (blank(v.interNr)) return CheckResult::Error("Vajag ievadīt inter. numuru!", c::InterNr);
    if (IsBlankMasked(v.receiptDate))
        return CheckResult::Error("Vajag ievadīt saņ. datumu!", c::SanDatums);
    const QDate received = QDate::fromString(v.receiptDate.trimmed(), "dd.MM.yyyy");
    if (!received.isValid())
        return CheckResult::Error("Nepareizs saņ. datums!", c::SanDatums);
    // A valid date is refused when the period lock has closed that day.
    if (!core::periodlock::IsDayOpen(db, received))
        return CheckResult::Error("Saņ. datums nav atļauts!", c::SanDatums);
    if (IsBlankMasked(v.receiptTime))
        return CheckResult::Error("Vajag ievadīt saņ. laiku!", c::SanLaiks);
    if (!QTime::fromString(v.receiptTime.trimmed(), "hh:mm").isValid())
        return CheckResult::Error("Nepareizs saņ. laiks!", c::SanLaiks);
    if (!v.direction)
        return CheckResult::Error("Vajag norādīt 'ienākošais', 'izejošais' vai 'iekšājais'!",
                                  c::InOut);
    if (!v.client) return CheckResult::Error("Vajag norādīt klientu!", c::Klients);
    if (blank(v.person)) return CheckResult::Error("Vajag norādīt personu!", c::Persona);
    // Either a phone or a mail is enough; both blank focuses the phone.
    if (blank(v.phone) && blank(v.mail))
        return CheckResult::Error("Vajag norādīt telefonu vai e-mailu!", c::Telefons);
    if (!v.date.isValid()) return CheckResult::Error("Vajag norādīt datumu!", c::Datums);
    if (blank(v.number)) return CheckResult::Error("Vajag norādīt numuru!", c::Numurs);
    if (blank(v.type)) return CheckResult::Error("Vajag norādīt tipu!", c::Tips);
    if (blank(v.signedBy))
        return CheckResult::Error("Vajag norādīt 'Kas parakstīja'!", c::KasParakstija);
    if (blank(v.content)) return CheckResult::Error("Vajag norādīt saturu!", c::Saturs);
    if (!v.department) return CheckResult::Error("Vajag norādīt nodaļu!", c::Nodala);
    if (!v.handedTo)
        return CheckResult::Error("Vajag norādīt 'kam dokumets nodots'!", c::Izpilditajs);
    return CheckResult::Ok();
}

// Stored in the same padded form FillInternalNumbers produces.
QString StoredInternalNumber(const QString& typed) { return util::PadLeft15(typed.trimmed()); }

}  // namespace dx::documents
