/*
 * Builds the client-signature dialog, turns what was drawn and typed into a SheetSignature, and
 * asks before a signed sheet is changed. The constructor lays out the pad, the signer's name field
 * and a button row: clearing goes straight to the pad, saving runs Save, and cancelling rejects.
 * Save accepts only when the pad holds a drawing and the trimmed name is not empty, and Signature
 * reads the same two controls with the current time. ConfirmSignedSheetChange reads a sheet's
 * stored signature and asks the user whether to go on.
 */
#include "service/TKlientaParaksts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/SignaturePad.h"

namespace dx::service {

using widgets::Dialogs;

TKlientaParaksts::TKlientaParaksts(QWidget* parent) : QDialog(parent) {
    setObjectName("TKlientaParaksts");
    setWindowTitle("Klienta paraksts");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Parakstieties laukumā ar peli, pildspalvu vai pirkstu:", this));
    m_pad = new widgets::SignaturePad(this);
    layout->addWidget(m_pad, 1);
    auto* form = new QFormLayout;
    m_signer = new QLineEdit(this);
    m_signer->setObjectName("edParakstitajs");
    m_signer->setMaxLength(60);
    form->addRow("Parakstītājs (vārds, uzvārds):", m_signer);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton("&Notīrīt", this);
    clear->setObjectName("bbNotirit");
    connect(clear, &QPushButton::clicked, m_pad, &widgets::SignaturePad::clear);
    auto* save = new QPushButton("&Saglabāt", this);
    save->setObjectName("bbSaglabat");
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    auto* cancel = new QPushButton("&Atcelt", this);
    cancel->setObjectName("bbAtcelt");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

SheetSignature TKlientaParaksts::Signature(const QString& user) const {
    // Whole seconds: the stored time names the signature a replacement replaces.
    const QDateTime now = util::Clock::now();
    // The name is stored trimmed, just as Save checked it. Taking the milliseconds off turns, for
    // example, 10:15:30.742 into 10:15:30.000.
    return {CompactSignature(m_pad->picture()), m_signer->text().trimmed(),
            now.addMSecs(-now.time().msec()), user};
}

bool TKlientaParaksts::Save() {
    // The checks run in order, so with both missing only the missing drawing is reported and
    // focused. Each refusal leaves the dialog open.
    if (m_pad->isEmpty()) {
        Dialogs::error(this, "Klients nav parakstījies!");
        m_pad->setFocus();
        return false;
    }
    if (m_signer->text().trimmed().isEmpty()) {
        Dialogs::error(this, "Jāievada parakstītāja vārds!");
        m_signer->setFocus();
        return false;
    }
    accept();
    return true;
}

bool ConfirmSignedSheetChange(QWidget* parent, db::Database& db, int sheet, bool& signedSheet) {
    // Cleared first, so every early return leaves it false.
    signedSheet = false;
    std::optional<SheetSignature> signature;
    // For a sheet of zero or less nothing is read and the result is true. For a positive sheet
    // whose read fails, TryDataAction returns false and so does this function, which stops the
    // change.
    if (sheet <= 0 ||
        !widgets::TryDataAction(parent, [&] { signature = ReadSignature(db, sheet); }))
        return sheet <= 0;
    // The sheet holds no stored signature, so the change goes on without asking.
    if (!signature) return true;
    // A "no" answer stops the change and signedSheet stays false.
    if (!Dialogs::askYesNo(parent, SignedChangeQuestion(*signature))) return false;
    signedSheet = true;
    return true;
}

}  // namespace dx::service
