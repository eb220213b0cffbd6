/*
 * A check-list dialog that builds its rows from AgentCheckItems or PriceCheckItems and turns the
 * ticks back into a text. Execute titles the dialog by its mode, fills the list and runs it, and
 * FillList runs again on every toggle of "Rādīt visus". Either button or the close box ends in
 * TakeChoice, which writes the current mode's text from Items().
 */
#include "clients/TAgentList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/FormBuilder.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::clients {

TAgentList::TAgentList(db::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName("TAgentList");
    const kit::FormBuilder make(this);
    clbSaraksts = make.Make<QListWidget>("clbSaraksts");
    cbRaditVisus = make.Check("cbRaditVisus", "Rādīt visus");
    // Set before the toggled connection below, so this fills nothing; Execute fills the list.
    cbRaditVisus->setChecked(true);
    btAizvert = make.Button("btAizvert", "Aizvērt");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbRaditVisus);
    bottom->addStretch();
    bottom->addWidget(btAizvert);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(clbSaraksts);
    layout->addLayout(bottom);
    // A refill reads m_agents or m_prices, which change only in TakeChoice, so ticks made before
    // the toggle are not carried over.
    connect(cbRaditVisus, &QCheckBox::toggled, this, &TAgentList::FillList);
    connect(btAizvert, &QPushButton::clicked, this, &TAgentList::accept);
}

void TAgentList::Execute() {
    setWindowTitle(m_mode == Mode::agenti ? "Aģentu saraksts" : "Aizliegto cenu saraksts");
    FillList();
    widgets::Dialogs::exec(*this);
}

void TAgentList::FillList() {
    QList<CheckItem> items;
    const bool all = cbRaditVisus->isChecked();
    if (m_mode == Mode::agenti) {
        // When the read fails, the method returns before the clear, and the rows already listed
        // stay as they were.
        if (!widgets::TryDataAction(this, [&] { items = AgentCheckItems(m_db, m_agents, all); }))
            return;
    } else {
        items = PriceCheckItems(m_prices, all);
    }
    clbSaraksts->clear();
    for (const CheckItem& i : items) {
        auto* item = new QListWidgetItem(i.caption, clbSaraksts);
        // The key is kept under Qt::UserRole so that Items() can read it back.
        item->setData(Qt::UserRole, i.key);
        // Without Qt::ItemIsUserCheckable the user can't change a read-only row's tick, but the
        // tick state is still shown.
        item->setFlags(m_readOnly ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(i.checked ? Qt::Checked : Qt::Unchecked);
    }
}

QList<CheckItem> TAgentList::Items() const {
    QList<CheckItem> items;
    for (int r = 0; r < clbSaraksts->count(); ++r) {
        const QListWidgetItem* item = clbSaraksts->item(r);
        items.append({item->data(Qt::UserRole).toInt(), item->text(),
                      item->checkState() == Qt::Checked});
    }
    return items;
}

// A read-only list leaves both texts exactly as the caller set them.
void TAgentList::TakeChoice() {
    if (m_readOnly) return;
    if (m_mode == Mode::agenti)
        m_agents = CheckedAgentsText(Items());
    else
        m_prices = CheckedPricesText(Items());
}

void TAgentList::accept() {
    TakeChoice();
    QDialog::accept();
}

void TAgentList::reject() {
    // The close box closes as "Aizvērt" does.
    TakeChoice();
    QDialog::reject();
}

}  // namespace dx::clients
