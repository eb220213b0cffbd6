// The search over requests and sheets and the clients a coverage card is
// opened for, on the fixture firm.
#include <gtest/gtest.h>

#include "SearchFixture.h"
#include "search/logic/Coverage.h"
#include "search/logic/Search.h"
#include "support/QStringPrinter.h"

namespace dx::search::test {
namespace {

const std::vector<RecordKind> kAll(std::begin(kRecordKinds), std::end(kRecordKinds));

// "SP100", "SI200", ... in the order found.
QStringList found(const SearchResults& results) {
    QStringList keys;
    for (const SearchHit& h : results.hits) keys << KindCode(h.kind) + QString::number(h.isn);
    return keys;
}

TEST(SearchText, ANumberIsPaddedAsTheColumnsHoldIt) {
    const struct {
        const char* typed;
        const char* text;
        std::optional<QString> number;
    } cases[] = {
        {"42", "42", QString("             42")},
        {"             42", "42", QString("             42")},
        {" 420 ", "420", QString("            420")},
        {"A-42", "A-42", std::nullopt},
        {"4 2", "4 2", std::nullopt},
        {"1234567890123456", "1234567890123456", std::nullopt},  // wider than the column
        {"  ", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const SearchQuery q = ParseSearchText(c.typed);
        EXPECT_EQ(q.text, c.text) << c.typed;
        EXPECT_EQ(q.number, c.number) << c.typed;
    }
}

using Search = SearchFixture;

TEST_F(Search, FindsByAnyWordInAnyCaseNewestFirstByKind) {
    const QStringList abelziedi{"SP106", "SP105", "SP104", "SP100", "SI200", "SI205", "SI204",
                                "SI203", "SI202", "SI201", "RI400"};
    const struct {
        const char* typed;
        QStringList keys;
    } cases[] = {
        // The client's name, with Latvian capitals typed either way.
        {"ābeļziedi", abelziedi},
        {"ĀBEĻZIEDI", abelziedi},
        {"ČAKLĀ", {"SP101", "RP300"}},
        // Descriptions; the rejected request, the rejected sheet and the day
        // mark that also say "kase" are not found.
        {"kase", {"SP102", "SP100", "SI200", "RP300"}},
        {"KASI", {"RI400"}},
        // Addresses (a sales sheet's is its client's) and contact persons.
        {"ŪDENS", {"SP100", "RI400"}},
        {"ēriks", {"SP100", "SI200", "RI400"}},
        // A number with and without its padding: the request and the sheet
        // made for it, not request 420.
        {"42", {"SP100", "SI200"}},
        {"             42", {"SP100", "SI200"}},
        {"7", {"RP300", "RI400"}},
        // A quote is only a character.
        {"'Rīts'", {"SP102"}},
        {"Rīts' k", {"SP102"}},
        {"nav tāda", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        const SearchResults r = RunSearch(db(), ParseSearchText(QString::fromUtf8(c.typed)), kAll);
        EXPECT_EQ(found(r), c.keys) << c.typed;
        EXPECT_FALSE(r.anyMore()) << c.typed;
    }
}

TEST_F(Search, AHitCarriesWhatTheListShows) {
    const SearchResults r = RunSearch(db(), ParseSearchText("42"), kAll);
    ASSERT_EQ(r.hits.size(), 2u);
    const SearchHit& h = r.hits[0];
    EXPECT_EQ(h.date, QDate(2024, 3, 1));
    EXPECT_EQ(h.number, "42");
    EXPECT_EQ(h.client, "SIA Ābeļziedi");
    EXPECT_EQ(h.address, "Rīga, Ūdens iela 5");
    EXPECT_EQ(h.person, "Ēriks");
    EXPECT_EQ(h.text, "Nedarbojas kase");
}

TEST_F(Search, EachKindStopsAtAPageAndSaysSo) {
    const SearchResults r = RunSearch(db(), ParseSearchText("kase"), kAll, 1);
    EXPECT_EQ(found(r), (QStringList{"SP102", "SI200", "RP300"}));
    EXPECT_TRUE(r.progress[int(RecordKind::ServiceRequest)].pageFull);
    EXPECT_FALSE(r.progress[int(RecordKind::ServiceSheet)].pageFull);
    EXPECT_TRUE(r.anyMore());
    // Only the kinds asked for are searched.
    EXPECT_EQ(found(RunSearch(db(), ParseSearchText("kase"),
                              {RecordKind::SalesRequest, RecordKind::SalesSheet})),
              QStringList{"RP300"});
}

TEST_F(Search, AStepReadsOnlyTheNewestRecordsAndTheNextGoesOlder) {
    // Two records of each kind a step: "kase" is found step by step, newest
    // first; each record once.
    const SearchQuery q = ParseSearchText("kase");
    SearchResults r = RunSearch(db(), q, kAll, kSearchPageSize, 2);
    EXPECT_EQ(found(r), (QStringList{"SI200", "RP300"}));
    EXPECT_TRUE(r.canGoOlder());
    EXPECT_FALSE(r.anyMore());
    EXPECT_EQ(r.searchedFrom(), QDate(2024, 3, 8));  // the requests' step ended there
    EXPECT_TRUE(r.progress[int(RecordKind::SalesRequest)].searchedAll);

    SearchOlder(db(), q, r, kSearchPageSize, 2);
    EXPECT_EQ(found(r), (QStringList{"SP102", "SI200", "RP300"}));
    EXPECT_TRUE(r.canGoOlder());
    SearchOlder(db(), q, r, kSearchPageSize, 2);
    EXPECT_EQ(found(r), (QStringList{"SP102", "SP100", "SI200", "RP300"}));
    EXPECT_FALSE(r.canGoOlder());
    EXPECT_FALSE(r.searchedFrom().isValid());

    // A number is found whatever its age, and only once.
    const SearchResults n = RunSearch(db(), ParseSearchText("42"), kAll, kSearchPageSize, 1);
    EXPECT_EQ(found(n), (QStringList{"SP100", "SI200"}));
}

TEST_F(Search, TextsLongerThanTheColumnsFindWhatHoldsThemAndNeverFail) {
    // Longer than a sheet's order number (20), a serial number (30) and a
    // client's telephone; as long as the search field takes (60).
    const QString phrase = QString::fromUtf8("nedarbojas kases aparāts veikalā");
    const QString longest = QString(60, 'x');
    for (const QString& typed : {phrase, longest}) {
        SCOPED_TRACE(qPrintable(typed));
        SearchResults r;
        EXPECT_NO_THROW(r = RunSearch(db(), ParseSearchText(typed), kAll));
        EXPECT_TRUE(r.hits.empty());
        EXPECT_NO_THROW(FindCoverageClients(db(), typed));
    }
}

TEST(ShortText, TakesTheFirstLineAndShortens) {
    EXPECT_EQ(ShortText("  Nedarbojas kase  "), "Nedarbojas kase");
    EXPECT_EQ(ShortText("Pirmā rinda\r\notrā"), "Pirmā rinda...");
    EXPECT_EQ(ShortText(QString(100, 'x'), 10), "xxxxxxx...");
    EXPECT_EQ(ShortText(""), "");
}

TEST(TelephoneDigits, OnlyWhatReadsAsATelephone) {
    EXPECT_EQ(TelephoneDigits("2912 3456"), "29123456");
    EXPECT_EQ(TelephoneDigits("+371 (2912)-3456"), "29123456");  // the country code dropped
    EXPECT_EQ(TelephoneDigits("1234"), "");                       // too short
    EXPECT_EQ(TelephoneDigits("KA-001"), "");
}

using CoverageClients = SearchFixture;

TEST_F(CoverageClients, FoundBySerialNumberTelephoneOrName) {
    const struct {
        const char* typed;
        std::vector<std::pair<int, MatchedBy>> clients;
    } cases[] = {
        {"KA-001", {{10, MatchedBy::SerialNumber}}},
        {"ka-001", {{10, MatchedBy::SerialNumber}}},
        {"PR-78", {{11, MatchedBy::SerialNumber}}},
        {"29123456", {{10, MatchedBy::Telephone}}},  // stored "2912 3456"
        {"+371 2912 3456", {{10, MatchedBy::Telephone}}},
        {"26000000", {{11, MatchedBy::Telephone}}},  // the mobile, stored "2600-0000"
        {"67000001", {{11, MatchedBy::Telephone}}},  // a contact person's
        {"bite", {{11, MatchedBy::ClientName}}},
        {"ĀBEĻ", {{10, MatchedBy::ClientName}}},
        // Names in the Latvian order: Č between C and D.
        {"a",
         {{11, MatchedBy::ClientName}, {12, MatchedBy::ClientName}, {10, MatchedBy::ClientName}}},
        {"PR-7", {}},  // a serial number is found whole
        {"nekas", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, MatchedBy>> got;
        for (const CoverageMatch& m : FindCoverageClients(db(), QString::fromUtf8(c.typed)))
            got.emplace_back(m.client, m.by);
        EXPECT_EQ(got, c.clients) << c.typed;
    }
}

TEST_F(CoverageClients, TheCardOfAClientWithTwoItemsAndAnOpenRequest) {
    const CoverageCard card = ReadCoverageCard(db(), 10, kToday);
    EXPECT_EQ(card.client.isn, 10);
    EXPECT_EQ(card.client.name, "SIA Ābeļziedi");
    EXPECT_EQ(card.client.telephone, "2912 3456");
    EXPECT_EQ(card.client.contract, "Apkalpošanas līgums");
    EXPECT_EQ(card.client.contractNumber, "L-5");
    EXPECT_EQ(card.client.contractTo, QDate(2024, 12, 31));
    EXPECT_EQ(card.client.serviceTo, QDate(2024, 6, 30));

    // The cash register under warranty; the printer's warranty over, its
    // contract in force.
    ASSERT_EQ(card.items.size(), 2u);
    const CoverageItem& till = card.items[0];
    EXPECT_EQ(till.goods, "Kases aparāts");
    EXPECT_EQ(till.serial, "KA-001");
    EXPECT_EQ(till.warrantyEnd, QDate(2024, 6, 1));
    EXPECT_TRUE(till.underWarranty);
    EXPECT_FALSE(till.contract);
    EXPECT_FALSE(till.underContract);
    const CoverageItem& printer = card.items[1];
    EXPECT_EQ(printer.serial, "PR-77");
    EXPECT_EQ(printer.warrantyEnd, QDate(2021, 1, 1));
    EXPECT_FALSE(printer.underWarranty);
    EXPECT_TRUE(printer.underContract);
    EXPECT_EQ(printer.contractType, "Apkope reizi mēnesī");
    EXPECT_EQ(printer.contractEnd, QDate(2024, 12, 31));

    // Open: not done, not refused by the client, not rejected.
    std::vector<int> open;
    for (const CoverageRequest& r : card.requests) open.push_back(r.isn);
    EXPECT_EQ(open, (std::vector<int>{106, 100}));
    EXPECT_EQ(card.requests[1].number, "42");
    EXPECT_EQ(card.requests[1].executor, "Jānis");
    EXPECT_EQ(card.requests[1].planned, QDate(2024, 3, 14));

    // The last five visits, newest first (the later of one day first), with
    // their executors; the rejected sheet is no visit.
    std::vector<int> visits;
    QStringList executors;
    for (const CoverageVisit& v : card.visits) {
        visits.push_back(v.isn);
        executors << v.executor;
    }
    EXPECT_EQ(visits, (std::vector<int>{200, 205, 204, 203, 202}));
    EXPECT_EQ(executors, (QStringList{"Jānis", "Jānis", "Anna", "Jānis", "Anna"}));
    EXPECT_EQ(card.visits[0].start, "09:00");
    EXPECT_EQ(card.visits[0].text, "Nomainīta kases lente");

    // The same contract a day after its end.
    const CoverageCard later = ReadCoverageCard(db(), 10, QDate(2025, 1, 1));
    EXPECT_FALSE(later.items[0].underWarranty);
    EXPECT_FALSE(later.items[1].underContract);

    EXPECT_EQ(ReadCoverageCard(db(), 9999, kToday).client.isn, 0);
}

}  // namespace
}  // namespace dx::search::test
