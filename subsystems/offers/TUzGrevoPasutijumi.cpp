/*
 * A dialog that lists the catalogue goods of one sales request with the stock of its department
 * and saves them as a warehouse order. Prepare stores the department and request, and Reload reads
 * the lines into m_lines. Those lines fill the table and also feed the stock check in
 * SaglabatClick. Saving checks the user's right, the stock of the shown lines and any existing
 * order. It then calls WriteRequestOrder and acts on the outcome, re-reading the list when the
 * outcome shows the shown data was stale.
 */
#include "offers/TUzGrevoPasutijumi.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/DbError.h"
#include "kit/RegisterPage.h"
#include "report/Definition.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::offers {

namespace {

// Every cell is read-only but selectable; numeric cells are right-aligned.
QTableWidgetItem* Cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Uses the report formatting, so prices look as they do on the printouts.
QString Number(const QVariant& v, int decimals) {
    return report::FormatValue(v, {report::FormatKind::Number, decimals});
}

// Quantities and stock as typed: whole numbers without decimals.
QString Quantity(double v) { return QString::number(v, 'g', 12); }

}  // namespace

TUzGrevoPasutijumi::TUzGrevoPasutijumi(core::TData& app, QWidget* parent)
    : QDialog(parent), m_app(app) {
    setObjectName("TUzGrevoPasutijumi");
    setWindowTitle("Preču saraksts eksportam uz Grevo pasūtījumiem");
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName("grdPreces");
    m_grid->setHorizontalHeaderLabels({"Prece", "Skaits", "Cena", "Atlikums"});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_save = new QPushButton("Saglabāt pasūtījumu", this);
    m_save->setObjectName("btSaglabat");
    connect(m_save, &QPushButton::clicked, this, [this] { SaglabatClick(); });
    auto* close = new QPushButton("Aizvērt", this);
    close->setObjectName("btAizvert");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(640, 400);
}

// Prepare runs before each showing, so the list is read fresh every time the window opens.
void TUzGrevoPasutijumi::Execute(int department, int request) {
    Prepare(department, request);
    widgets::Dialogs::exec(*this);
}

void TUzGrevoPasutijumi::Prepare(int department, int request) {
    m_department = department;
    m_request = request;
    Reload();
}

void TUzGrevoPasutijumi::Reload() {
    // Clearing first means a failed read leaves an empty table and a disabled save button, not the
    // previous request's lines.
    m_lines.clear();
    db::Database& db = m_app.Database();
    widgets::TryDataAction(
        this, [&] { m_lines = ReadOrderLines(db, db.readTransaction(), m_department, m_request); });
    m_grid->setRowCount(int(m_lines.size()));
    for (int r = 0; r < int(m_lines.size()); ++r) {
        const OrderLine& l = m_lines[r];
        m_grid->setItem(r, 0, Cell(l.goodsName, false));
        m_grid->setItem(r, 1, Cell(Quantity(l.quantity), true));
        m_grid->setItem(r, 2, Cell(Number(l.price, 2), true));
        m_grid->setItem(r, 3, Cell(Quantity(l.stock), true));
    }
    // An empty list means there is nothing to order, so saving is not offered.
    m_save->setEnabled(!m_lines.empty());
}

bool TUzGrevoPasutijumi::SaglabatClick() {
    // Without the RtRealizJauns right nothing is checked or written.
    if (!kit::RequireRight(m_app.session().RtRealizJauns(), this)) return false;
    db::Database& db = m_app.Database();
    // Goods short of stock on the list shown refuse the order before asking
    // whether to make a second one (the write checks the stock again).
    if (const QStringList shortGoods = GoodsShortOfStock(m_lines); !shortGoods.isEmpty()) {
        ShowShortOfStock(shortGoods);
        return false;
    }
    bool exists = false;
    // A failed existence check has already been reported by TryDataAction, so the method simply
    // stops.
    if (!widgets::TryDataAction(this, [&] { exists = OrderExists(db, m_request); })) return false;
    if (exists && !widgets::Dialogs::askYesNo(this, "Pasūtījums ir jau izveidots! Izveidot atkal?"))
        return false;
    OrderResult result;
    bool failed = false;
    // The inner catch turns an ordinary database error into the message "Nevaru izveidot
    // pasūtījumu!" with the error text and sets `failed`. A lost connection is rethrown so
    // TryDataAction handles it as it handles every other one. Either way the method returns false.
    const bool ran = widgets::TryDataAction(this, [&] {
        try {
            result = WriteRequestOrder(db, m_department, m_request);
        } catch (const db::ConnectionLost&) {
            throw;  // told as every lost connection is
        } catch (const db::DbError& e) {
            failed = true;
            widgets::Dialogs::error(this,
                                    "Nevaru izveidot pasūtījumu!\nSistēmas kļūda: " + e.message());
        }
    });
    if (!ran || failed) return false;
    // ShortOfStock means the stock fell after the list was read, and NothingToOrder that no line
    // is left to order; both reload so the grid shows current figures. NoRequest does not reload.
    switch (result.outcome) {
        case OrderResult::Outcome::ShortOfStock:
            ShowShortOfStock(result.shortGoods);
            Reload();
            return false;
        case OrderResult::Outcome::NothingToOrder:
            widgets::Dialogs::information(
                this, "Pieteikumā nav kataloga preču, kam šajā nodaļā ir atlikums: nav ko pasūtīt.");
            Reload();
            return false;
        case OrderResult::Outcome::NoRequest:
            widgets::Dialogs::error(this, "Pieteikums nav atrasts.");
            return false;
        case OrderResult::Outcome::Written: break;
    }
    // Only the Written outcome reaches this point; the summary is shown and the dialog closes as
    // accepted.
    widgets::Dialogs::information(this, OrderDoneText(result));
    accept();
    return true;
}

// The short goods are listed one per line below the message.
void TUzGrevoPasutijumi::ShowShortOfStock(const QStringList& goods) {
    widgets::Dialogs::error(this,
                            "Pasūtīto preču skaits ir lielāks nekā esošais atlikums! "
                            "Pasūtījums nevar izveidot\n\n" +
                                goods.join('\n'));
}

}  // namespace dx::offers
