/*
 * Asks for one serial number, typed or picked from the catalogue, and checks it against the serial
 * register with CheckSerial. Execute clears the field and the previous result before each run.
 * Only a successful "&Izvēlēties" stores the serial and its item. A pick from the catalogue only
 * fills the field, and the number is checked again when the choice is confirmed.
 */
#include "goods/TIzrSerialoIzveleForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "goods/logic/Catalogue.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::goods {

TIzrSerialoIzveleForm::TIzrSerialoIzveleForm(db::Database& db,
                                             std::function<kit::GoodsChoice()> catalogue,
                                             QWidget* parent)
    : QDialog(parent), m_db(db), m_catalogue(std::move(catalogue)) {
    setObjectName("TIzrSerialoIzveleForm");
    setWindowTitle("Serialo izvele");
    edSN = new QLineEdit(this);
    edSN->setObjectName("edSN");
    // The limit matches the width of the stored serial number.
    edSN->setMaxLength(30);  // O_SN.IEN_SN
    btnNoSaraksta = new QPushButton("No saraksta", this);
    btnNoSaraksta->setObjectName("btnNoSaraksta");
    // An empty catalogue function leaves the button disabled; the click handler checks for it
    // again.
    btnNoSaraksta->setEnabled(bool(m_catalogue));
    btnIzveleties = new QPushButton("&Izvēlēties", this);
    btnIzveleties->setObjectName("btnIzveleties");
    btnAtcelt = new QPushButton("Atcelt", this);
    btnAtcelt->setObjectName("btnAtcelt");
    // No button is a default, so Enter in the field reaches only the returnPressed connection
    // below.
    for (QPushButton* b : {btnNoSaraksta, btnIzveleties, btnAtcelt}) b->setAutoDefault(false);
    auto* form = new QFormLayout;
    auto* row = new QHBoxLayout;
    row->addWidget(edSN, 1);
    row->addWidget(btnNoSaraksta);
    form->addRow("S/N:", row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnIzveleties);
    buttons->addWidget(btnAtcelt);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnNoSaraksta, &QPushButton::clicked, this, &TIzrSerialoIzveleForm::btnNoSarakstaClick);
    connect(btnIzveleties, &QPushButton::clicked, this, &TIzrSerialoIzveleForm::btnIzveletiesClick);
    connect(btnAtcelt, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the field runs the same check as the button.
    connect(edSN, &QLineEdit::returnPressed, this, &TIzrSerialoIzveleForm::btnIzveletiesClick);
}

bool TIzrSerialoIzveleForm::Execute() {
    edSN->clear();
    m_serial.clear();
    m_serialItem = 0;
    // The result starts as rejected, so a dialog that is closed any other way reports no serial.
    setResult(QDialog::Rejected);
    return widgets::Dialogs::exec(*this) == QDialog::Accepted;
}

void TIzrSerialoIzveleForm::btnNoSarakstaClick() {
    if (!m_catalogue) return;
    const kit::GoodsChoice choice = m_catalogue();
    // A serialItem of 0 or less means nothing was picked, and the field is left as it is.
    if (choice.serialItem <= 0) return;
    widgets::TryDataAction(this, [&] {
        const std::optional<QString> serial = SerialNumber(m_db, choice.serialItem);
        if (!serial) {
            // The message quotes the text that was in the field before the pick, not the picked
            // item.
            widgets::Dialogs::error(this, "Nav preces ar s/n: " + edSN->text().trimmed() + " !");
            return;
        }
        // Only the item is kept here. The field still has to be confirmed, and that check sets
        // both the serial and the item anew.
        m_serialItem = choice.serialItem;
        edSN->setText(serial->trimmed());
        edSN->setFocus();
    });
}

void TIzrSerialoIzveleForm::btnIzveletiesClick() {
    // The field is trimmed first, so the checked text and the shown text agree.
    edSN->setText(edSN->text().trimmed());
    SerialCheck check;
    // When the data action fails, the dialog stays open for another try.
    if (!widgets::TryDataAction(this, [&] { check = CheckSerial(m_db, edSN->text()); })) return;
    if (!check.ok) {
        widgets::Dialogs::error(this, check.message);
        // A failed check shows its message and closes the dialog as rejected, so Execute returns
        // false.
        reject();
        return;
    }
    m_serial = check.serial;
    m_serialItem = check.serialItem;
    accept();
}

}  // namespace dx::goods
