/*
 * Modal dialog of the file paths attached to one request. Prepare splits the request's PIEV_DOK
 * into the rows and decides, from the dataset's state, whether they can be edited. done joins the
 * rows back and sets the field only when the text changed. Browse fills a row from a file chooser,
 * and OpenRow hands a row's path to the system's program.
 */
#include "documents/TPievDok.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::documents {

TPievDok::TPievDok(QWidget* parent) : QDialog(parent) {
    setObjectName("TPievDok");
    setWindowTitle("Pievienotie dokumenti");
    setModal(true);
    auto* grid = new QGridLayout;
    // Object names number the rows from 1, so the first row is "edDok1".
    for (int i = 0; i < kAttachedRows; ++i) {
        const size_t r = size_t(i);
        m_paths[r] = new QLineEdit(this);
        m_paths[r]->setObjectName(QStringLiteral("edDok%1").arg(i + 1));
        m_paths[r]->setMinimumWidth(380);
        m_browse[r] = new QPushButton("...", this);
        m_browse[r]->setObjectName(QStringLiteral("btPievienot%1").arg(i + 1));
        m_browse[r]->setToolTip("Pievienot dokmentu");
        m_open[r] = new QPushButton("Atvērt dokumentu", this);
        m_open[r]->setObjectName(QStringLiteral("btAtvert%1").arg(i + 1));
        grid->addWidget(m_paths[r], i, 0);
        grid->addWidget(m_browse[r], i, 1);
        grid->addWidget(m_open[r], i, 2);
        // Each lambda captures its row index, so one Browse and one OpenRow serve all rows.
        connect(m_browse[r], &QPushButton::clicked, this, [this, i] { Browse(i); });
        connect(m_open[r], &QPushButton::clicked, this, [this, i] { OpenRow(i); });
    }
    auto* close = new QPushButton("Ai&zvērt", this);
    close->setObjectName("btAizvert");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TPievDok::Prepare(data::Dataset& requests) {
    m_requests = &requests;
    // The editable state is taken once, here. done writes back only if it was set and the request
    // is still being edited.
    m_editable = requests.isEditing();
    // With no current row, every line is shown empty.
    const auto shown = requests.currentRow() >= 0
                           ? ShownPaths(requests.value("PIEV_DOK").toString())
                           : std::array<QString, kAttachedRows>{};
    for (size_t r = 0; r < m_paths.size(); ++r) {
        m_paths[r]->setText(shown[r]);
        m_paths[r]->setReadOnly(!m_editable);
        m_browse[r]->setEnabled(m_editable);
    }
}

void TPievDok::ShowFor(data::Dataset& requests) {
    Prepare(requests);
    widgets::Dialogs::exec(*this);
}

void TPievDok::done(int result) {
    // The dataset is held by a QPointer, so a dataset deleted meanwhile reads as null and nothing
    // is written.
    if (m_editable && m_requests && m_requests->isEditing()) {
        std::array<QString, kAttachedRows> rows;
        for (size_t r = 0; r < rows.size(); ++r) rows[r] = m_paths[r]->text().trimmed();
        const QString text = JoinPaths(rows);
        // An unchanged text is not set again. An all-empty result sets the field to null rather
        // than to an empty string.
        if (text != m_requests->value("PIEV_DOK").toString())
            widgets::TryDataAction(this, [&] {
                m_requests->setValue("PIEV_DOK", text.isEmpty() ? QVariant() : QVariant(text));
            });
    }
    // Cleared so that a later close without Prepare never writes.
    m_editable = false;
    QDialog::done(result);
}

void TPievDok::Browse(int row) {
    if (!m_editable) return;
    const QString path = files.choose(this, "Pievienot dokmentu", m_folder, {});
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    m_paths[size_t(row)]->setText(info.absoluteFilePath());
    // The chosen file's folder is kept so the next browse starts there.
    m_folder = info.absolutePath();
}

void TPievDok::OpenRow(int row) {
    const QString path = m_paths[size_t(row)]->text().trimmed();
    // An empty row opens nothing.
    if (!path.isEmpty()) files.open(path);
}

}  // namespace dx::documents
