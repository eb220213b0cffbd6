/*
 * Lets the user choose which goods lines go onto a document. The grid shows PRECE, CENA and SKAITS
 * from a dataset the caller owns. Both showing the dialog and Execute fetch every row and select
 * them all, so each run starts with every line chosen. ChosenRows turns the selection into sorted
 * row numbers.
 */
#include "goods/TIzvelePrecePavadzimeiForm.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "data/Dataset.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"

namespace dx::goods {

widgets::DbGrid* MakeLinesChoiceGrid(QWidget* parent, data::Dataset& lines) {
    auto* grid = new widgets::DbGrid(parent);
    grid->setObjectName("dbgPreces");
    grid->setColumns({"PRECE", "CENA", "SKAITS"});
    grid->setColumnTitle("PRECE", "Nosaukums");
    grid->setColumnTitle("CENA", "Cena");
    grid->setColumnTitle("SKAITS", "Skaits");
    grid->setDataset(&lines);
    // In multi-selection mode a click toggles a row without any modifier key.
    grid->setSelectionMode(QAbstractItemView::MultiSelection);
    return grid;
}

// Only fully selected rows count. The sort gives row order whatever the order of the clicks.
std::vector<int> ChosenRows(const widgets::DbGrid& grid) {
    std::vector<int> rows;
    for (const QModelIndex& index : grid.selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

TIzvelePrecePavadzimeiForm::TIzvelePrecePavadzimeiForm(data::Dataset& lines, QWidget* parent)
    : QDialog(parent) {
    setObjectName("TIzvelePrecePavadzimeiForm");
    setWindowTitle("Preces pavadzīmes izvele");
    dbgPreces = MakeLinesChoiceGrid(this, lines);
    btnVeidot = new QPushButton("Veidot", this);
    btnVeidot->setObjectName("btnVeidot");
    btnAtlikt = new QPushButton("Atlikt", this);
    btnAtlikt->setObjectName("btnAtlikt");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnVeidot);
    buttons->addWidget(btnAtlikt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgPreces, 1);
    layout->addLayout(buttons);
    resize(520, 320);
    connect(btnVeidot, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAtlikt, &QPushButton::clicked, this, &QDialog::reject);
}

void TIzvelePrecePavadzimeiForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Fetching first lets selectAll reach rows the dataset had not loaded yet.
    dbgPreces->dataset()->fetchAll();
    dbgPreces->selectAll();
}

std::vector<int> TIzvelePrecePavadzimeiForm::Execute() {
    // Chosen afresh each time (also when the dialog is run without showing).
    dbgPreces->dataset()->fetchAll();
    dbgPreces->selectAll();
    setResult(QDialog::Rejected);
    // A cancel returns no rows, and the selection is not read.
    if (widgets::Dialogs::exec(*this) != QDialog::Accepted) return {};
    return ChosenRows(*dbgPreces);
}

}  // namespace dx::goods
