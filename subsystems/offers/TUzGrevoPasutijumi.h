#pragma once

#include <QDialog>
#include <vector>

#include "offers/logic/WarehouseOrder.h"

class QTableWidget;
class QPushButton;

namespace dx::core {
class TData;
}

namespace dx::offers {

/// "Preču saraksts eksportam uz Grevo pasūtījumiem": the catalogue goods of
/// one sales request with the stock of its department; "Saglabāt
/// pasūtījumu" writes the warehouse program's customer order (header and
/// lines in one commit) when the stock covers every goods, and asks first
/// when an order of the request exists already.
class TUzGrevoPasutijumi : public QDialog {
    Q_OBJECT
public:
    explicit TUzGrevoPasutijumi(core::TData& app, QWidget* parent = nullptr);

    /// Shows the list of `request` (its department `department`) modally.
    void Execute(int department, int request);
    /// Sets the request and reads its list (Execute does this first).
    void Prepare(int department, int request);
    /// The list read again.
    void Reload();
    /// "Saglabāt pasūtījumu"; true when the order was written.
    bool SaglabatClick();

    const std::vector<OrderLine>& Lines() const { return m_lines; }

private:
    void ShowShortOfStock(const QStringList& goods);

    core::TData& m_app;
    int m_department = 0;
    int m_request = 0;
    std::vector<OrderLine> m_lines;
    QTableWidget* m_grid;
    QPushButton* m_save;
};

}  // namespace dx::offers
