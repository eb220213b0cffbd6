#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::search {

/// How a typed text led to a client.
enum class MatchedBy { SerialNumber = 0, Telephone = 1, ClientName = 2 };

/// "S/N", "Tālrunis", "Nosaukums".
QString MatchedByName(MatchedBy by);

struct CoverageMatch {
    int client = 0;
    QString name;
    MatchedBy by = MatchedBy::ClientName;
    QString detail;  ///< the serial number's goods, the telephone found, or empty
};

/// The digits of a text that reads as a telephone number (digits, blanks,
/// "+", "-", "(", ")" and at least five digits); empty otherwise.
QString TelephoneDigits(const QString& text);

/// The clients a typed text names, for the coverage card: the buyers of
/// serial items whose serial number is the text (any case), then clients
/// whose telephone (the client's own or a contact person's) holds the
/// digits of a telephone number, then clients whose name contains the text.
/// A client appears once, by the first way found; the placeholder client
/// never. At most `limit` clients. Throws db::DbError.
std::vector<CoverageMatch> FindCoverageClients(db::Database& db, const QString& typed,
                                               int limit = 50);

struct CoverageClient {
    int isn = 0;
    QString name;
    QString address;
    QString telephone;      ///< the telephone and the mobile numbers, joined
    QString contract;       ///< LIGUMS: the contract's text
    QString contractNumber; ///< LIGNR
    QDate contractFrom;     ///< LIGNO
    QDate contractTo;       ///< LIGLIDZ: the contract's end
    QDate serviceFrom, serviceTo;          ///< APKLIGNO, APKLIGLIDZ
    QDate maintenanceFrom, maintenanceTo;  ///< UZTURLIGNO, UZTURLIGLIDZ
};

/// A serial item the client bought.
struct CoverageItem {
    int isn = 0;
    QString goods;
    QString serial;
    QDate warrantyEnd;       ///< warranty start plus its term in months; invalid without a start
    bool underWarranty = false;  ///< the warranty ends today or later
    bool contract = false;   ///< LIGUMS = 1
    QString contractType;    ///< LIG_TIPS
    QDate contractEnd;       ///< LIG_TERM
    bool underContract = false;  ///< a contract without an end, or one ending today or later
};

/// An open service request: not rejected, neither done ("Ir izpildīts.")
/// nor refused by the client.
struct CoverageRequest {
    int isn = 0;
    QDate date;
    QString number;
    QString status;
    QString executor;
    QDate planned;
    QString text;
};

/// One of the client's execution sheets.
struct CoverageVisit {
    int isn = 0;
    QDate date;
    QString start;
    QString end;
    QString executor;
    QString text;
};

struct CoverageCard {
    CoverageClient client;
    std::vector<CoverageItem> items;        ///< by goods and serial number
    std::vector<CoverageRequest> requests;  ///< newest first
    std::vector<CoverageVisit> visits;      ///< the last five, newest first
};

inline constexpr int kCoverageVisits = 5;

/// Everything the card shows of one client, as of `today`. A client that
/// does not exist gives a card with client.isn 0. Throws db::DbError.
CoverageCard ReadCoverageCard(db::Database& db, int client, const QDate& today);

}  // namespace dx::search
