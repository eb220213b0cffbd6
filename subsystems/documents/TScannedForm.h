#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "documents/FileActions.h"

class QAction;
class QPushButton;

namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbLineEdit;
}

namespace dx::documents {

class PictureView;

/// "Noskanētais dokuments": the scanned picture (the SCANNED column) of the
/// current record of a list and the path of one attached file (ATT_FILE).
/// Opened editable, it loads a picture file (any format Qt reads, stored as
/// BMP), removes the picture, attaches a file and removes it; view-only it
/// shows and prints. It follows whatever record is current in its list.
/// A change waits for the caller's save, except a file attached or removed
/// while the record is not being edited, which is stored at once.
class TScannedForm : public QWidget {
    Q_OBJECT
public:
    explicit TScannedForm(QWidget* parent = nullptr);

    /// Shows the viewer, not modal, on `source`'s current record.
    void OpenScanned(data::Dataset& source, bool editable);

    bool Editable() const { return m_editable; }
    /// The picture shown (null when the record has none).
    const QImage& Picture() const;

    /// Open picture: a picture file into SCANNED. An unreadable file is
    /// refused with "Nepareizs izvēlēta faila formāts!" and changes nothing.
    void OpenPicture();
    /// Remove picture: SCANNED emptied.
    void RemovePicture();
    /// Print: the picture stretched over the page; without a printer, says so.
    void PrintPicture();
    /// "Pielikt failu...".
    void AttachFile();
    /// "Dzēst".
    void RemoveFile();
    /// "Parādīt".
    void ShowFile();

    FileActions files = FileActions::System();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPicture();
    void UpdateControls();
    bool StartEditing();

    QPointer<data::Dataset> m_source;
    bool m_editable = false;
    QAction* tbAtvert;
    QAction* tbNonemt;
    QAction* tbDrukat;
    QAction* tbAizvert;
    QPushButton* btPielikt;
    widgets::DbLineEdit* dbeAttFile;
    QPushButton* btDzest;
    QPushButton* btParadit;
    PictureView* imgScanned;
};

}  // namespace dx::documents
