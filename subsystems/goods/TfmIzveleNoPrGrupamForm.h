#pragma once

#include <QDialog>

#include "data/Dataset.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dx::db {
class Database;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::goods {

/// "Preču izvēle" by goods group: the group tree and the goods of the
/// chosen group, without stock or serial numbers. "&Izvēlēties" (a double
/// click, Enter in the list) takes the goods item.
class TfmIzveleNoPrGrupamForm : public QDialog {
    Q_OBJECT
public:
    explicit TfmIzveleNoPrGrupamForm(db::Database& db, QWidget* parent = nullptr);

    /// Runs modally; the goods key chosen, 0 for none.
    int Execute();
    data::Dataset& Goods() { return m_goods; }

private:
    /// The first goods of the group whose name or article begins with
    /// `typed` (without case) becomes current.
    void Find(const QString& typed);
    void Take();
    void OpenGoods(QTreeWidgetItem* item);

    db::Database& m_db;
    data::Dataset m_goods;
    int m_result = 0;
    QTreeWidget* tvGrupas;
    widgets::DbGrid* dbgPreces;
    QLineEdit* edMeklesana;
    QPushButton* btnIzveleties;
    QPushButton* btnAizvert;
};

}  // namespace dx::goods
