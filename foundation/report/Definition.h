#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dx::report {

/// The family every report prints in; its files are embedded in a PDF.
inline constexpr const char* kFontFamily = "DejaVu Sans";

enum class Orientation { Portrait, Landscape };

/// An A4 sheet and its margins, in millimetres.
struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    double left = 15, top = 12, right = 12, bottom = 12;

    QSizeF size() const {
        return orientation == Orientation::Portrait ? QSizeF(210, 297) : QSizeF(297, 210);
    }
    double contentWidth() const { return size().width() - left - right; }
};

/// How a value becomes text.
enum class FormatKind {
    Plain,     ///< text as it is; numbers without a fixed number of decimals
    Date,      ///< "dd.mm.yyyy"
    DateTime,  ///< "dd.mm.yyyy hh:mm"
    Number,    ///< `decimals` places, "." as the decimal separator
    Duration,  ///< hours (a double) as "h:mm"
};

struct Format {
    FormatKind kind = FormatKind::Plain;
    int decimals = 2;
    /// Zero prints as nothing (numbers and durations).
    bool blankZero = false;
    /// A number in the Latvian way: thousands set apart by a blank, ","
    /// before the decimals ("12 345,60").
    bool latvian = false;
};

/// A value as the report prints it with `format`; null prints empty.
QString FormatValue(const QVariant& value, const Format& format);

/// The font of a text item: DejaVu Sans in points.
struct FontSpec {
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    /// The font at `size` points (the painter's device decides the pixels).
    QFont font() const;
};

struct Chart;

/// A chart item is laid out in its box by `LayChart` (report/Chart.h).
enum class ItemKind { Text, Line, Rect, Image, Chart };

/// Which rows a sum item adds up; each is reset where its scope starts.
enum class SumScope {
    None,
    Report,  ///< every row so far
    Group,   ///< the rows of the current group of level `group` (0 the outermost)
    Page,    ///< the rows placed on the current page
};

/// One thing printed in a band. Positions are millimetres from the band's
/// top-left corner.
///
/// A text never leaves its box and is never cut without a sign. A figure (a
/// number, duration, date or sum) is never broken or shortened: when it is
/// wider than its box the layout widens the box away from its alignment and
/// lists the item as unfit, a fault of the definition. Any other text, by the
/// item's choice: breaks into lines at blanks (`wordWrap`; inside a word only
/// when the word alone is wider than the box), growing the band
/// (`autoHeight`); or stays on its lines, set in a smaller font down to
/// `minFontSize` when given, ending with "…" where it still does not fit.
///
/// A text item prints `text`, with "{page}", "{pages}", "{date}" and "{time}"
/// replaced by the page number, the page count and the print date and time,
/// and "{value}" by the formatted value (of `field`, or of the sum). An item
/// with a field or a sum and a text without "{value}" prints the text
/// followed by the value.
struct Item {
    ItemKind kind = ItemKind::Text;
    QString name;  ///< for before-print handlers that change the item
    QRectF rect;
    QString text;
    QString field;
    SumScope sum = SumScope::None;
    int group = 0;
    Format format;
    Qt::Alignment align = Qt::AlignLeft;
    FontSpec font;
    /// Breaks the text into lines within the item's width.
    bool wordWrap = false;
    /// Grows the item (and the band) to hold every line; a band higher than
    /// the rest of the page continues on the next one.
    bool autoHeight = false;
    /// The smallest font size in points a text too wide for its box may be
    /// set in before it is shortened with "…"; 0 keeps the item's size.
    double minFontSize = 0;
    /// The column's own title in a table export, where the column header's
    /// caption stands over several columns ("norm.", "ceļā", ...).
    QString caption;
    /// Pen width in millimetres for lines, rectangles and a text item's frame.
    double penWidth = 0.2;
    /// A text item framed by a rectangle.
    bool frame = false;
    /// A rectangle filled with this colour (none when invalid).
    QColor fill;
    QImage image;
    std::shared_ptr<const Chart> chart;

    // Builders, so definitions read as lists of items.
    static Item Label(QRectF rect, QString text, FontSpec font = {},
                      Qt::Alignment align = Qt::AlignLeft);
    static Item Field(QRectF rect, QString field, Format format = {}, FontSpec font = {},
                      Qt::Alignment align = Qt::AlignLeft);
    static Item Sum(QRectF rect, QString field, SumScope scope, int group = 0,
                    Format format = {FormatKind::Number, 2}, FontSpec font = {},
                    Qt::Alignment align = Qt::AlignRight);
    static Item HLine(double x, double y, double width, double pen = 0.2);
    static Item Box(QRectF rect, double pen = 0.2);
    static Item Picture(QRectF rect, QImage image);
    /// A chart drawn in `rect` (its title, axis, labels and legend within).
    static Item ChartBox(QRectF rect, Chart chart);

    Item& wrap(bool autoGrow = true) {
        wordWrap = true;
        autoHeight = autoGrow;
        return *this;
    }
    Item& shrink(double smallest) {
        minFontSize = smallest;
        return *this;
    }
    Item& titled(QString title) {
        caption = std::move(title);
        return *this;
    }
    Item& named(QString n) {
        name = std::move(n);
        return *this;
    }
    Item& framed() {
        frame = true;
        return *this;
    }
};

class BandContext;

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    Child,
    GroupFooter,
    Summary,
    PageFooter,
};

/// A horizontal strip of the page printed at its moment (see BandKind).
struct Band {
    BandKind kind = BandKind::Detail;
    double height = 5;
    std::vector<Item> items;
    /// Begins a new page first (unless the page is still empty).
    bool startNewPage = false;
    /// A group header: stays on one page with the first row of its group.
    /// A detail band: stays on one page with its child bands.
    bool keepTogether = false;
    /// Called before each printing with the band's items to print (which it
    /// may change); returning false leaves the band out this time.
    std::function<bool(BandContext&)> beforePrint;

    Band() = default;
    Band(BandKind k, double h, std::vector<Item> i = {})
        : kind(k), height(h), items(std::move(i)) {}
};

/// A change of `key` (a field) starts a new group: its footer closes the
/// previous one and its header opens the next. Groups nest in the order
/// given, the first the outermost.
///
/// Where a group continues on the next page, its header is printed again
/// with "(turpinājums)"; its footer is kept on the page with at least the
/// group's last detail row.
struct Group {
    QString key;
    std::optional<Band> header;
    std::optional<Band> footer;
    /// The group's title as a column of a table export ("Klients").
    QString caption;
};

/// A banded report: which bands there are, on what page.
struct Definition {
    QString name;  ///< the document's title (the PDF's title, the preview's caption)
    PageSetup page;
    std::optional<Band> title;  ///< once, on the first page below the page header
    std::optional<Band> pageHeader;
    std::optional<Band> columnHeader;  ///< on every page below the page header
    std::vector<Group> groups;
    std::optional<Band> detail;
    std::vector<Band> children;  ///< after each detail band, in order
    std::optional<Band> summary;
    std::optional<Band> pageFooter;  ///< at the foot of every page
    /// Printed after the title and column header when there are no rows.
    QString emptyText = QStringLiteral("Nav datu, ko drukāt.");
};

}  // namespace dx::report
