/*
 * A top-level window that lists a client's document links as plain text lines. ShowClient refills
 * the list and brings the window forward. The open button, a double click or the current selection
 * passes the chosen line as a file path to files.open.
 */
#include "documents/TDokLinki.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/logic/AttachedPaths.h"
#include "widgets/FieldLink.h"

namespace dx::documents {

TDokLinki::TDokLinki(db::Database& db, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db) {
    setObjectName("TDokLinki");
    setWindowTitle("Dokumentu atsauces");
    resize(560, 320);
    lbLinki = new QListWidget(this);
    lbLinki->setObjectName("lbLinki");
    auto* open = new QPushButton("Atvērt", this);
    open->setObjectName("btAtvert");
    auto* close = new QPushButton("Iziet", this);
    close->setObjectName("btIziet");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbLinki, 1);
    layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &TDokLinki::OpenSelected);
    connect(lbLinki, &QListWidget::itemDoubleClicked, this, &TDokLinki::OpenSelected);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TDokLinki::ShowClient(int client) {
    // The list is cleared before loading, so a failed load leaves it empty instead of showing the
    // previous client's links.
    lbLinki->clear();
    widgets::TryDataAction(this, [&] { lbLinki->addItems(ClientDocumentLinks(m_db, client)); });
    show();
    raise();
    activateWindow();
}

void TDokLinki::OpenSelected() {
    const QList<QListWidgetItem*> selected = lbLinki->selectedItems();
    // Falls back to the current item when nothing is selected. The text is trimmed before opening,
    // and an empty line opens nothing.
    QListWidgetItem* item = selected.isEmpty() ? lbLinki->currentItem() : selected.first();
    if (!item) return;
    const QString path = item->text().trimmed();
    if (!path.isEmpty()) files.open(path);
}

}  // namespace dx::documents
