#pragma once

#include <QDialog>

#include "data/Dataset.h"

namespace dx::db {
class Database;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::goods {

/// "Seriāla numura izvele": the numbered serial items of one goods item;
/// a double click or Enter takes the row's item and buyer.
class TNumuruIzvele : public QDialog {
    Q_OBJECT
public:
    explicit TNumuruIzvele(db::Database& db, QWidget* parent = nullptr);

    /// Runs modally on the serial items of `goods`; true when one was taken.
    bool Execute(int goods);
    int SerialItem() const { return m_serialItem; }
    int Buyer() const { return m_buyer; }
    data::Dataset& Items() { return m_items; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Take();

    data::Dataset m_items;
    int m_serialItem = -1;
    int m_buyer = 0;
    widgets::DbGrid* dbgNumuri;
};

}  // namespace dx::goods
