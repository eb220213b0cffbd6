#pragma once

#include <QImage>
#include <QString>

namespace dx::db {
class Database;
}

namespace dx::core {

/// The organisation's row (`N_ISI`) as printouts and notices show it.
struct Organisation {
    QString name, address, phone, fax;
    QImage logo;
};

/// Reads the row anew; empty when the database has none.
Organisation ReadOrganisation(db::Database& db);

}  // namespace dx::core
