/*
 * Asks for the number of the invoice to write out and for the sheet parts that go on it; the parts
 * are shown in a choice grid over the caller's dataset. Execute fills in the number and reports
 * whether "Veidot" accepted. Only after that does Number hold the checked, trimmed digits, while
 * ChosenParts reads the grid's selected rows.
 */
#include "service/TServisaPzUnPreceForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "goods/TIzvelePrecePavadzimeiForm.h"
#include "goods/logic/WarehouseDocuments.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"

namespace dx::service {

TServisaPzUnPreceForm::TServisaPzUnPreceForm(data::Dataset& parts, QWidget* parent)
    : QDialog(parent) {
    setObjectName("TServisaPzUnPreceForm");
    setWindowTitle("Izrakstīšana");
    edNumurs = new QLineEdit(this);
    edNumurs->setObjectName("edNumurs");
    // With "DX" before it the number fills NR_PAVADZ (15 characters).
    edNumurs->setMaxLength(goods::kInvoiceDigits);
    dbgPreces = goods::MakeLinesChoiceGrid(this, parts);
    btnVeidot = new QPushButton("Veidot", this);
    btnVeidot->setObjectName("btnVeidot");
    btnAizvert = new QPushButton("Aizvērt", this);
    btnAizvert->setObjectName("btnAizvert");
    // Neither button is auto-default, so pressing Enter in the number field presses neither of
    // them.
    for (QPushButton* b : {btnVeidot, btnAizvert}) b->setAutoDefault(false);
    auto* form = new QFormLayout;
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel("DX", this));
    number->addWidget(edNumurs, 1);
    form->addRow("Pavdzīme nr.:", number);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnVeidot);
    buttons->addWidget(btnAizvert);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(dbgPreces, 1);
    layout->addLayout(buttons);
    resize(520, 340);
    connect(btnVeidot, &QPushButton::clicked, this, &TServisaPzUnPreceForm::btnVeidotClick);
    connect(btnAizvert, &QPushButton::clicked, this, &QDialog::reject);
}

bool TServisaPzUnPreceForm::Execute(const QString& number, bool freshChoice) {
    // Cleared so that a run closed without "Veidot" keeps no number from an earlier run.
    m_number.clear();
    edNumurs->setText(number);
    // When freshChoice is false, the earlier selection stays, so a retry with another number keeps
    // the chosen parts.
    if (freshChoice) dbgPreces->clearSelection();
    // The result is preset to Rejected, so only an explicit accept counts as OK.
    setResult(QDialog::Rejected);
    const bool ok = widgets::Dialogs::exec(*this) == QDialog::Accepted;
    // The field is emptied after each run; the number survives only in m_number.
    edNumurs->clear();
    return ok;
}

std::vector<int> TServisaPzUnPreceForm::ChosenParts() const {
    return goods::ChosenRows(*dbgPreces);
}

void TServisaPzUnPreceForm::btnVeidotClick() {
    // The trimmed text is written back so the user sees exactly what is checked. A non-empty
    // problem from CheckInvoiceNumber keeps the dialog open.
    const QString number = edNumurs->text().trimmed();
    edNumurs->setText(number);
    const QString problem = goods::CheckInvoiceNumber(number);
    if (!problem.isEmpty()) {
        widgets::Dialogs::error(this, problem);
        edNumurs->setFocus();
        return;
    }
    m_number = number;
    accept();
}

}  // namespace dx::service
