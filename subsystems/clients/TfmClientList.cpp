/*
 * Runs a picker dialog with two lists: clients on offer on the left and chosen clients on the
 * right, moved by one-at-a-time and all-at-once buttons. The ClientPickLists member holds the real
 * state, and the two QListWidgets mirror it. A single move shifts one widget item in step with
 * addOne or removeOne; a bulk move redraws both widgets through ShowLists. Execute fills the lists
 * once, runs the dialog and returns the chosen keys. reject empties the chosen list first, so a
 * cancelled run returns nothing.
 */
#include "clients/TfmClientList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/DbError.h"
#include "widgets/Dialogs.h"

namespace dx::clients {
namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text,
                    const QString& hint = {}) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Turning off auto-default stops a focused arrow button from becoming the dialog's default, so
    // Enter does not move a client by accident.
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

QListWidget* listBox(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Single selection matches the move handlers, which move only the current row.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QGroupBox* group(QWidget* parent, const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

// After a client leaves a list, the one that took its place is selected, so
// ">" or "<" can be pressed again at once.
void selectNear(QListWidget* list, int row) {
    if (list->count() == 0) return;
    // The row is clamped to the new end of the list: after row 4 of 5 leaves, 4 rows remain and
    // row 3, the new last row, is selected.
    list->setCurrentRow(std::min(row, list->count() - 1));
}

}  // namespace

TfmClientList::TfmClientList(db::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("fmClientList"));
    setWindowTitle(QStringLiteral("Klientu saraksts"));

    lbSrc = listBox(this, "lbSrc");
    lbDst = listBox(this, "lbDst");
    bAdd = button(this, "bAdd", QStringLiteral(">"), QStringLiteral("Pievienot vienu"));
    bAddAll = button(this, "bAddAll", QStringLiteral(">>"), QStringLiteral("Pievienot visus"));
    bRemove = button(this, "bRemove", QStringLiteral("<"), QStringLiteral("Noņemt vienu"));
    bRemoveAll = button(this, "bRemoveAll", QStringLiteral("<<"), QStringLiteral("Noņemt visus"));
    bApply = button(this, "bApply", QStringLiteral("Kopēt"));
    bClose = button(this, "bClose", QStringLiteral("Aizvērt"));

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {bAdd, bAddAll, bRemove, bRemoveAll}) moves->addWidget(b);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    // Both groups get stretch factor 1, so the two lists share the width equally while the button
    // column keeps its own size.
    lists->addWidget(group(this, QStringLiteral("Klientu saraksts"), lbSrc), 1);
    lists->addLayout(moves);
    lists->addWidget(group(this, QStringLiteral("Izvēlētie klienti"), lbDst), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bApply);
    buttons->addWidget(bClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(bAdd, &QPushButton::clicked, this, &TfmClientList::bAddClick);
    connect(bAddAll, &QPushButton::clicked, this, &TfmClientList::bAddAllClick);
    connect(bRemove, &QPushButton::clicked, this, &TfmClientList::bRemoveClick);
    connect(bRemoveAll, &QPushButton::clicked, this, &TfmClientList::bRemoveAllClick);
    // "Kopēt" accepts and keeps the chosen list as it is; "Aizvērt" goes through the overridden
    // reject below.
    connect(bApply, &QPushButton::clicked, this, &TfmClientList::accept);
    connect(bClose, &QPushButton::clicked, this, &TfmClientList::reject);
}

QList<int> TfmClientList::Execute() {
    LoadClients();
    widgets::Dialogs::exec(*this);
    // The chosen keys are read after the dialog ends, however it ended; a rejection has already
    // emptied the list.
    return ChosenClients();
}

void TfmClientList::LoadClients() {
    // Filled once: a later showing keeps both lists, the earlier choice
    // included. Testing both lists (not only the offered one) keeps a choice
    // of every client from being offered a second time.
    if (!m_lists.isEmpty()) return;
    try {
        // If the read throws, fill is never called and m_lists stays empty, so the next Execute
        // tries the database again; ShowLists still runs afterwards.
        m_lists.fill(ReadPickableClients(m_db));
    } catch (const db::DbError& e) {
        widgets::Dialogs::databaseError(this, e);
    }
    ShowLists();
}

void TfmClientList::ShowLists() {
    auto show = [](QListWidget* box, const QList<PickedClient>& clients) {
        box->clear();
        for (const PickedClient& client : clients) box->addItem(client.name);
    };
    show(lbSrc, m_lists.offered());
    show(lbDst, m_lists.chosen());
}

void TfmClientList::bAddClick() {
    // A current item can exist without being selected; then the row is -1. The widgets are changed
    // only when addOne accepts the row.
    const int row =
        lbSrc->currentItem() && lbSrc->currentItem()->isSelected() ? lbSrc->currentRow() : -1;
    if (!m_lists.addOne(row)) return;
    // Moving the one item avoids rebuilding both widgets for a single move.
    lbDst->addItem(lbSrc->takeItem(row));
    selectNear(lbSrc, row);
}

void TfmClientList::bAddAllClick() {
    // A bulk move changes every row, so both widgets are redrawn from m_lists.
    m_lists.addAll();
    ShowLists();
}

void TfmClientList::bRemoveClick() {
    const int row =
        lbDst->currentItem() && lbDst->currentItem()->isSelected() ? lbDst->currentRow() : -1;
    // The same rule as bAddClick: the widgets follow only when removeOne accepts the row.
    if (!m_lists.removeOne(row)) return;
    lbSrc->addItem(lbDst->takeItem(row));
    selectNear(lbDst, row);
}

void TfmClientList::bRemoveAllClick() {
    m_lists.removeAll();
    ShowLists();
}

void TfmClientList::reject() {
    // Leaving without "Kopēt" gives the caller no client.
    bRemoveAllClick();
    QDialog::reject();
}

}  // namespace dx::clients
