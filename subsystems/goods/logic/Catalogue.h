#pragma once

#include <QString>
#include <optional>

namespace dx::db {
class Database;
}

namespace dx::goods {

/// The catalogue browser's goods list: the goods of one group (:ISPRGRUPA)
/// with, in the same statement, their stock in the department (:ISNODALA;
/// 0 adds up every department) as TEKATLIK and their serial numbers as SN
/// (joined with ","; those of the department, or without a department when
/// :ISNODALA is 0), ordered by name. Columns ISPRGRUPA, ISPRECE, ARTIKULS,
/// GNOS, PARDCENA1, TEKATLIK, SN.
QString GoodsListSql();

/// The goods picker's list: the goods of one group (:ISPRGRUPA), without
/// stock or serial numbers. Columns ISPRGRUPA, ISPRECE, ARTIKULS, GNOS.
QString GroupGoodsSql();

/// The serial items of one goods item (:ISPRECE) that have a number:
/// ISN, IEN_SN, ISPIRCEJS.
QString SerialItemsSql();

/// Where a serial number found by its beginning lives: its goods item,
/// that item's group, and the item's department (0 when it has none).
struct SerialPlace {
    int goods = 0;
    int group = 0;
    int department = 0;
};

/// The first serial item whose number begins with `typed` (taken as typed,
/// "%" and "_" included as plain characters). Throws db::DbError.
std::optional<SerialPlace> FindSerial(db::Database& db, const QString& typed);

/// How many serial items of the goods item have a number. Throws db::DbError.
int CountSerials(db::Database& db, int goods);

/// The number of a serial item; empty when there is no such item.
/// Throws db::DbError.
std::optional<QString> SerialNumber(db::Database& db, int serialItem);

/// A serial number checked against the register ("Serialo izvele").
struct SerialCheck {
    bool ok = false;
    QString message;     ///< what the user is told when not ok
    QString serial;      ///< the trimmed number
    int serialItem = 0;  ///< O_SN.ISN when ok
};

/// Checks a typed serial number: blank → "S/n ir tukšs!", none in the
/// register → "Nav preces ar s/n: <serial> !", more than one →
/// "Dubultajs s/n: <serial> !", else its key. Throws db::DbError.
SerialCheck CheckSerial(db::Database& db, const QString& typed);

}  // namespace dx::goods
