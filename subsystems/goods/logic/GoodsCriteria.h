#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace dx::goods {

/// The choices of "Preču atlase" (the serial register's list), each with
/// its tick: a criterion gives a value only while ticked, but its value and
/// tick are both kept (settings section "DetalasFilter").
struct GoodsCriteria {
    bool dateChecked = false;
    QDate dateFrom, dateTo;
    bool goodsChecked = false;
    int goods = 0;
    bool serialChecked = false;
    QString serial;
    bool supplierChecked = false;
    int supplier = 0;
    bool buyerChecked = false;
    int buyer = 0;
    bool groupChecked = false;
    int group = 0;
    bool warrantyStartChecked = false;
    QDate warrantyStart;
    bool warrantyTermChecked = false;
    QString warrantyTerm;  ///< months as typed
    bool contractTypeChecked = false;
    QString contractType;
    bool contractTermChecked = false;
    QDate contractTerm;
    bool contractNumberChecked = false;
    QString contractNumber;
};

/// What the register's query takes from the criteria: 0, empty or an
/// invalid date for a criterion not ticked.
struct GoodsSelection {
    QDate dateFrom, dateTo;
    int goods = 0;
    QString serial;
    int supplier = 0;
    int buyer = 0;
    int group = 0;
    QDate warrantyStart;
    int warrantyTerm = 0;  ///< whole months; 0 when not a whole number
    QString contractType;
    QDate contractTerm;
    QString contractNumber;
};

GoodsSelection SelectionOf(const GoodsCriteria& criteria);

/// The contract types offered, the empty entry last.
QStringList ContractTypes();

inline const QString kGoodsCriteriaSection = QStringLiteral("DetalasFilter");
/// Writes every value and tick to the settings section "DetalasFilter".
void StoreGoodsCriteria(const GoodsCriteria& criteria);
/// Reads them back; a missing value keeps the default (dates: today).
GoodsCriteria RestoreGoodsCriteria();

}  // namespace dx::goods
