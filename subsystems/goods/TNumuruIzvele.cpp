/*
 * Lists the serial items of one goods item from O_SN in a grid for the user to pick one. Execute
 * resets the result fields, reopens the dataset with the goods key as its parameter and runs
 * modally. Take copies the current row's ISN and ISPIRCEJS into the values SerialItem and Buyer
 * return, then accepts; after any other close they stay at -1 and 0.
 */
#include "goods/TNumuruIzvele.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "goods/logic/Catalogue.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::goods {

TNumuruIzvele::TNumuruIzvele(db::Database& db, QWidget* parent)
    : QDialog(parent), m_items(db, "O_SN") {
    setObjectName("TNumuruIzvele");
    setWindowTitle("Seriāla numura izvele");
    m_items.setSelectSql(SerialItemsSql());
    m_items.setKeyFields({"ISN"});
    dbgNumuri = new widgets::DbGrid(this);
    dbgNumuri->setObjectName("dbgNumuri");
    dbgNumuri->setColumns({"IEN_SN"});
    dbgNumuri->setColumnTitle("IEN_SN", "Seriālais numurs");
    dbgNumuri->setDataset(&m_items);
    // The grid's keys pass through eventFilter, so Return or Enter take the current row.
    dbgNumuri->installEventFilter(this);
    connect(dbgNumuri, &QAbstractItemView::doubleClicked, this, [this] { Take(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgNumuri);
    resize(320, 360);
}

bool TNumuruIzvele::Execute(int goods) {
    // Reset first, so a failed open or a close without a choice leaves -1 and 0.
    m_serialItem = -1;
    m_buyer = 0;
    if (!widgets::TryDataAction(this, [&] {
            m_items.close();
            m_items.setParam("ISPRECE", goods);
            m_items.open();
        }))
        return false;
    setResult(QDialog::Rejected);
    return widgets::Dialogs::exec(*this) == QDialog::Accepted;
}

bool TNumuruIzvele::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgNumuri && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Take();
            // Returning true consumes the key, so the grid does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TNumuruIzvele::Take() {
    // With no open dataset or no current row there is nothing to take, and the dialog stays open.
    if (!m_items.isOpen() || m_items.currentRow() < 0) return;
    m_serialItem = m_items.value("ISN").toInt();
    m_buyer = m_items.value("ISPIRCEJS").toInt();
    accept();
}

}  // namespace dx::goods
