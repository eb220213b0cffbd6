/*
 * Reads a client's contact lists and service-contract panel texts from the database, and picks the
 * contacts kept when a request is copied to another client. LoadClientContacts merges the client's
 * structural-unit rows with one row built from the client itself. ContactsForCopy then matches
 * copied values against that result, taking telephones through phoneAt. LoadContractPanels stands
 * apart and reads only the first contract row the query returns.
 */
#include "service/logic/ClientContacts.h"

#include "db/Statement.h"
#include "util/Lookup.h"

namespace dx::service {

ClientContacts LoadClientContacts(db::Database& db, int client) {
    // The UNION adds the client's own N_KLIENT row shaped like a unit row: ISN 0, its two
    // addresses, empty persons and phones, and a null ISSERVISS. Its addresses join the list while
    // it adds no person. UNION, unlike UNION ALL, also drops rows that are identical in every
    // column.
    db::Statement select(db,
                         "SELECT N_KL_STRV.ISN, N_KL_STRV.ADRESE, CAST('' AS VARCHAR(200)) "
                         "ADRESE2, ATBILDPERSONA1, TELEFONS1, "
                         "ATBILDPERSONA2, TELEFONS2, ATBILDPERSONA3, TELEFONS3, ATBILDPERSONA4, "
                         "TELEFONS4, ATBILDPERSONA5, TELEFONS5, "
                         "isserviss FROM N_KL_STRV WHERE ISKLIENT = :ISKLIENT UNION SELECT 0 ISN, "
                         "CAST(N_KLIENT.ADRESE AS "
                         "VARCHAR(200)) ADRESE, CAST(N_KLIENT.ADRESE2 AS VARCHAR(200)) ADRESE2, "
                         "CAST('' AS VARCHAR(100)) "
                         "ATBILDPERSONA1, CAST('' AS VARCHAR(30)) TELEFONS1, CAST('' AS "
                         "VARCHAR(100)) ATBILDPERSONA2, CAST('' AS "
                         "VARCHAR(30)) TELEFONS2, CAST('' AS VARCHAR(100)) ATBILDPERSONA3, CAST('' "
                         "AS VARCHAR(30)) TELEFONS3, "
                         "CAST('' AS VARCHAR(100)) ATBILDPERSONA4, CAST('' AS VARCHAR(30)) "
                         "TELEFONS4, CAST('' AS VARCHAR(100)) "
                         "ATBILDPERSONA5, CAST('' AS VARCHAR(30)) TELEFONS5, CAST(NULL AS "
                         "INTEGER)isserviss FROM N_KLIENT WHERE "
                         "N_KLIENT.ISN = :ISKLIENT");
    select.set("ISKLIENT", client).execute();
    ClientContacts contacts;
    while (select.next()) {
        // Columns 1 and 2 are ADRESE and ADRESE2; blank ones are skipped but duplicates stay, so a
        // unit address equal to the client's own appears twice.
        for (int column : {1, 2}) {
            const QString address = select.value(column).toString();
            if (!address.trimmed().isEmpty()) contacts.addresses << address;
        }
        // Columns 3 to 12 hold five name/telephone pairs; pair 2, for example, sits at columns 7
        // and 8.
        for (int pair = 0; pair < 5; ++pair) {
            const QString name = select.value(3 + 2 * pair).toString();
            const QString phone = select.value(4 + 2 * pair).toString();
            if (name.trimmed().isEmpty()) continue;
            // Only the first pair of a row may repeat a name already listed, so a repeated
            // first-pair name gets a second index.
            if (pair > 0 && contacts.persons.contains(name)) continue;
            // Once 20 persons are held, later names are dropped, which keeps every index below the
            // array size.
            if (contacts.persons.size() >= ClientContacts::kMaxPersons) continue;
            // The telephone goes to the index the name gets when appended below; a blank telephone
            // leaves that slot empty.
            if (!phone.trimmed().isEmpty())
                contacts.phones[size_t(contacts.persons.size())] = phone;
            // Column 13 is ISSERVISS; a null value reads as 0.
            contacts.agents[size_t(contacts.persons.size())] = select.value(13).toInt();
            contacts.persons << name;
        }
    }
    return contacts;
}

ContractPanels LoadContractPanels(db::Database& db, int client) {
    db::Statement select(
        db,
        "select lig_tips, lig_term, lig_sum from o_sn where ligums=1 and ispircejs = :ispircejs");
    select.set("ispircejs", client).execute();
    ContractPanels panels;
    // Without a contract row all three texts stay empty.
    if (!select.next()) return panels;
    const QVariant type = select.value(0);
    const QVariant term = select.value(1);
    // The sum text depends on the type: a contract with a sum but no type shows neither.
    if (!type.isNull()) {
        panels.type = "Līguma tips ir: " + type.toString();
        panels.sum = "Līguma summa: " + util::ValueToText(select.value(2));
    }
    if (!term.isNull())
        panels.term = "Līg. darbības termiņš līdz: " + term.toDate().toString("dd.MM.yyyy");
    select.close();
    return panels;
}

// Example: with addresses {"A","B"}, a copied "C" gives "A". With persons {"P"} and phones
// {"123"}, a copied "Q" gives index -1, an empty person and clientPhone.
CopiedContacts ContactsForCopy(const ClientContacts& contacts, const QString& clientPhone,
                               const QString& address, const QString& person) {
    CopiedContacts c;
    if (!address.trimmed().isEmpty() && contacts.addresses.contains(address))
        c.address = address;
    else
        c.address = contacts.addresses.value(0);
    // A blank person gives -1, so phoneAt returns empty and clientPhone is used.
    const int at = person.trimmed().isEmpty() ? -1 : int(contacts.persons.indexOf(person));
    if (at >= 0) c.person = person;
    const QString personPhone = contacts.phoneAt(at);
    c.phone = personPhone.trimmed().isEmpty() ? clientPhone : personPhone;
    return c;
}

}  // namespace dx::service
