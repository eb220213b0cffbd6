#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "report/Definition.h"

class QPainter;

namespace dx::report {

/// How a chart shows its series.
enum class ChartKind {
    Bars,         ///< a bar per series side by side in each category
    StackedBars,  ///< the series stacked into one bar per category
    Line,         ///< a line per series through the categories (months, say)
};

/// One series: a value per category (missing values count as 0).
struct ChartSeries {
    QString name;
    QColor color;
    std::vector<double> values;
};

/// What a chart shows, independent of where it is drawn: on screen through
/// `widgets::ChartView`, on paper as a report item (`Item::ChartBox`).
struct Chart {
    ChartKind kind = ChartKind::Bars;
    QString title;
    QStringList categories;
    std::vector<ChartSeries> series;
    /// How values print on the axis and above the bars (Latvian numbers by
    /// default: "1 234,5").
    Format format{FormatKind::Number, 0, false, true};
    /// The figures above the bars (a stack's total above the stack).
    bool valueLabels = true;
    /// A legend under the plot; by default when there are several series.
    std::optional<bool> legend;
    FontSpec font{7};

    double value(int series, int category) const;
};

/// How long texts are where the chart is drawn: widths and line heights of a
/// font in the drawing's units, and how many units make a millimetre (the
/// gaps and marks are sized in millimetres).
struct ChartMeasure {
    std::function<double(const FontSpec&, const QString&)> width;
    std::function<double(const FontSpec&)> lineHeight;
    double unitsPerMm = 1;
};

/// A text of a chart on one line, within its box (ending with "…" when it
/// was too long).
struct ChartText {
    enum Role { Title, Tick, Category, Value, Legend };
    Role role = Title;
    QRectF rect;
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    FontSpec font;
};

struct ChartBar {
    QRectF rect;
    int series = 0;
    int category = 0;
    double value = 0;
    QColor color;
};

struct ChartSegment {
    QPointF from, to;
    QColor color;
    double width = 0;  ///< in units
};

struct ChartPolyline {
    int series = 0;
    QColor color;
    std::vector<QPointF> points;  ///< one per category
};

struct ChartSwatch {
    QRectF rect;
    QColor color;
};

/// A chart laid out in a box of a given size: everything in the drawing's
/// units from the box's top-left corner. Window-free, so it is tested as it is.
struct ChartGeometry {
    QSizeF size;
    QRectF plot;  ///< the area the values are drawn in
    double low = 0, high = 1, step = 1;
    std::vector<double> ticks;           ///< the axis values, bottom to top
    double markRadius = 0;               ///< the radius of a line chart's points
    std::vector<ChartSegment> segments;  ///< grid, axis and zero line
    std::vector<ChartBar> bars;
    std::vector<ChartPolyline> polylines;
    std::vector<ChartSwatch> swatches;
    std::vector<ChartText> texts;

    /// The vertical position of `value`.
    double y(double value) const;
};

/// Lays `chart` out in a box of `size`. The axis runs from a round value at
/// or below the lowest value (0 at most) to one at or above the highest (0
/// at least), in steps of 1, 2 or 5 times a power of ten, as many as the
/// height holds; all zero gives 0 to 1 (a whole step for whole numbers).
/// A category's label breaks into at most two lines and ends with "…" when
/// still too long; a figure is printed above its bar only when it fits its
/// width.
ChartGeometry LayChart(const Chart& chart, QSizeF size, const ChartMeasure& measure);

/// What lies under `point`: a bar (series and category), a line's point, or
/// a category's label (series -1).
struct ChartHit {
    int series = -1;
    int category = -1;
    bool operator==(const ChartHit&) const = default;
};
std::optional<ChartHit> ChartHitAt(const ChartGeometry& geometry, QPointF point);

/// Draws the geometry with its top-left corner at `origin` (device units),
/// `scale` device units per geometry unit; fonts are in points, so the
/// device decides their size.
void PaintChart(QPainter& painter, const ChartGeometry& geometry, QPointF origin = {},
                double scale = 1);

/// The geometry as text, one thing a line (for tests).
QString DumpChart(const ChartGeometry& geometry);

/// The colours the program's charts use, in order.
QColor ChartColor(int index);

}  // namespace dx::report
