/*
 * Shows the goods groups as a tree and the goods of the current group in a grid, and returns the
 * key of the goods item the user chooses. The tree's current item sets the goods dataset's group
 * parameter, and the search field moves the dataset's current row. Choosing copies that row's
 * ISPRECE into m_result and accepts. Execute fills the tree and opens the first list, so it is the
 * way to run the dialog.
 */
#include "goods/TfmIzveleNoPrGrupamForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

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
    // ISPRECE is GroupGoodsSql's alias of P.ISN, the column Take reads.
    m_goods.setKeyFields({"ISPRECE"});
    m_goods.setParam("ISPRGRUPA", 0);
    // Typing finds the first goods of the group whose name or article
    // begins with the text.
    edMeklesana = new QLineEdit(this);
    edMeklesana->setObjectName("edMeklesana");
    edMeklesana->setToolTip("Nosaukuma vai artikula sākums");
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Meklēšana:", this));
    search->addWidget(edMeklesana, 1);
    const GroupBrowser browser = BuildGroupBrowser(this, search);
    tvGrupas = browser.groups;
    dbgPreces = browser.goods;
    btnIzveleties = browser.choose;
    btnAizvert = browser.close;
    dbgPreces->setColumns({"ARTIKULS", "GNOS"});
    dbgPreces->setColumnTitle("ARTIKULS", "Artikuls");
    dbgPreces->setColumnTitle("GNOS", "Nosaukums");
    dbgPreces->setDataset(&m_goods);
    resize(720, 480);
    connect(tvGrupas, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OpenGoods(item); });
    connect(btnIzveleties, &QPushButton::clicked, this, &TfmIzveleNoPrGrupamForm::Take);
    connect(edMeklesana, &QLineEdit::textEdited, this, &TfmIzveleNoPrGrupamForm::Find);
    connect(edMeklesana, &QLineEdit::returnPressed, this, &TfmIzveleNoPrGrupamForm::Take);
    connect(btnAizvert, &QPushButton::clicked, this, &QDialog::reject);
}

int TfmIzveleNoPrGrupamForm::Execute() {
    m_result = 0;
    if (!widgets::TryDataAction(this, [&] {
            // Blocking signals keeps filling the tree from reopening the goods once per item; they
            // are opened once below.
            const QSignalBlocker quiet(tvGrupas);
            FillGroupTree(tvGrupas, ReadGroups(m_db));
            OpenGoods(nullptr);
        }))
        return 0;
    // Only Take's accept turns this into Accepted, so closing any other way returns 0.
    setResult(QDialog::Rejected);
    return widgets::Dialogs::exec(*this) == QDialog::Accepted ? m_result : 0;
}

void TfmIzveleNoPrGrupamForm::OpenGoods(QTreeWidgetItem* item) {
    widgets::TryDataAction(this, [&] {
        m_goods.close();
        m_goods.setParam("ISPRGRUPA", GroupOf(item));
        m_goods.open();
    });
}

void TfmIzveleNoPrGrupamForm::Find(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || !m_goods.isOpen()) return;
    widgets::TryDataAction(this, [&] {
        m_goods.fetchAll();  // one group's goods
        // The name is tested before the article in each row and the first hit wins: " ab" matches
        // a name "Abc"; with no hit the current row stays where it was.
        for (int row = 0; row < m_goods.rowCount(); ++row) {
            for (const char* field : {"GNOS", "ARTIKULS"}) {
                if (m_goods.value(row, m_goods.fieldIndex(field))
                        .toString()
                        .startsWith(text, Qt::CaseInsensitive)) {
                    m_goods.setCurrentRow(row);
                    return;
                }
            }
        }
    });
}

void TfmIzveleNoPrGrupamForm::Take() {
    // With no current row, Enter does nothing and the dialog stays open.
    if (!m_goods.isOpen() || m_goods.currentRow() < 0) return;
    m_result = m_goods.value("ISPRECE").toInt();
    accept();
}

}  // namespace dx::goods
