#pragma once

#include <QDateTime>
#include <QStringList>
#include <vector>

#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::util {
class Progress;
}

namespace dx::report {

struct ChartGeometry;

/// One item placed on a page: millimetres from the sheet's top-left corner.
/// A text item carries its lines as broken at layout, so every device draws
/// the same lines.
struct PlacedItem {
    ItemKind kind = ItemKind::Text;
    QString band;  ///< the band it came from ("detail", "groupFooter1", ...)
    QRectF rect;
    QStringList lines;
    double lineHeight = 0;  ///< millimetres between lines
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    double penWidth = 0.2;
    bool frame = false;
    QColor fill;
    QImage image;
    /// A chart item's drawing, in millimetres from the item's corner.
    std::shared_ptr<const ChartGeometry> chart;
};

struct Page {
    std::vector<PlacedItem> items;
};

/// Why a text did not fit its box.
enum class UnfitKind {
    FigureWider,  ///< a figure wider than its box: the box was widened (a faulty definition)
    Shortened,    ///< text left out, the last line ending with "…"
    WordBroken,   ///< a fixed text's word wider than the whole box, broken inside
    CutAtPage,    ///< lines lower than a whole page left out
};

/// An item whose text did not fit, as laid out.
struct UnfitText {
    int page = 0;  ///< 1-based
    QString band;
    QString text;  ///< the whole text
    UnfitKind kind = UnfitKind::Shortened;
};

/// A laid-out report: its pages, ready to draw on any device.
struct Document {
    QString name;
    PageSetup page;
    std::vector<Page> pages;
    /// Every item whose text did not fit its box, in placing order.
    std::vector<UnfitText> unfit;

    int pageCount() const { return int(pages.size()); }
};

/// What a band's before-print handler sees and may change.
class BandContext {
public:
    /// The band's items as they will print this time; change or remove any.
    std::vector<Item>& items() { return *m_items; }
    /// The item named `name`, or nullptr.
    Item* item(const QString& name);
    /// A value of the current row (the last row for a summary or footer).
    QVariant value(const QString& field) const;
    /// The page being filled (1-based).
    int page() const { return m_page; }
    /// The row printed (0-based; -1 before the first).
    int row() const { return m_row; }
    /// Whether every row's detail band has been placed (the closing group
    /// footers and the summary are printing, or a page they begin).
    bool rowsDone() const { return m_rowsDone; }

private:
    friend class Layouter;
    std::vector<Item>* m_items = nullptr;
    const Rows* m_rows = nullptr;
    int m_row = -1;
    int m_page = 1;
    bool m_rowsDone = false;
};

/// Thrown when the Progress given to Lay out was cancelled.
struct Cancelled {};

/// Lays `rows` out on pages by `definition`, measuring text at one fixed
/// resolution, so that lines break alike on screen, paper and PDF. `printed`
/// is the moment "{date}" and "{time}" print. Reports to and polls
/// `progress` (may be null); throws Cancelled when it was cancelled.
///
/// Bands never overlap the page footer: a band that does not fit on the
/// rest of the page goes to the next one; a band higher than a whole page
/// continues on the next pages, its long texts split between lines. Sums per
/// page belong to the rows placed on that page; group sums reset at each
/// group's header. A group's footers (and, after the last row, the summary)
/// go to the next page together with the row before them; a group that
/// continues on a new page has its header printed again with
/// "(turpinājums)". Texts that did not fit are listed in `Document::unfit`.
Document Lay(const Definition& definition, const Rows& rows, const QDateTime& printed,
             util::Progress* progress = nullptr);

/// The pages as text, one item per line: "page N" headings, then for every
/// item its band, its top and left edges in millimetres (one decimal) and,
/// for text, its lines joined by " / ". For tests.
QString Dump(const Document& document);

/// The unfit texts one per line ("page 3 detail shortened: <text>"), for
/// test messages; empty when every text fitted.
QString DescribeUnfit(const Document& document);

/// The texts of page `index` (0-based), in placing order, each item's lines
/// joined by "\n".
QStringList PageTexts(const Document& document, int index);

/// The width in millimetres of `text` in `font`, as the layout measures it.
double TextWidth(const FontSpec& font, const QString& text);
/// The distance in millimetres between two lines of `font`.
double LineHeight(const FontSpec& font);

/// Registers the report font's files (DejaVu Sans, its bold and italic
/// faces) with the application once, when they are installed.
void EnsureFonts();

}  // namespace dx::report
