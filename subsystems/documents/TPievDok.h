#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

#include "documents/FileActions.h"
#include "documents/logic/AttachedPaths.h"

class QLineEdit;
class QPushButton;

namespace dx::data {
class Dataset;
}

namespace dx::documents {

/// "Pievienotie dokumenti": up to three file paths attached to a service or
/// sales request (its PIEV_DOK, one path a line). While the request is
/// being edited the paths can be chosen and, when the dialog closes, the
/// filled rows are written back in order for the request's own save; else
/// they are shown read-only and nothing is written. Each row's file opens
/// with the system's program for it.
class TPievDok : public QDialog {
    Q_OBJECT
public:
    explicit TPievDok(QWidget* parent = nullptr);

    /// Shows the current request of `requests` and runs the dialog modally.
    void ShowFor(data::Dataset& requests);
    /// Fills the rows from the current request (without showing).
    void Prepare(data::Dataset& requests);

    bool Editable() const { return m_editable; }
    QLineEdit* Row(int index) const { return m_paths[size_t(index)]; }

    FileActions files = FileActions::System();

    void done(int result) override;

private:
    void Browse(int row);
    void OpenRow(int row);

    QPointer<data::Dataset> m_requests;
    bool m_editable = false;
    QString m_folder;  // where the next browse starts, kept for the run
    std::array<QLineEdit*, kAttachedRows> m_paths{};
    std::array<QPushButton*, kAttachedRows> m_browse{};
    std::array<QPushButton*, kAttachedRows> m_open{};
};

}  // namespace dx::documents
