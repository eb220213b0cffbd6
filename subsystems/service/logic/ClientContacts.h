#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace dx::db {
class Database;
}

namespace dx::service {

/// The drop-down lists of a request's or a sheet's client: its addresses and
/// its contact persons, each person with the telephone at the same position.
struct ClientContacts {
    static constexpr int kMaxPersons = 20;
    QStringList addresses;                    ///< in the order read, duplicates kept
    QStringList persons;                      ///< at most kMaxPersons
    std::array<QString, kMaxPersons> phones;  ///< phones[i] belongs to persons[i]; empty when none
    /// agents[i]: the responsible agent of the unit that names persons[i]
    /// (its ISSERVISS), 0 when none.
    std::array<int, kMaxPersons> agents{};

    /// The telephone for the person chosen at `index` (empty when none).
    QString phoneAt(int index) const {
        return index >= 0 && index < kMaxPersons ? phones[size_t(index)] : QString();
    }
    /// The responsible agent of the person at `index` (0 when none).
    int agentAt(int index) const {
        return index >= 0 && index < kMaxPersons ? agents[size_t(index)] : 0;
    }
};

/// Reads the client's structural units and its own row: every address that
/// is not blank (ADRESE, then ADRESE2, row by row), and the contact persons
/// of each row in order; a person of the second to fifth pair is skipped
/// when the list already holds the name. Persons past the twentieth are
/// left out. Throws db::DbError.
ClientContacts LoadClientContacts(db::Database& db, int client);

/// The address, contact person and telephone of a request copied to another
/// client, from that client's own contacts: the copied address when the
/// client has it, else the client's first address (empty without one); the
/// copied person only when the client has that person; the telephone of the
/// kept person, else the client's own telephone `clientPhone`.
struct CopiedContacts {
    QString address;
    QString person;
    QString phone;
    bool operator==(const CopiedContacts&) const = default;
};
CopiedContacts ContactsForCopy(const ClientContacts& contacts, const QString& clientPhone,
                               const QString& address, const QString& person);

/// The three status-bar panels of the client's service contract (the first
/// O_SN row with LIGUMS = 1 bought by the client): "Līguma tips ir: ...",
/// "Līg. darbības termiņš līdz: dd.mm.yyyy", "Līguma summa: ..."; empty
/// texts when there is no contract or a value is missing.
struct ContractPanels {
    QString type;
    QString term;
    QString sum;
    bool operator==(const ContractPanels&) const = default;
};
ContractPanels LoadContractPanels(db::Database& db, int client);

}  // namespace dx::service
