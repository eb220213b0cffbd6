#pragma once

#include <QDialog>
#include <QDateTime>

#include "report/Layout.h"
#include "report/TableExport.h"

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;

namespace dx::widgets {

/// "Drukas priekšskatījums": the pages of a laid-out report with zoom, fit
/// to width, first/previous/next/last page, printing through the system's
/// print dialog, saving as PDF and exporting its rows to XLSX or CSV.
/// Long work (printing, writing files) runs with a progress dialog that can
/// cancel.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(report::Document document, report::Table table, QWidget* parent = nullptr);

    const report::Document& document() const { return m_document; }
    int currentPage() const { return m_page; }  ///< 0-based
    double zoom() const { return m_zoom; }      ///< 1.0: the sheet at its size on a 96 dpi screen

    void showPage(int index);
    void setZoom(double zoom);
    /// The zoom at which the sheet fills the view's width.
    void fitWidth();

    /// Writes the document as PDF at `path` (in the background); true when
    /// written, a failure shown.
    bool savePdf(const QString& path);

private:
    void render();
    void updateActions();
    void print();
    void askAndSavePdf();
    QAction* addCommand(const QString& name, const QString& caption, const QString& hint);

    report::Document m_document;
    report::Table m_table;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_sheet = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QAction* m_first = nullptr;
    QAction* m_prior = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
};

/// Lays `rows` out by `definition` on a worker thread (with a progress dialog
/// that can cancel) and shows the preview modally. The definition's
/// before-print handlers run on that thread: they must not touch the
/// database or any window. Returns false when the user cancelled the layout.
bool PreviewReport(QWidget* parent, const report::Definition& definition, const report::Rows& rows);

/// The layout alone, as PreviewReport makes it; nothing when cancelled.
std::optional<report::Document> LayOutInBackground(const report::Definition& definition,
                                                   const report::Rows& rows);

}  // namespace dx::widgets
