#include "goods/logic/GoodsCriteria.h"

#include "settings/SettingsStore.h"
#include "util/Clock.h"

namespace dx::goods {
namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

void WriteFlag(bool on, const QString& name) {
    settings::WriteSettingInt(on ? 1 : 0, name, kGoodsCriteriaSection);
}
bool ReadFlag(const QString& name) {
    return settings::ReadSettingInt(name, kGoodsCriteriaSection) == 1;
}
void WriteDate(const QDate& d, const QString& name) {
    settings::WriteSettingString(d.toString(kDateFormat), name, kGoodsCriteriaSection);
}
QDate ReadDate(const QString& name) {
    const QDate d =
        QDate::fromString(settings::ReadSettingString(name, kGoodsCriteriaSection), kDateFormat);
    return d.isValid() ? d : util::Clock::today();
}
// Keys of the database are kept for it.
void WriteKey(int key, const QString& name) {
    settings::WriteSettingInt(key, name, settings::DatabaseSection(kGoodsCriteriaSection));
}
int ReadKey(const QString& name) {
    const int k = settings::ReadSettingInt(name, settings::DatabaseSection(kGoodsCriteriaSection));
    return k > 0 ? k : 0;
}
void WriteText(const QString& t, const QString& name) {
    settings::WriteSettingString(t, name, kGoodsCriteriaSection);
}
QString ReadText(const QString& name) {
    return settings::ReadSettingString(name, kGoodsCriteriaSection);
}

}  // namespace

GoodsSelection SelectionOf(const GoodsCriteria& c) {
    GoodsSelection s;
    if (c.dateChecked) {
        s.dateFrom = c.dateFrom;
        s.dateTo = c.dateTo;
    }
    if (c.goodsChecked) s.goods = c.goods;
    if (c.serialChecked) s.serial = c.serial.trimmed();
    if (c.supplierChecked) s.supplier = c.supplier;
    if (c.buyerChecked) s.buyer = c.buyer;
    if (c.groupChecked) s.group = c.group;
    if (c.warrantyStartChecked) s.warrantyStart = c.warrantyStart;
    if (c.warrantyTermChecked) {
        bool ok = false;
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

void StoreGoodsCriteria(const GoodsCriteria& c) {
    WriteDate(c.dateFrom, "dat_no");
    WriteDate(c.dateTo, "dat_lidz");
    WriteFlag(c.dateChecked, "dat_checked");
    WriteKey(c.goods, "isprece");
    WriteFlag(c.goodsChecked, "prece_checked");
    WriteText(c.serial, "sn");
    WriteFlag(c.serialChecked, "sn_checked");
    WriteKey(c.supplier, "ispiegadatajs");
    WriteFlag(c.supplierChecked, "piegadatajs_checked");
    WriteKey(c.buyer, "ispircejs");
    WriteFlag(c.buyerChecked, "pircejs_checked");
    WriteKey(c.group, "precu_grupa");
    WriteFlag(c.groupChecked, "precu_grupa_checked");
    WriteDate(c.warrantyStart, "dat_gar_sak");
    WriteFlag(c.warrantyStartChecked, "dat_gar_sak_checked");
    WriteText(c.warrantyTerm, "gar_term");
    WriteFlag(c.warrantyTermChecked, "gar_term_checked");
    WriteText(c.contractType, "lig_tips");
    WriteFlag(c.contractTypeChecked, "lig_tips_checked");
    WriteDate(c.contractTerm, "lig_term");
    WriteFlag(c.contractTermChecked, "lig_term_checked");
    WriteText(c.contractNumber, "lig_nr");
    WriteFlag(c.contractNumberChecked, "lig_nr_checked");
}

GoodsCriteria RestoreGoodsCriteria() {
    GoodsCriteria c;
    c.dateFrom = ReadDate("dat_no");
    c.dateTo = ReadDate("dat_lidz");
    c.dateChecked = ReadFlag("dat_checked");
    c.goods = ReadKey("isprece");
    c.goodsChecked = ReadFlag("prece_checked");
    c.serial = ReadText("sn");
    c.serialChecked = ReadFlag("sn_checked");
    c.supplier = ReadKey("ispiegadatajs");
    c.supplierChecked = ReadFlag("piegadatajs_checked");
    c.buyer = ReadKey("ispircejs");
    c.buyerChecked = ReadFlag("pircejs_checked");
    c.group = ReadKey("precu_grupa");
    c.groupChecked = ReadFlag("precu_grupa_checked");
    c.warrantyStart = ReadDate("dat_gar_sak");
    c.warrantyStartChecked = ReadFlag("dat_gar_sak_checked");
    c.warrantyTerm = ReadText("gar_term");
    c.warrantyTermChecked = ReadFlag("gar_term_checked");
    c.contractType = ReadText("lig_tips");
    c.contractTypeChecked = ReadFlag("lig_tips_checked");
    c.contractTerm = ReadDate("lig_term");
    c.contractTermChecked = ReadFlag("lig_term_checked");
    c.contractNumber = ReadText("lig_nr");
    c.contractNumberChecked = ReadFlag("lig_nr_checked");
    return c;
}

}  // namespace dx::goods
