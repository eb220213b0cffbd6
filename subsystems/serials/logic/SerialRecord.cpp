/*
 * Builds the SQL texts and the small checks of the serial-item register over O_SN. SerialColumns
 * drives both the insert and the update text, so a column added there is written by both. The list
 * query joins each item to its goods in N_KLPREC and appends a condition with a bound parameter
 * only for each filled selection value. The save checks, the buyer address lookup and the
 * contract-number lookup read the database directly, while ContractCarryStep only decides from
 * values the caller has already read.
 */
#include "serials/logic/SerialRecord.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "goods/logic/GoodsCriteria.h"
#include "util/Dates.h"

namespace dx::serials {
namespace {

// Every item query starts from this join, so an item whose ISPRECE is not in N_KLPREC never
// appears; further conditions are appended with AND.
const QString kItemSelect = QStringLiteral(
    "SELECT O_SN.*, N_KLPREC.GNOS PRECE FROM O_SN, N_KLPREC"
    " WHERE O_SN.ISPRECE = N_KLPREC.ISN");

// Text of only whitespace counts as blank.
bool blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

const QStringList& SerialColumns() {
    // The function-local static is built on the first call and shared after that; its order fixes
    // the column and parameter order of the insert and the update.
    static const QStringList columns{
        "ADRESE",   "GAR_SAK",  "GAR_TERM",   "IEN_DAT",     "IEN_SN",  "ISAGENTS",
        "ISKLIENT", "ISLAPA",   "ISNODALA",   "ISPAVADZ",    "ISPIRCEJS", "ISPRECE",
        "IZEJ_DAT", "IZEJ_SN",  "LIG_NUMURS", "LIG_PERIODS", "LIG_SUM", "LIG_TERM",
        "LIG_TIPS", "LIGUMS",   "SKAITITAJS"};
    return columns;
}

QString SerialInsertSql() {
    QStringList params;
    // Each column becomes a parameter of the same name, e.g. ADRESE gives :ADRESE.
    for (const QString& c : SerialColumns()) params << ":" + c;
    // The key is the program's (TSerialNrData: db::NewKey).
    return "INSERT INTO O_SN (ISN, " + SerialColumns().join(", ") + ") VALUES (:ISN, " +
           params.join(", ") + ") RETURNING ISN";
}

QString SerialModifySql() {
    QStringList sets;
    for (const QString& c : SerialColumns()) sets << c + " = :" + c;
    // The row is found through :OLD_ISN, and ISN is not among the SET columns, so an update never
    // changes the key.
    return "UPDATE O_SN SET " + sets.join(", ") + " WHERE ISN = :OLD_ISN";
}

QString SerialDeleteSql() { return QStringLiteral("DELETE FROM O_SN WHERE ISN = :OLD_ISN"); }

QString SerialRecordSql() { return kItemSelect + " AND O_SN.ISN = :ISN"; }

// Only these four exact field names map to a column; any other name, including one in other letter
// case, gives empty and so the default order.
QString SortColumnFor(const QString& field) {
    if (field == "PRECE") return "N_KLPREC.GNOS";
    if (field == "IEN_SN") return "O_SN.IEN_SN";
    if (field == "IEN_DAT") return "O_SN.IEN_DAT";
    if (field == "GAR_SAK") return "O_SN.GAR_SAK";
    return {};
}

data::SqlFragment SerialListSql(const goods::GoodsSelection& s, const QString& sortColumn) {
    data::SqlFragment f;
    QString& sql = f.text;
    sql = kItemSelect;
    // The range applies only when the start is valid; an end without a start is ignored. With only
    // a start, the range is that single day, from its first moment to its last.
    if (s.dateFrom.isValid()) {
        sql += " AND O_SN.IEN_DAT BETWEEN :DATNO AND :DATLIDZ";
        f.params.insert("DATNO", s.dateFrom.startOfDay());
        // The whole last day: arrival dates may carry a time.
        f.params.insert("DATLIDZ", s.dateTo.isValid() ? s.dateTo.endOfDay()
                                                      : s.dateFrom.endOfDay());
    }
    if (!s.serial.isEmpty()) {
        sql += " AND O_SN.IEN_SN = :SN";
        f.params.insert("SN", s.serial);
    }
    // Zero means not chosen for each of these keys. A chosen key adds e.g. AND O_SN.ISKLIENT =
    // :ISKLIENT, reusing the column name as the parameter name.
    const std::pair<const char*, int> keys[] = {{"ISPRECE", s.goods},
                                                {"ISKLIENT", s.supplier},
                                                {"ISPIRCEJS", s.buyer}};
    for (const auto& [column, key] : keys) {
        if (key == 0) continue;
        sql += QStringLiteral(" AND O_SN.%1 = :%1").arg(column);
        f.params.insert(column, key);
    }
    if (s.group != 0) {
        sql += " AND N_KLPREC.ISPRGRUPA = :ISPRGRUPA";
        f.params.insert("ISPRGRUPA", s.group);
    }
    if (s.warrantyStart.isValid()) {
        sql += " AND O_SN.GAR_SAK = :GAR_SAK";
        f.params.insert("GAR_SAK", s.warrantyStart.startOfDay());
    }
    if (s.warrantyTerm != 0) {
        sql += " AND O_SN.GAR_TERM = :GAR_TERM";
        f.params.insert("GAR_TERM", s.warrantyTerm);
    }
    // Either contract value also limits the list to items with LIGUMS = 1; a contract number on
    // its own does not.
    if (!s.contractType.isEmpty() || s.contractTerm.isValid()) {
        sql += " AND O_SN.LIGUMS = 1";
        if (!s.contractType.isEmpty()) {
            sql += " AND O_SN.LIG_TIPS = :LIG_TIPS";
            f.params.insert("LIG_TIPS", s.contractType);
        }
        if (s.contractTerm.isValid()) {
            sql += " AND O_SN.LIG_TERM = :LIG_TERM";
            f.params.insert("LIG_TERM", s.contractTerm.startOfDay());
        }
    }
    if (!s.contractNumber.isEmpty()) {
        sql += " AND O_SN.LIG_NUMURS = :LIG_NUMURS";
        f.params.insert("LIG_NUMURS", s.contractNumber);
    }
    // O_SN.ISN always comes last, so rows with equal sort values keep a fixed order. sortColumn is
    // pasted into the text unbound; SortColumnFor gives the values it accepts.
    sql += sortColumn.isEmpty() ? QStringLiteral(" ORDER BY O_SN.IEN_SN, O_SN.ISN")
                                : " ORDER BY " + sortColumn + ", O_SN.ISN";
    return f;
}

// A null or invalid start, or one that does not convert to a valid date, gives a null QVariant.
// Null months are passed to util::AddMonths as 0.
QVariant WarrantyEnd(const QVariant& start, const QVariant& months) {
    if (start.isNull() || !start.isValid()) return {};
    const QDate day = start.toDate();
    if (!day.isValid()) return {};
    return util::AddMonths(day, months.isNull() ? 0 : months.toInt());
}

// Key 1 goes into each of the five key fields; every other column is left out of the map.
QVariantMap NewItemValues(const QDate& today) {
    QVariantMap v;
    v.insert("IEN_DAT", today.startOfDay());
    v.insert("GAR_SAK", today.startOfDay());
    for (const char* key : {"ISNODALA", "ISAGENTS", "ISPIRCEJS", "ISPRECE", "ISKLIENT"})
        v.insert(key, 1);
    return v;
}

// The goods check runs first and even for a blank serial, so its error wins over a duplicate
// serial number.
util::CheckResult CheckSerialSave(db::Database& db, std::optional<int> isn, int goods,
                                  const QString& serial) {
    {
        db::Statement known(db, "SELECT COUNT(*) FROM N_KLPREC WHERE ISN = :ISN");
        known.set("ISN", goods);
        if (known.scalar().toInt() == 0)
            return util::CheckResult::Error("Prece nav norādīta!", kGoodsField);
    }
    if (blank(serial)) return util::CheckResult::Ok();
    QString sql = QStringLiteral("SELECT ISPRECE FROM O_SN WHERE IEN_SN = :SN");
    // For an existing item its own row is left out, so saving it unchanged does not find itself.
    if (isn) sql += " AND ISN <> " + QString::number(*isn);
    db::Statement st(db, sql);
    st.set("SN", serial);
    st.execute();
    // Only the first matching row is looked at, and it counts as a duplicate only when its ISPRECE
    // is above 0.
    if (st.next() && st.value("ISPRECE").toInt() > 0)
        return util::CheckResult::Error("Dubultojas S/N!", kSerialField);
    return util::CheckResult::Ok();
}

util::CheckResult CheckSerialGiven(const QString& serial) {
    if (blank(serial))
        return util::CheckResult::Error("Nav ievadīts ienākošais S/N!", kSerialField);
    return util::CheckResult::Ok();
}

// Key 0 skips the query. The UNION of the client's own address and its N_KL_STRV addresses drops
// repeats, and both halves are cast to VARCHAR(200) so the union has one column type.
QStringList BuyerAddresses(db::Database& db, int buyer) {
    if (buyer == 0) return {};
    const QString key = QString::number(buyer);
    db::Statement st(db,
                     "SELECT CAST(ADRESE AS VARCHAR(200)) AS ADRESE FROM N_KLIENT"
                     " WHERE N_KLIENT.ISN = " + key + " AND NOT (ADRESE IS NULL)"
                     " UNION"
                     " SELECT CAST(ADRESE AS VARCHAR(200)) AS ADRESE FROM N_KL_STRV"
                     " WHERE N_KL_STRV.ISKLIENT = " + key + " AND NOT (ADRESE IS NULL)");
    st.execute();
    QStringList out;
    while (st.next()) out << st.value("ADRESE").toString();
    return out;
}

std::optional<QString> ClientContractNumber(db::Database& db, int client) {
    db::Statement st(db, "SELECT LIGNR FROM N_KLIENT WHERE ISN = :ISN");
    st.set("ISN", client);
    st.execute();
    // No row gives nullopt; a client with a null LIGNR gives an empty string instead.
    if (!st.next()) return std::nullopt;
    return st.value("LIGNR").toString();
}

// The order of tests matters: a missing supplier is reported before the client lookup is looked
// at. A key of 1 or lower, or a blank or "Nav noteikts" shown text, gives NoClient. Numbers are
// compared after trimming, so " A12 " and "A12" give Carry.
ContractCarry ContractCarryStep(int supplier, const QString& supplierText,
                                const std::optional<QString>& clientNumber,
                                const QString& itemNumber) {
    const QString shown = supplierText.trimmed();
    if (supplier <= 1 || shown.isEmpty() || shown == "Nav noteikts")
        return ContractCarry::NoClient;
    if (!clientNumber) return ContractCarry::ClientGone;
    if (clientNumber->trimmed() != itemNumber.trimmed()) return ContractCarry::Ask;
    return ContractCarry::Carry;
}

}  // namespace dx::serials
