/*
 * A modal goods picker with the group tree on the left and that group's goods in a grid. A change
 * of current tree item reopens the goods dataset with the group's key as ISPRGRUPA. Execute loads
 * the tree, opens the goods of group 0 and shows the dialog. It returns the chosen ISPRECE, or 0
 * when the dialog is closed, cancelled or fails to load. The button, double-click and Return/Enter
 * on the grid all end in Take.
 */
#include "goods/TfmIzveleNoPrGrupamForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/GroupTreeView.h"
#include "goods/logic/Catalogue.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::goods {

TfmIzveleNoPrGrupamForm::TfmIzveleNoPrGrupamForm(db::Database& db, QWidget* parent)
    : QDialog(parent), m_db(db), m_goods(db, "N_KLPREC") {
    setObjectName("TfmIzveleNoPrGrupamForm");
    setWindowTitle("Preču izvēle");
    m_goods.setSelectSql(GroupGoodsSql());
    m_goods.setKeyFields({"ISPRECE"});
    // A value is bound before the dataset is first opened.
    m_goods.setParam("ISPRGRUPA", 0);
    tvGrupas = new QTreeWidget(this);
    tvGrupas->setObjectName("tvGrupas");
    tvGrupas->setHeaderHidden(true);
    dbgPreces = new widgets::DbGrid(this);
    dbgPreces->setObjectName("dbgPreces");
    dbgPreces->setColumns({"ARTIKULS", "GNOS"});
    dbgPreces->setColumnTitle("ARTIKULS", "Artikuls");
    dbgPreces->setColumnTitle("GNOS", "Nosaukums");
    dbgPreces->setDataset(&m_goods);
    // Shown as it always was; the list is not searched by it.
    edMeklesana = new QLineEdit(this);
    edMeklesana->setObjectName("edMeklesana");
    btnIzveleties = new QPushButton("&Izvēlēties", this);
    btnIzveleties->setObjectName("btnIzveleties");
    btnAizvert = new QPushButton("Aizvērt", this);
    btnAizvert->setObjectName("btnAizvert");
    // With no default button, Enter presses neither button. Enter on the grid is taken by
    // eventFilter instead.
    for (QPushButton* b : {btnIzveleties, btnAizvert}) b->setAutoDefault(false);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Meklēšana:", this));
    search->addWidget(edMeklesana, 1);
    auto* split = new QSplitter(this);
    split->addWidget(tvGrupas);
    split->addWidget(dbgPreces);
    split->setStretchFactor(1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnIzveleties);
    buttons->addWidget(btnAizvert);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(720, 480);
    connect(tvGrupas, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OpenGoods(item); });
    connect(btnIzveleties, &QPushButton::clicked, this, &TfmIzveleNoPrGrupamForm::Take);
    connect(dbgPreces, &QAbstractItemView::doubleClicked, this, &TfmIzveleNoPrGrupamForm::Take);
    connect(btnAizvert, &QPushButton::clicked, this, &QDialog::reject);
    dbgPreces->installEventFilter(this);
}

int TfmIzveleNoPrGrupamForm::Execute() {
    // Reset first so that any way of closing without Take returns 0, not the last run's choice.
    m_result = 0;
    if (!widgets::TryDataAction(this, [&] {
            // Filling the tree changes the current item, which would reopen the goods once per
            // change. With signals blocked, OpenGoods(nullptr) opens them once, for group 0.
            const QSignalBlocker quiet(tvGrupas);
            FillGroupTree(tvGrupas, ReadGroups(m_db));
            OpenGoods(nullptr);
        }))
        return 0;
    setResult(QDialog::Rejected);
    // m_result counts only when the dialog was accepted, which only Take does.
    return widgets::Dialogs::exec(*this) == QDialog::Accepted ? m_result : 0;
}

void TfmIzveleNoPrGrupamForm::OpenGoods(QTreeWidgetItem* item) {
    widgets::TryDataAction(this, [&] {
        // The dataset is closed before the parameter changes, so open() reads the goods of the new
        // group.
        m_goods.close();
        m_goods.setParam("ISPRGRUPA", GroupOf(item));
        m_goods.open();
    });
}

void TfmIzveleNoPrGrupamForm::Take() {
    // With no open dataset or no current row, nothing happens and the dialog stays open.
    if (!m_goods.isOpen() || m_goods.currentRow() < 0) return;
    m_result = m_goods.value("ISPRECE").toInt();
    accept();
}

bool TfmIzveleNoPrGrupamForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgPreces && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Take();
            // Returning true consumes the key, so the grid does not also act on Return.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace dx::goods
