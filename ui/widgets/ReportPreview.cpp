/*
 * Shows a laid-out report page by page in a dialog, drawn into a pixmap, with page navigation,
 * zoom, printing, PDF saving and table export. The constructor builds the toolbar, connects each
 * action, and renders page 0 at zoom 1.0. showPage, setZoom and fitWidth change m_page or m_zoom
 * and then call render, which paints the page and calls updateActions to refresh the page label
 * and enable the navigation. Printing and PDF saving run through RunWriting with a progress
 * dialog. LayOutInBackground and PreviewReport lay out a report on a worker thread and then show
 * this dialog modally.
 */
#include "widgets/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "report/Render.h"
#include "util/Background.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/Looks.h"
#include "widgets/TableFiles.h"

namespace dx::widgets {
namespace {

// One zoom step's pixels per inch; at zoom 1.0 a page is drawn at its millimetre size on a 96 dpi
// screen.
constexpr double kScreenDpi = 96;
// The zoom box's choices; index 2 (1.0) is selected at the start to match m_zoom's initial value.
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

}  // namespace

ReportPreview::ReportPreview(report::Document document, report::Table table, QWidget* parent)
    : QDialog(parent), m_document(std::move(document)), m_table(std::move(table)) {
    report::EnsureFonts();
    setObjectName("ReportPreview");
    // An empty document name leaves only the plain caption, without the trailing " - ".
    setWindowTitle(m_document.name.isEmpty()
                       ? QStringLiteral("Drukas priekšskatījums")
                       : QStringLiteral("Drukas priekšskatījums - ") + m_document.name);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* bar = new QToolBar(this);
    bar->setObjectName("tbPreview");
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_first = addCommand("sbPirma", "|<", "Pirmā lapa");
    m_prior = addCommand("sbIepriekseja", "<", "Iepriekšējā lapa");
    m_next = addCommand("sbNakama", ">", "Nākamā lapa");
    m_last = addCommand("sbPedeja", ">|", "Pēdējā lapa");
    SetLook(*m_first, {"go-first", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Home)});
    SetLook(*m_prior, {"go-previous", nullptr, QKeySequence(Qt::Key_PageUp)});
    SetLook(*m_next, {"go-next", nullptr, QKeySequence(Qt::Key_PageDown)});
    SetLook(*m_last, {"go-last", nullptr, QKeySequence(Qt::CTRL | Qt::Key_End)});
    bar->addActions({m_first, m_prior, m_next, m_last});
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName("lblLapa");
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName("cmbMerogs");
    // Each item shows the percentage and carries the factor as data, for example "125%" with 1.25.
    for (double z : kZooms) m_zoomBox->addItem(QStringLiteral("%1%").arg(int(z * 100)), z);
    bar->addWidget(m_zoomBox);
    QAction* fit = addCommand("sbLapasPlatums", "Lapas platums", "Mērogs pēc lapas platuma");
    bar->addAction(fit);
    bar->addSeparator();
    QAction* print = addCommand("sbDrukat", "Drukāt...", "Drukāt");
    QAction* pdf = addCommand("sbSaglabatPdf", "PDF...", "Saglabāt kā PDF");
    QAction* xlsx = addCommand("sbEksportsXlsx", "XLSX...", "Eksportēt uz XLSX");
    QAction* csv = addCommand("sbEksportsCsv", "CSV...", "Eksportēt uz CSV");
    QAction* close = addCommand("sbAizvert", "Aizvērt", "Aizvērt priekšskatījumu");
    SetLook(*print, {"document-print", nullptr, QKeySequence(Qt::CTRL | Qt::Key_P)});
    SetLook(*pdf, {"document-save-as", nullptr, QKeySequence(Qt::CTRL | Qt::Key_S)});
    SetLook(*xlsx, {"x-office-spreadsheet", nullptr, {}});
    SetLook(*csv, {"text-x-generic", nullptr, {}});
    SetLook(*close, {"window-close", nullptr, QKeySequence(Qt::CTRL | Qt::Key_W)});
    SetLook(*fit, {"zoom-fit-best", nullptr, {}});
    bar->addActions({print, pdf, xlsx, csv});
    bar->addSeparator();
    bar->addAction(close);
    // Without columns there is nothing to export, so both export actions stay disabled.
    xlsx->setEnabled(!m_table.columns.empty());
    csv->setEnabled(!m_table.columns.empty());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("pnlLapas");
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The label has no parent here; setWidget hands it to the scroll area, which then owns it.
    m_sheet = new QLabel;
    m_sheet->setObjectName("imgLapa");
    m_scroll->setWidget(m_sheet);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    // The navigation lambdas pass indices that may be out of range, such as -1 on the first page,
    // and rely on showPage to clamp them.
    connect(m_first, &QAction::triggered, this, [this] { showPage(0); });
    connect(m_prior, &QAction::triggered, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QAction::triggered, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QAction::triggered, this, [this] { showPage(m_document.pageCount() - 1); });
    // activated fires only on the user's choice, so selecting the index in code below does not
    // trigger a render.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });
    connect(fit, &QAction::triggered, this, &ReportPreview::fitWidth);
    connect(print, &QAction::triggered, this, &ReportPreview::print);
    connect(pdf, &QAction::triggered, this, &ReportPreview::askAndSavePdf);
    connect(xlsx, &QAction::triggered, this,
            [this] { SaveTable(this, m_table, TableFormat::Xlsx, m_document.name); });
    connect(csv, &QAction::triggered, this,
            [this] { SaveTable(this, m_table, TableFormat::Csv, m_document.name); });
    connect(close, &QAction::triggered, this, &QDialog::accept);

    // The single render at the end draws page 0, because the pixmap is still null at this point.
    resize(1000, 900);
    m_zoomBox->setCurrentIndex(2);
    render();
}

// Actions are parented to the dialog, so they live as long as it does; the caller adds them to the
// toolbar.
QAction* ReportPreview::addCommand(const QString& name, const QString& caption,
                                   const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    return action;
}

void ReportPreview::showPage(int index) {
    // Example: with 5 pages, 7 becomes 4 and -1 becomes 0; with no pages every index becomes 0.
    index = std::clamp(index, 0, std::max(m_document.pageCount() - 1, 0));
    // Re-rendering is skipped only when the page is unchanged and something is already shown.
    if (index == m_page && m_sheet->pixmap().isNull() == false) return;
    m_page = index;
    render();
}

void ReportPreview::setZoom(double zoom) {
    // The factor is held between 0.1 and 8.0, whatever the caller passes.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    render();
}

void ReportPreview::fitWidth() {
    // The viewport's width less 20 px, compared with the sheet's width in pixels at zoom 1.0.
    const double available = m_scroll->viewport()->width() - 20;
    // For a page 210 mm wide: 210 / 25.4 * 96 ≈ 793.7 px, so a 1000 px viewport gives zoom 980 /
    // 793.7 ≈ 1.23.
    const double sheet = m_document.page.size().width() / 25.4 * kScreenDpi;
    if (available > 0 && sheet > 0) setZoom(available / sheet);
}

void ReportPreview::render() {
    const QSizeF mm = m_document.page.size();
    // The device pixel ratio is included so the page stays sharp on high-density screens.
    const double dpi = kScreenDpi * m_zoom * devicePixelRatioF();
    // Example: zoom 1.0 on a ratio-2 screen gives 192 dpi, so 210 mm becomes int(1587.4 + 0.5) =
    // 1587 px.
    QImage image(QSize(int(mm.width() / 25.4 * dpi + 0.5), int(mm.height() / 25.4 * dpi + 0.5)),
                 QImage::Format_RGB32);
    // Dots per metre are set to the same dpi the image was sized by, so the painter sees the
    // image's real resolution.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    {
        // The painter is kept in its own scope so painting is finished before the image is
        // converted.
        QPainter painter(&image);
        report::DrawPage(painter, m_document, m_page);
    }
    // With the ratio set, the 1587 px image shows at about 793 logical pixels.
    image.setDevicePixelRatio(devicePixelRatioF());
    m_sheet->setPixmap(QPixmap::fromImage(image));
    // The label is resized to the new pixmap because the scroll area does not resize its widget.
    m_sheet->resize(m_sheet->sizeHint());
    updateActions();
}

void ReportPreview::updateActions() {
    const int count = m_document.pageCount();
    // With no pages the label reads "Lapa 0 no 0", and every navigation action stays disabled.
    m_pageLabel->setText(QStringLiteral("Lapa %1 no %2").arg(count ? m_page + 1 : 0).arg(count));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
}

void ReportPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.name);
    // Full-page mode with zero margins lets DrawDocument place everything itself; the paper is
    // always A4, in the document's orientation.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4),
        m_document.page.orientation == report::Orientation::Portrait ? QPageLayout::Portrait
                                                                     : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0)));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName("PrintDialog");
    // A cancelled print dialog prints nothing.
    if (Dialogs::exec(dialog) != QDialog::Accepted) return;
    // When RunWriting returns false, the printer job is aborted instead of being sent.
    if (!RunWriting(this, QStringLiteral("Drukā..."), [&](util::Progress& progress) {
            report::DrawDocument(printer, m_document, &progress);
        }))
        printer.abort();
}

bool ReportPreview::savePdf(const QString& path) {
    // Returns RunWriting's result, so false covers both a failure and a cancel.
    return RunWriting(this, QStringLiteral("Saglabā PDF..."), [&](util::Progress& progress) {
        report::WritePdf(m_document, path, &progress);
    });
}

void ReportPreview::askAndSavePdf() {
    // The document's name with ".pdf" is offered as the file name; an empty answer means the user
    // chose nothing, and nothing is written.
    const QString path = AskFileName(this, QStringLiteral("Saglabāt kā PDF"),
                                     m_document.name + ".pdf", ".pdf", "PDF (*.pdf)");
    if (!path.isEmpty()) savePdf(path);
}

std::optional<report::Document> LayOutInBackground(const report::Definition& definition,
                                                   const report::Rows& rows) {
    // The print time is read once, before the work starts, and passed to Lay.
    const QDateTime printed = util::Clock::now();
    report::EnsureFonts();  // on this thread: the font database is the GUI thread's
    try {
        return util::RunInBackground(QStringLiteral("Sagatavo izdruku..."),
                                     [&](util::Progress& progress) {
                                         return report::Lay(definition, rows, printed, &progress);
                                     });
    } catch (const report::Cancelled&) {
        return std::nullopt;
    }
}

bool PreviewReport(QWidget* parent, const report::Definition& definition, const report::Rows& rows) {
    std::optional<report::Document> document = LayOutInBackground(definition, rows);
    if (!document) return false;
    // The export table is built from the same definition and rows as the layout.
    ReportPreview preview(std::move(*document), report::TableOfReport(definition, rows), parent);
    Dialogs::exec(preview);
    // True even when the preview is just closed; false only for a cancelled layout.
    return true;
}

}  // namespace dx::widgets
