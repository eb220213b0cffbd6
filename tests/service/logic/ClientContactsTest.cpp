// The address and contact-person lists of a chosen client and the contract
// panels of the status bar.
#include <gtest/gtest.h>

#include "ServiceDb.h"
#include "service/logic/ClientContacts.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::service;

class ClientContactLists : public dx::service::test::ServiceDb {
protected:
    // Adds one N_KL_STRV unit of the client, with an address and numbered person and telephone
    // columns. A person without a matching phone gets an empty telephone.
    static void unit(int isn, int client, const QString& address, const QStringList& people,
                     const QStringList& phones) {
        QVariantMap v{{"ISN", isn}, {"ISKLIENT", client}, {"ADRESE", address}};
        for (int i = 0; i < people.size(); ++i) {
            v.insert(QString("ATBILDPERSONA%1").arg(i + 1), people[i]);
            v.insert(QString("TELEFONS%1").arg(i + 1), phones.value(i));
        }
        insert("N_KL_STRV", v);
    }
};

TEST_F(ClientContactLists, AddressesAndPersonsOfOneUnit) {
    insert("N_KLIENT", {{"ISN", 30},
                        {"GNOS", "SIA Klients"},
                        {"ADRESE", "Rīga, Brīvības 1"},
                        {"ADRESE2", "Jelgava"}});
    // Five person slots: Anna twice with different phones, Jānis with no phone, a blank name with
    // a phone, and Pēteris with a phone padded by spaces.
    unit(31, 30, "Filiāle", {"Anna", "Anna", "Jānis", "  ", "Pēteris"},
         {"6211111", "6222222", "", "6299999", " 6233333 "});

    const ClientContacts c = LoadClientContacts(database(), 30);
    // The order of the addresses is not checked, so a sorted copy is compared.
    QStringList addresses = c.addresses;
    addresses.sort();
    EXPECT_EQ(addresses, QStringList({"Filiāle", "Jelgava", "Rīga, Brīvības 1"}));
    EXPECT_EQ(c.persons,
              QStringList({"Anna", "Jānis", "Pēteris"}));  // the same first two names shown once
    // Anna keeps the telephone of her first entry. The blank name and its phone are left out, so
    // Pēteris is third.
    EXPECT_EQ(c.phoneAt(0), "6211111");
    EXPECT_EQ(c.phoneAt(1), "");           // a person without a telephone still takes a place
    EXPECT_EQ(c.phoneAt(2), " 6233333 ");  // kept as stored
    EXPECT_EQ(c.phoneAt(20), "");

    // A client with no rows gives empty lists.
    const ClientContacts none = LoadClientContacts(database(), 999);
    EXPECT_TRUE(none.addresses.isEmpty());
    EXPECT_TRUE(none.persons.isEmpty());
}

TEST_F(ClientContactLists, AtMostTwentyPersons) {
    // Five units of five persons make 25, of which 20 are kept.
    addClient(40, "Liels klients");
    for (int u = 0; u < 5; ++u) {
        QStringList people, phones;
        for (int p = 0; p < 5; ++p) {
            people << QString("Persona %1-%2").arg(u).arg(p);
            // Each phone is built from its unit and person digits, as 6, u, p and 0000, so each
            // kept name leads back to its own phone.
            phones << "6" + QString::number(u) + QString::number(p) + "0000";
        }
        unit(41 + u, 40, "", people, phones);
    }
    const ClientContacts c = LoadClientContacts(database(), 40);
    EXPECT_TRUE(c.addresses.isEmpty());  // blank addresses are left out
    ASSERT_EQ(c.persons.size(), 20);
    for (int i = 0; i < 20; ++i) {
        // Each kept person has the telephone of its own pair.
        const QString& name = c.persons[i];
        // In Persona u-p, the unit digit is at index 8 and the person digit at index 10.
        const QString u = name.mid(8, 1), p = name.mid(10, 1);
        EXPECT_EQ(c.phoneAt(i), "6" + u + p + "0000") << qPrintable(name);
    }
}

// Client 50 has a full contract. Client 51's contract has no type, and then only the term panel is
// filled, even though it has a sum of 80. Item 62 is marked as no contract, and client 53 has no
// item; both give empty panels.
TEST_F(ClientContactLists, ContractPanels) {
    addClient(50, "Ar līgumu");
    addClient(51, "Bez tipa");
    // Goods 900 is added for the serial items to refer to.
    run("INSERT INTO N_KLPREC (ISN, GNOS) VALUES (900, 'Kase')");
    insert("O_SN", {{"ISN", 60},
                    {"ISPRECE", 900},
                    {"ISPIRCEJS", 50},
                    {"LIGUMS", 1},
                    {"LIG_TIPS", "Apkope"},
                    {"LIG_TERM", QDate(2024, 12, 31)},
                    {"LIG_SUM", 120.5}});
    insert("O_SN", {{"ISN", 61},
                    {"ISPRECE", 900},
                    {"ISPIRCEJS", 51},
                    {"LIGUMS", 1},
                    {"LIG_TERM", QDate(2025, 1, 31)},
                    {"LIG_SUM", 80}});
    insert("O_SN",
           {{"ISN", 62}, {"ISPRECE", 900}, {"ISPIRCEJS", 52}, {"LIGUMS", 0}, {"LIG_TIPS", "Nav"}});

    EXPECT_EQ(LoadContractPanels(database(), 50),
              (ContractPanels{"Līguma tips ir: Apkope", "Līg. darbības termiņš līdz: 31.12.2024",
                              "Līguma summa: 120.5"}));
    EXPECT_EQ(LoadContractPanels(database(), 51),
              (ContractPanels{"", "Līg. darbības termiņš līdz: 31.01.2025", ""}));
    EXPECT_EQ(LoadContractPanels(database(), 52), ContractPanels{});
    EXPECT_EQ(LoadContractPanels(database(), 53), ContractPanels{});
}

// ContactsForCopy takes the chosen client's contacts, a fallback telephone, and the address and
// person of the request being copied. An address the client lacks, or an empty one, becomes the
// client's first address, and a person the client lacks becomes empty. The telephone is the
// person's own, or the fallback when the person has none.
TEST(ContactsForCopy, EachCopyKeepsOnlyWhatTheChosenClientHas) {
    ClientContacts beta;
    beta.addresses = {"Liepāja, Jūras 3", "Liepāja, Ostas 1"};
    beta.persons = {"Ilze", "Pēteris"};
    // Only Pēteris, at index 1, has a telephone; Ilze has none.
    beta.phones[1] = "29333333";
    const struct {
        const char* name;
        QString address, person;
        CopiedContacts expected;
    } cases[] = {
        {"another client's address and person", "Rīga, Brīvības 1", "Anna",
         {"Liepāja, Jūras 3", "", "63400000"}},
        {"an address and person the client has", "Liepāja, Ostas 1", "Pēteris",
         {"Liepāja, Ostas 1", "Pēteris", "29333333"}},
        {"the client's person without a telephone", "", "Ilze",
         {"Liepāja, Jūras 3", "Ilze", "63400000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactsForCopy(beta, "63400000", c.address, c.person), c.expected) << c.name;
    // With no contacts, everything is empty, including the address and person given.
    EXPECT_EQ(ContactsForCopy({}, "", "Rīga, Brīvības 1", "Anna"), CopiedContacts{});
}
