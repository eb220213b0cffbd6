/*
 * Keeps the user's criteria for the serial register's goods selection in the settings and turns
 * them into the values a query uses. One function-local ChoiceTable, built once on first use, maps
 * each criterion and its tick to a settings key. StoreGoodsCriteria and RestoreGoodsCriteria both
 * go through that table, so they write and read the same keys. SelectionOf drops every unticked
 * criterion and tidies the typed texts.
 */
#include "goods/logic/GoodsCriteria.h"

#include "settings/ChoiceTable.h"
#include "util/Clock.h"

namespace dx::goods {
namespace {

// The goods, supplier, buyer and group are keys of the database: each with
// its tick kept for it. The rest are the user's.
const settings::ChoiceTable<GoodsCriteria>& GoodsCriteriaChoices() {
    using C = GoodsCriteria;
    // The key texts are what Store writes and Restored reads, so renaming one leaves the values
    // stored before unread.
    static const auto table = settings::ChoiceTable<C>(kGoodsCriteriaSection)
                                  .Date("dat_no", &C::dateFrom)
                                  .Date("dat_lidz", &C::dateTo)
                                  .Flag("dat_checked", &C::dateChecked)
                                  .Key("isprece", &C::goods, 0)
                                  .KeyFlag("prece_checked", &C::goodsChecked, &C::goods)
                                  .Text("sn", &C::serial)
                                  .Flag("sn_checked", &C::serialChecked)
                                  .Key("ispiegadatajs", &C::supplier, 0)
                                  .KeyFlag("piegadatajs_checked", &C::supplierChecked, &C::supplier)
                                  .Key("ispircejs", &C::buyer, 0)
                                  .KeyFlag("pircejs_checked", &C::buyerChecked, &C::buyer)
                                  .Key("precu_grupa", &C::group, 0)
                                  .KeyFlag("precu_grupa_checked", &C::groupChecked, &C::group)
                                  .Date("dat_gar_sak", &C::warrantyStart)
                                  .Flag("dat_gar_sak_checked", &C::warrantyStartChecked)
                                  .Text("gar_term", &C::warrantyTerm)
                                  .Flag("gar_term_checked", &C::warrantyTermChecked)
                                  .Text("lig_tips", &C::contractType)
                                  .Flag("lig_tips_checked", &C::contractTypeChecked)
                                  .Date("lig_term", &C::contractTerm)
                                  .Flag("lig_term_checked", &C::contractTermChecked)
                                  .Text("lig_nr", &C::contractNumber)
                                  .Flag("lig_nr_checked", &C::contractNumberChecked);
    return table;
}

}  // namespace

GoodsSelection SelectionOf(const GoodsCriteria& c) {
    GoodsSelection s;
    // The two dates go together under one tick; an unticked range leaves both invalid.
    if (c.dateChecked) {
        s.dateFrom = c.dateFrom;
        s.dateTo = c.dateTo;
    }
    if (c.goodsChecked) s.goods = c.goods;
    // Serial and contract number are trimmed, so blanks typed around them never reach the query;
    // contract type is passed as chosen.
    if (c.serialChecked) s.serial = c.serial.trimmed();
    if (c.supplierChecked) s.supplier = c.supplier;
    if (c.buyerChecked) s.buyer = c.buyer;
    if (c.groupChecked) s.group = c.group;
    if (c.warrantyStartChecked) s.warrantyStart = c.warrantyStart;
    if (c.warrantyTermChecked) {
        bool ok = false;
        // A term that is not a whole number becomes 0, the same as no term: " 12 " gives 12,
        // "12.5" or "" gives 0.
        const int months = c.warrantyTerm.trimmed().toInt(&ok);
        s.warrantyTerm = ok ? months : 0;
    }
    if (c.contractTypeChecked) s.contractType = c.contractType;
    if (c.contractTermChecked) s.contractTerm = c.contractTerm;
    if (c.contractNumberChecked) s.contractNumber = c.contractNumber.trimmed();
    return s;
}

QStringList ContractTypes() {
    return {QStringLiteral("fiksētais reizi mēnesī"),
            QStringLiteral("fiksētais reizi 2 mēnešos"),
            QStringLiteral("fiksētais reizi 3 mēnešos"),
            QStringLiteral("skaitītājs tikai rez. daļas"),
            QStringLiteral("skaitītājs rez.daļas un toners"),
            QStringLiteral("skaitītājs rez.daļas, toners un papīrs"),
            QStringLiteral("nomas fiksētais"),
            QStringLiteral("nomas skaitītājs"),
            QStringLiteral("nomas fiksētais un skaitītājs"),
            QStringLiteral("cits"),
            QString()};
}

void StoreGoodsCriteria(const GoodsCriteria& c) { GoodsCriteriaChoices().Store(c); }

GoodsCriteria RestoreGoodsCriteria() {
    GoodsCriteria c;
    const QDate today = util::Clock::today();
    // Only the dates need seeding; the other members already default to 0, false or empty.
    c.dateFrom = c.dateTo = c.warrantyStart = c.contractTerm = today;
    return GoodsCriteriaChoices().Restored(c);
}

}  // namespace dx::goods
