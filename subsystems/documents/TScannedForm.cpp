/*
 * Shows the SCANNED picture of a dataset's current row in its own window and manages the file path
 * kept in ATT_FILE. OpenScanned binds the form to one Dataset and connects its row, field and
 * state signals, which re-run ShowPicture and UpdateControls; later calls on the same dataset only
 * change editability and raise the window. Each editing action first puts the row into edit mode
 * through StartEditing, then writes through TryDataAction. The picture is held only while the
 * window is visible: hiding clears it and showing reads it again from the row.
 */
#include "documents/TScannedForm.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "documents/logic/ScannedImage.h"
#include "widgets/DbLineEdit.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::documents {

/// The picture stretched to the widget, without keeping its proportions.
class PictureView : public QWidget {
public:
    // Expanding policy with a 200 by 200 floor lets the picture take all space the layout leaves
    // below the file row.
    explicit PictureView(QWidget* parent) : QWidget(parent) {
        setObjectName("imgScanned");
        setMinimumSize(200, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // update() only schedules a repaint, so several calls in a row cost one paint.
    void setPicture(QImage image) {
        m_image = std::move(image);
        update();
    }
    const QImage& picture() const { return m_image; }

protected:
    // The background is filled first so that a null image leaves a plain area; drawImage into
    // rect() scales the picture to the widget's current size.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (!m_image.isNull()) painter.drawImage(rect(), m_image);
    }

private:
    QImage m_image;
};

namespace {

const QString kWrongFormat = QStringLiteral("Nepareizs izvēlēta faila formāts!");
// The chosen path is still checked by ReadPictureFile, so picking "all files" cannot store an
// unreadable picture.
const QString kPictureFilter = QStringLiteral(
    "Attēli (*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.ico *.gif *.webp);;"
    "Bitmaps (*.bmp);;Visi faili (*)");

}  // namespace

// Qt::Window makes the form a separate top-level window even when it has a parent.
TScannedForm::TScannedForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("TScannedForm");
    setWindowTitle("Noskanētais dokuments");
    resize(640, 820);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action gets an object name matching its member, so it can be found by name like the
    // other controls.
    auto action = [&](const char* name, const QString& caption) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    tbAtvert = action("tbAtvert", "Atvērt attēlu");
    tbNonemt = action("tbNonemt", "Noņemt attēlu");
    tbDrukat = action("tbDrukat", "Drukāt");
    tbAizvert = action("tbAizvert", "Aizvērt");

    btPielikt = new QPushButton("Pielikt failu...", this);
    btPielikt->setObjectName("btPielikt");
    dbeAttFile = new widgets::DbLineEdit(this);
    dbeAttFile->setObjectName("dbeAttFile");
    // Read-only: the path changes only through the attach and remove buttons.
    dbeAttFile->setReadOnly(true);
    btDzest = new QPushButton("Dzēst", this);
    btDzest->setObjectName("btDzest");
    btParadit = new QPushButton("Parādīt", this);
    btParadit->setObjectName("btParadit");
    imgScanned = new PictureView(this);
    // The filter routes double-clicks on the picture to eventFilter.
    imgScanned->installEventFilter(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(btPielikt);
    fileRow->addWidget(dbeAttFile, 1);
    fileRow->addWidget(btDzest);
    fileRow->addWidget(btParadit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    layout->addLayout(fileRow);
    layout->addWidget(imgScanned, 1);

    connect(tbAtvert, &QAction::triggered, this, &TScannedForm::OpenPicture);
    connect(tbNonemt, &QAction::triggered, this, &TScannedForm::RemovePicture);
    connect(tbDrukat, &QAction::triggered, this, &TScannedForm::PrintPicture);
    // close() hides the window, which runs hideEvent and drops the picture.
    connect(tbAizvert, &QAction::triggered, this, &QWidget::close);
    connect(btPielikt, &QPushButton::clicked, this, &TScannedForm::AttachFile);
    connect(btDzest, &QPushButton::clicked, this, &TScannedForm::RemoveFile);
    connect(btParadit, &QPushButton::clicked, this, &TScannedForm::ShowFile);
    // With no source yet, record is false, so every editing control and the show button start
    // disabled.
    UpdateControls();
}

const QImage& TScannedForm::Picture() const { return imgScanned->picture(); }

// Connections are made only when the dataset changes, so reopening on the same dataset does not
// add duplicate handlers; the previous dataset's connections to this form are removed first.
void TScannedForm::OpenScanned(data::Dataset& source, bool editable) {
    if (m_source != &source) {
        if (m_source) m_source->disconnect(this);
        m_source = &source;
        dbeAttFile->bind(&source, "ATT_FILE");
        // Moving to another row or changing the current one both reload the picture and the
        // enabled states.
        for (auto signal : {&data::Dataset::currentRowChanged, &data::Dataset::rowChanged})
            connect(&source, signal, this, [this] {
                ShowPicture();
                UpdateControls();
            });
        // Only a change to SCANNED, matched without regard to case, decodes the picture again;
        // controls refresh for any field because ATT_FILE decides whether the show button is
        // enabled.
        connect(&source, &data::Dataset::fieldChanged, this, [this](int, int field) {
            if (m_source && m_source->field(field).name.compare("SCANNED", Qt::CaseInsensitive) == 0)
                ShowPicture();
            UpdateControls();
        });
        connect(&source, &data::Dataset::stateChanged, this, &TScannedForm::UpdateControls);
    }
    // Set on every call, so the same dataset can be reopened view-only after an editable opening.
    m_editable = editable;
    UpdateControls();
    show();
    raise();
    activateWindow();
    // When the window was already visible, show() raises no showEvent, so this call is what loads
    // the current row's picture.
    ShowPicture();
}

void TScannedForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ShowPicture();
}

void TScannedForm::hideEvent(QHideEvent* event) {
    // The picture is read only while the viewer shows it.
    imgScanned->setPicture({});
    QWidget::hideEvent(event);
}

// A double-click on the picture is consumed even in view-only mode, where it does nothing; other
// events go to the base filter.
bool TScannedForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgScanned && event->type() == QEvent::MouseButtonDblClick) {
        if (m_editable) OpenPicture();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TScannedForm::ShowPicture() {
    // m_source is a QPointer, so a destroyed dataset reads as null here and the view is cleared
    // instead of read.
    if (!isVisible() || !m_source || !m_source->isOpen() || m_source->currentRow() < 0) {
        imgScanned->setPicture({});
        return;
    }
    imgScanned->setPicture(PictureOf(m_source->value("SCANNED").toByteArray()));
}

void TScannedForm::UpdateControls() {
    const bool record = m_source && m_source->isOpen() && m_source->currentRow() >= 0;
    const bool change = m_editable && record;
    tbAtvert->setEnabled(change);
    tbNonemt->setEnabled(change);
    btPielikt->setEnabled(change);
    btDzest->setEnabled(change);
    // The show button needs only a record and a non-blank path, so it stays usable in view-only
    // mode.
    btParadit->setEnabled(record && !m_source->value("ATT_FILE").toString().trimmed().isEmpty());
}

// An edit already in progress is reused without calling edit() again; otherwise the result is
// whatever TryDataAction reports for edit().
bool TScannedForm::StartEditing() {
    if (!m_source || !m_source->isOpen() || m_source->currentRow() < 0) return false;
    if (m_source->isEditing()) return true;
    return widgets::TryDataAction(this, [&] { m_source->edit(); });
}

void TScannedForm::OpenPicture() {
    if (!m_editable || !m_source) return;
    const QString path = files.choose(this, "Atvērt attēlu", {}, kPictureFilter);
    // The file is chosen and read before StartEditing, so a cancelled dialog or an unreadable file
    // leaves the row out of edit mode.
    if (path.isEmpty()) return;
    const std::optional<QByteArray> bmp = ReadPictureFile(path);
    if (!bmp) {
        widgets::Dialogs::error(this, kWrongFormat);
        return;
    }
    if (!StartEditing()) return;
    // No WriteRecord follows, so the new picture waits in the edited row; the fieldChanged handler
    // repaints it.
    widgets::TryDataAction(this, [&] { m_source->setValue("SCANNED", *bmp); });
}

void TScannedForm::RemovePicture() {
    if (!m_editable || !m_source) return;
    if (!StartEditing()) return;
    // A null QVariant empties SCANNED; the fieldChanged handler then shows an empty view.
    widgets::TryDataAction(this, [&] { m_source->setValue("SCANNED", QVariant()); });
}

void TScannedForm::PrintPicture() {
    const QImage picture = Picture();
    if (picture.isNull()) return;
    // The printer check comes before the dialog, so a machine without printers gets a message
    // instead of an empty dialog.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        widgets::Dialogs::error(this, "Nav uzinstalēts neviens printeris!");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (widgets::Dialogs::exec(dialog) != QDialog::Accepted) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        widgets::Dialogs::error(this, "Drukāšanu nevar sākt.");
        return;
    }
    // The printable area in device pixels at the printer's resolution; with a 5-pixel margin a
    // 4800 by 6600 area gets the picture at (5, 5), 4790 by 6590, stretched without keeping
    // proportions.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.drawImage(QRect(5, 5, page.width() - 10, page.height() - 10), picture);
    painter.end();
}

void TScannedForm::AttachFile() {
    if (!m_editable || !m_source) return;
    const QString path = files.choose(this, "Pielikt failu", {}, {});
    if (path.isEmpty()) return;
    // The absolute path is stored so ShowFile can open it whatever the working directory is later.
    const QString full = QFileInfo(path).absoluteFilePath();
    const int width = m_source->field("ATT_FILE").size;
    // A field size of 0 or less skips the check; with width 100 a 120-character path is refused
    // before the row is touched.
    if (width > 0 && full.size() > width) {
        widgets::Dialogs::error(
            this, QStringLiteral("Faila ceļš ir garāks par %1 zīmēm; pielieciet failu no īsāka ceļa.")
                      .arg(width));
        return;
    }
    // Read before StartEditing, which puts the row into edit mode and would make this always true.
    const bool wasEditing = m_source->isEditing();
    if (!StartEditing()) return;
    widgets::TryDataAction(this, [&] {
        m_source->setValue("ATT_FILE", full);
        // A record the caller is editing is stored by the caller's save.
        if (!wasEditing) data::WriteRecord(*m_source);
    });
    // Refreshes the show button at once for the new path.
    UpdateControls();
}

void TScannedForm::RemoveFile() {
    if (!m_editable || !m_source) return;
    const bool wasEditing = m_source->isEditing();
    if (!StartEditing()) return;
    // Same write rule as AttachFile: a row that was not being edited is written immediately.
    widgets::TryDataAction(this, [&] {
        m_source->setValue("ATT_FILE", QString());
        if (!wasEditing) data::WriteRecord(*m_source);
    });
    UpdateControls();
}

void TScannedForm::ShowFile() {
    // No editable check: showing the attached file is allowed in view-only mode too.
    if (!m_source || m_source->currentRow() < 0) return;
    const QString path = m_source->value("ATT_FILE").toString().trimmed();
    if (!path.isEmpty()) files.open(path);
}

}  // namespace dx::documents
