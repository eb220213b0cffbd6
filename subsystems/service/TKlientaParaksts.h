#pragma once

#include <QDialog>
#include <optional>

#include "service/logic/Signature.h"

class QLineEdit;

namespace dx::db {
class Database;
}
namespace dx::widgets {
class SignaturePad;
}

namespace dx::service {

/// "Klienta paraksts": the client signs on the pad (mouse, pen or finger),
/// "Notīrīt" starts again, the signer's name is typed (required);
/// "Saglabāt" accepts when both are there.
class TKlientaParaksts : public QDialog {
    Q_OBJECT
public:
    explicit TKlientaParaksts(QWidget* parent = nullptr);

    widgets::SignaturePad& Pad() { return *m_pad; }
    QLineEdit& Signer() { return *m_signer; }
    /// The signature as drawn and typed, taken now by `user`.
    SheetSignature Signature(const QString& user) const;
    /// "Saglabāt": refuses, naming what is missing, without a drawing or a name.
    bool Save();

private:
    widgets::SignaturePad* m_pad;
    QLineEdit* m_signer;
};

/// Before a change of a signed sheet's times or parts: none when the sheet
/// is unsigned; asks SignedChangeQuestion otherwise. Returns whether to go
/// on; `signedSheet` tells the caller to clear the signature with its change.
bool ConfirmSignedSheetChange(QWidget* parent, db::Database& db, int sheet, bool& signedSheet);

}  // namespace dx::service
