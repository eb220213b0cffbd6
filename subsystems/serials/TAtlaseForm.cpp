/*
 * Lets the user set the date range, invoice number and client that filter an invoice list, keeping
 * one stored set for each invoice kind. Execute loads the client list for the kind, fills the
 * controls from the stored set and runs the dialog. done is reached however the dialog closes and
 * writes the controls back to that set, so Execute returns whatever was last stored.
 */
#include "serials/TAtlaseForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::serials {

TAtlaseForm::TAtlaseForm(db::Database& db, QWidget* parent)
    : QDialog(parent), m_db(db), m_clients(db, "ibqKlienti") {
    setObjectName("TAtlaseForm");
    setWindowTitle("Atlase");
    m_clients.setKeyFields({"ISN"});
    const kit::FormBuilder make(this);
    deNo = make.Date("deNo");
    deLidz = make.Date("deLidz");
    cbNumura = make.Check("cbNumura", "Numura");
    edNumurs = make.Make<QLineEdit>("edNumurs");
    edNumurs->setMaxLength(15);
    cbKlienta = make.Check("cbKlienta", "Klienta nosaukuma");
    dblcbKlients = make.Choice("dblcbKlients", m_clients);
    btnAtlasit = make.Button("btnAtlasit", "&Atlasīt");
    btnAizvert = make.Button("btnAizvert", "Ai&zvērt");

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel("Datums no:", this));
    dates->addWidget(deNo);
    dates->addWidget(new QLabel("līdz:", this));
    dates->addWidget(deLidz);
    auto* form = new QFormLayout;
    form->addRow(cbNumura, edNumurs);
    form->addRow(cbKlienta, dblcbKlients);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAtlasit);
    buttons->addWidget(btnAizvert);
    auto* v = new QVBoxLayout(this);
    v->addLayout(dates);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(btnAtlasit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAizvert, &QPushButton::clicked, this, &QDialog::reject);
}

InvoiceSelection TAtlaseForm::Execute(InvoiceKind kind) {
    m_kind = kind;
    // Receipts list the clients whose PIEGADAT flag is 'T'; every other kind lists those whose
    // PIRCEJS flag is 'T'.
    const QString flag = kind == InvoiceKind::Receipt ? "PIEGADAT" : "PIRCEJS";
    widgets::TryDataAction(this, [&] {
        m_clients.close();
        m_clients.setSelectSql("SELECT ISN, GNOS, PIEGADAT, PIRCEJS FROM N_KLIENT WHERE " + flag +
                               " = 'T' ORDER BY " + db::LatvianOrder("GNOS"));
        m_clients.open();
    });
    const InvoiceSelection s = RestoreInvoiceSelection(kind, util::Clock::today());
    deNo->setDate(s.from);
    deLidz->setDate(s.to);
    cbNumura->setChecked(s.byNumber);
    edNumurs->setText(s.number);
    cbKlienta->setChecked(s.byClient);
    dblcbKlients->setKeyValue(s.client);
    widgets::Dialogs::exec(*this);
    // Reads the set back instead of the controls: done has stored it, whichever way the dialog was
    // closed.
    return RestoreInvoiceSelection(kind, util::Clock::today());
}

// Overridden so that accept, reject and closing by the window frame all pass through here before
// the dialog ends.
void TAtlaseForm::done(int result) {
    InvoiceSelection s;
    s.from = deNo->date();
    s.to = deLidz->date();
    s.byNumber = cbNumura->isChecked();
    s.number = edNumurs->text();
    s.byClient = cbKlienta->isChecked();
    const QVariant client = dblcbKlients->keyValue();
    // When no client is chosen, -1 is stored.
    s.client = client.isValid() ? client.toInt() : -1;
    StoreInvoiceSelection(m_kind, s);
    QDialog::done(result);
}

}  // namespace dx::serials
