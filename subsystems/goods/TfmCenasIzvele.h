#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "goods/logic/Prices.h"
#include "kit/Navigation.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace dx::core {
struct Session;
}
namespace dx::db {
class Database;
}

namespace dx::goods {

/// "Cena un daudzums": the line dialog of every goods line. A line is free
/// text (or a heading, "Virsraksts (izcelts)") or a catalogue goods item
/// ("Preces") with its quantity and a price, chosen from the item's price
/// lists the user may see and the line's client's special prices, or typed.
/// The item's stock in the department is shown.
///
/// Created on first use and kept; Execute() runs it modally.
class TfmCenasIzvele : public QDialog {
    Q_OBJECT
public:
    /// `chooseGoods` opens the catalogue browser (goods mode) on a
    /// department and returns the goods key chosen, 0 for none.
    TfmCenasIzvele(db::Database& db, const core::Session& session,
                   std::function<int(int department)> chooseGoods, QWidget* parent = nullptr);

    /// Shows the dialog on `line` (its mode, department and client; for a
    /// line being edited its text, bold flag and, for goods, key, quantity
    /// and price). The line as saved, or nothing when closed otherwise.
    std::optional<kit::GoodsLine> Execute(const kit::GoodsLine& line);

    /// The line as the dialog holds it.
    const kit::GoodsLine& Line() const { return m_line; }
    const std::vector<PriceEntry>& Prices() const { return m_prices; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnPrecesClick();
    void cbVirsrakstsClick(bool checked);
    void btnSaglabatClick();
    void btnAizvertClick();

private:
    void Clear();
    void EnableAmounts(bool on);
    void ShowStock();
    bool TakeQuantity();

    db::Database& m_db;
    const core::Session& m_session;
    std::function<int(int)> m_chooseGoods;
    kit::GoodsLine m_line;
    std::vector<PriceEntry> m_prices;

    QLineEdit* edTeksts;
    QLineEdit* edSkaits;
    QComboBox* cbCena;
    QLineEdit* edAtlikums;
    QCheckBox* cbVirsraksts;
    QPushButton* btnPreces;
    QPushButton* btnSaglabat;
    QPushButton* btnAizvert;
};

}  // namespace dx::goods
