#pragma once

#include <QDialog>

#include "data/Dataset.h"
#include "serials/logic/InvoiceSelection.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::serials {

/// "Atlase": the invoices the write-out and the receive windows list. It
/// keeps a set of values for each kind; the opening window chooses the kind.
/// "&Atlasīt" and "Ai&zvērt" both close it and store the controls into the
/// chosen set and the settings store.
class TAtlaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TAtlaseForm(db::Database& db, QWidget* parent = nullptr);

    /// Shows the set of `kind` and runs modally; the set as stored.
    InvoiceSelection Execute(InvoiceKind kind);

protected:
    void done(int result) override;

private:
    db::Database& m_db;
    InvoiceKind m_kind = InvoiceKind::Receipt;
    data::Dataset m_clients;
    QDateEdit *deNo, *deLidz;
    QCheckBox *cbNumura, *cbKlienta;
    QLineEdit* edNumurs;
    widgets::DbLookupBox* dblcbKlients;
    QPushButton *btnAtlasit, *btnAizvert;
};

}  // namespace dx::serials
