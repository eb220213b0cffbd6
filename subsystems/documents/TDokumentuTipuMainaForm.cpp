/*
 * Dialog that moves every document from one type to another. Both combo boxes list the types read
 * from the database at each showing and also accept typed text. "Mainīt" trims both texts, checks
 * the pair, runs the change and rereads the lists. It is enabled only with the right the caller
 * passes.
 */
#include "documents/TDokumentuTipuMainaForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/logic/DocumentMaintenance.h"
#include "kit/Checks.h"
#include "kit/RegisterPage.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::documents {

TDokumentuTipuMainaForm::TDokumentuTipuMainaForm(db::Database& db, bool mayChange, QWidget* parent)
    : QDialog(parent), m_db(db), m_mayChange(mayChange) {
    setObjectName("TDokumentuTipuMainaForm");
    setWindowTitle("Dokumentu tipu maiņa");
    cbMainitTipuNo = new QComboBox(this);
    cbMainitTipuNo->setObjectName("cbMainitTipuNo");
    cbMainitTipuUz = new QComboBox(this);
    cbMainitTipuUz->setObjectName("cbMainitTipuUz");
    for (QComboBox* box : {cbMainitTipuNo, cbMainitTipuUz}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(320);
        // A type is at most 100 characters, as its column.
        box->lineEdit()->setMaxLength(100);
    }
    auto* form = new QFormLayout;
    form->addRow("Mainīt tipu no:", cbMainitTipuNo);
    form->addRow("Mainīt tipu uz:", cbMainitTipuUz);
    auto* change = new QPushButton("Mainīt", this);
    change->setObjectName("bbMainit");
    change->setEnabled(m_mayChange);
    auto* close = new QPushButton("Aizvērt", this);
    close->setObjectName("bbAizvert");
    connect(change, &QPushButton::clicked, this, [this] { bbMainitClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(change);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TDokumentuTipuMainaForm::showEvent(QShowEvent* event) {
    FillLists();
    QDialog::showEvent(event);
}

void TDokumentuTipuMainaForm::FillLists() {
    // The typed texts are saved first because clear() on an editable combo box also empties its
    // edit text.
    const QString from = cbMainitTipuNo->currentText(), to = cbMainitTipuUz->currentText();
    QStringList types;
    // If the types cannot be read, both lists keep their old items and texts.
    if (!widgets::TryDataAction(this, [&] { types = DocumentTypes(m_db); })) return;
    for (QComboBox* box : {cbMainitTipuNo, cbMainitTipuUz}) {
        box->clear();
        box->addItems(types);
    }
    // The saved texts are restored even when they are not among the read types, since the boxes
    // take free text.
    cbMainitTipuNo->setEditText(from);
    cbMainitTipuUz->setEditText(to);
}

bool TDokumentuTipuMainaForm::bbMainitClick() {
    // The right is checked again because this public method can be called without going through
    // the disabled button.
    if (!kit::RequireRight(m_mayChange, this)) return false;
    const QString from = cbMainitTipuNo->currentText().trimmed();
    const QString to = cbMainitTipuUz->currentText().trimmed();
    // The trimmed texts are written back, so the boxes show exactly what is checked and changed.
    cbMainitTipuNo->setEditText(from);
    cbMainitTipuUz->setEditText(to);
    const util::CheckResult check = CheckTypeChange(from, to);
    if (!kit::ShowCheck(this, check)) return false;
    if (!widgets::TryDataAction(this, [&] { ChangeDocumentType(m_db, from, to); })) return false;
    // The lists are reread because the old type may no longer be in use and the new one may not
    // have been listed yet.
    FillLists();
    widgets::Dialogs::information(this, "Dokumentu tips nomainīts!");
    return true;
}

}  // namespace dx::documents
