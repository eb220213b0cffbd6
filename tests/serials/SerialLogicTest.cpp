// The register's window-free rules on the fixture: the list built from the
// selection (bound values, contract criteria, stable order), the warranty
// end, the save checks, the buyer's addresses and the contract number steps.
#include <gtest/gtest.h>

#include "SerialsFixture.h"
#include "goods/logic/GoodsCriteria.h"
#include "serials/logic/SerialRecord.h"

using namespace dx;
using namespace dx::serials;

namespace {

// Checks the register's rules that need no window, on the fixture's rows with nothing added.
class SerialLogic : public dx::serials::test::SerialsFixture {
protected:
    void SetUp() override { Fill(); }
    // Runs the SQL built from a selection and returns the ISN of each row in the order the
    // database gives.
    QList<int> listed(const goods::GoodsSelection& s, const QString& sort = {}) {
        const data::SqlFragment f = SerialListSql(s, sort);
        db::Statement st(db(), f.text);
        // Each named parameter is bound to the statement, so typed text reaches the database only
        // as a value.
        for (auto it = f.params.cbegin(); it != f.params.cend(); ++it) st.set(it.key(), it.value());
        st.execute();
        QList<int> keys;
        while (st.next()) keys << st.value("ISN").toInt();
        return keys;
    }
};

// One list case: a label for failure output, the change made to a default selection, the sort
// field (empty for the default order) and the ISNs expected in order.
struct ListCase {
    const char* name;
    std::function<void(goods::GoodsSelection&)> set;
    QString sortField;
    QList<int> keys;
};

TEST_F(SerialLogic, SelectionListsTheMatchingItemsInAStableOrder) {
    const ListCase cases[] = {
        {"nothing chosen: by serial number, unknown goods left out", [](auto&) {}, {},
         {102, 100, 101}},
        {"contract type limits to contract items", [](auto& s) { s.contractType = "nomas fiksētais"; },
         {}, {101}},
        {"contract term alone limits to contract items",
         [](auto& s) { s.contractTerm = QDate(2024, 12, 31); }, {}, {101}},
        {"contract number alone does not", [](auto& s) { s.contractNumber = "L-7"; }, {},
         {102, 101}},
        {"serial number", [](auto& s) { s.serial = "P10-1"; }, {}, {101}},
        {"a quote in typed text is only a value", [](auto& s) { s.serial = "O'Brien"; }, {}, {}},
        {"arrival range takes the whole last day",
         [](auto& s) {
             // The range ends on 10 March, and items that arrived during that day still count.
             s.dateFrom = QDate(2024, 3, 1);
             s.dateTo = QDate(2024, 3, 10);
         },
         {}, {102, 101}},
        {"goods", [](auto& s) { s.goods = 20; }, {}, {100}},
        {"goods group", [](auto& s) { s.group = 2; }, {}, {102, 101}},
        {"supplier", [](auto& s) { s.supplier = 11; }, {}, {100}},
        {"buyer", [](auto& s) { s.buyer = 11; }, {}, {102}},
        {"warranty start", [](auto& s) { s.warrantyStart = QDate(2024, 1, 31); }, {}, {102}},
        {"warranty term", [](auto& s) { s.warrantyTerm = 24; }, {}, {100}},
        {"sorted by goods name", [](auto&) {}, "PRECE", {100, 101, 102}},
        {"sorted by warranty start", [](auto&) {}, "GAR_SAK", {102, 100, 101}},
        {"the warranty end column keeps the stable order", [](auto&) {}, "DarantLidzDat",
         {102, 100, 101}},
    };
    // Each case starts from a fresh default selection, so no criterion carries over from the case
    // before.
    for (const ListCase& c : cases) {
        goods::GoodsSelection s;
        c.set(s);
        // SortColumnFor turns the field name into the sort the SQL uses; the warranty end case
        // must still give the order by serial number.
        EXPECT_EQ(listed(s, SortColumnFor(c.sortField)), c.keys) << c.name;
    }
}

TEST(SerialWarranty, EndIsTheStartMovedByTheTerm) {
    const struct {
        // QVariant fields let a case give a null start or a null term.
        QVariant start, months, end;
    } cases[] = {
        {QDateTime(QDate(2024, 2, 1), QTime()), 24, QDate(2026, 2, 1)},
        // February has no 31st: the program's month arithmetic gives its 1st.
        {QDateTime(QDate(2024, 1, 31), QTime()), 1, QDate(2024, 2, 1)},
        {QDateTime(QDate(2024, 3, 5), QTime()), 0, QDate(2024, 3, 5)},
        {QDateTime(QDate(2024, 3, 5), QTime()), QVariant(), QDate(2024, 3, 5)},
        {QVariant(), 12, QVariant()},
    };
    // A null term counts as 0 months, and a null start gives a null end.
    for (const auto& c : cases)
        EXPECT_EQ(WarrantyEnd(c.start, c.months), c.end) << c.start.toString().toStdString();
}

// Each case gives the item's ISN (none for a new item), its goods, the serial number typed and the
// message expected, empty when the save is allowed.
TEST_F(SerialLogic, SaveRefusesAnotherItemsSerialNumberOfAnyGoodsAndUnknownGoods) {
    const struct {
        const char* name;
        std::optional<int> isn;
        int goods;
        QString serial;
        QString message;
    } cases[] = {
        {"new item, serial of other goods", std::nullopt, 22, "K200-3", "Dubultojas S/N!"},
        {"new item, new serial", std::nullopt, 22, "K200-4", {}},
        {"new item without serial", std::nullopt, 22, "", {}},
        {"edited item keeps its own serial", 100, 20, "K200-3", {}},
        {"edited item takes another's serial", 101, 21, "K200-3", "Dubultojas S/N!"},
        {"goods not in the catalogue", std::nullopt, 99, "NEW", "Prece nav norādīta!"},
    };
    for (const auto& c : cases) {
        const util::CheckResult r = CheckSerialSave(db(), c.isn, c.goods, c.serial);
        EXPECT_EQ(r.message, c.message) << c.name;
        // A refusal puts the focus on the goods field for unknown goods and on the serial field
        // for a duplicate.
        if (!c.message.isEmpty())
            EXPECT_EQ(r.focus, c.goods == 99 ? kGoodsField : kSerialField) << c.name;
    }
}

TEST_F(SerialLogic, BuyerAddressesAreItsOwnAndItsUnits) {
    // Buyer 10's list holds its own address and that of its unit, in this order.
    EXPECT_EQ(BuyerAddresses(db(), 10), (QStringList{"Jelgava, Ceļu 5", "Rīga, Brīvības 1"}));
    EXPECT_TRUE(BuyerAddresses(db(), 11).isEmpty());
    // A buyer with no addresses and the key 0 both give an empty list.
    EXPECT_TRUE(BuyerAddresses(db(), 0).isEmpty());
}

TEST_F(SerialLogic, ContractNumberStepsFollowTheClientsNumber) {
    // A client with a number gives it, a client without one gives an empty string, and an unknown
    // client gives no value.
    EXPECT_EQ(ClientContractNumber(db(), 10), std::optional<QString>("L-7"));
    EXPECT_EQ(ClientContractNumber(db(), 11), std::optional<QString>(""));
    EXPECT_EQ(ClientContractNumber(db(), 404), std::nullopt);
    // Each case gives the item's supplier, the supplier name shown, the client's stored number
    // (none if the client is gone), the item's number and the step expected.
    const struct {
        int supplier;
        QString shown;
        std::optional<QString> stored;
        QString item;
        ContractCarry step;
    } cases[] = {
        {1, "-", QString("x"), "L-7", ContractCarry::NoClient},
        {10, "  ", QString("L-7"), "L-7", ContractCarry::NoClient},
        {10, "Nav noteikts", QString("L-7"), "L-7", ContractCarry::NoClient},
        {404, "Kāds", std::nullopt, "L-7", ContractCarry::ClientGone},
        {10, "SIA Ābols", QString("L-7 "), " L-7", ContractCarry::Carry},
        {10, "SIA Ābols", QString("L-7"), "L-8", ContractCarry::Ask},
        {11, "Bērziņa skola", QString(), "L-8", ContractCarry::Ask},
    };
    // Supplier 1, a blank name or "Nav noteikts" mean no client; a missing stored number means the
    // client is gone; numbers equal after trimming spaces are carried; a different or empty stored
    // number asks first.
    for (const auto& c : cases)
        EXPECT_EQ(ContractCarryStep(c.supplier, c.shown, c.stored, c.item), c.step)
            << c.supplier << " " << c.item.toStdString();
}

}  // namespace
