/*
 * Lays out a bar, stacked-bar or line chart as plain geometry and then draws, hit-tests or dumps
 * that geometry. LayChart does all the measuring through a ChartMeasure. It puts the title at the
 * top, legend rows at the bottom, category labels above the legend and tick labels on the left.
 * Then it fits a value axis of 1, 2 or 5 times ten steps into the plot that is left. The resulting
 * ChartGeometry is the only input to PaintChart, which scales it from an origin, to ChartHitAt,
 * which maps a point in layout units back to a series and category, and to DumpChart, which prints
 * it as text.
 */
#include "report/Chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace dx::report {
namespace {

const QChar kEllipsis(0x2026);

// The longest start of `text` that fits `width`, ending with "…" when cut.
QString Shortened(const QString& text, double width, const FontSpec& font, const ChartMeasure& m) {
    if (m.width(font, text) <= width) return text;
    QString cut = text;
    while (!cut.isEmpty() && m.width(font, cut + kEllipsis) > width) cut.chop(1);
    return cut.isEmpty() ? QString() : cut.trimmed() + kEllipsis;
}

// The label broken into at most two lines at a blank, each within `width`.
QStringList CategoryLines(const QString& text, double width, const FontSpec& font,
                          const ChartMeasure& m) {
    if (m.width(font, text) <= width) return {text};
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    QString first;
    int used = 0;
    for (; used < words.size(); ++used) {
        const QString next = first.isEmpty() ? words[used] : first + ' ' + words[used];
        // Words are taken greedily for the first line; whatever does not fit goes to the second,
        // which is shortened with "…" if still too wide.
        if (m.width(font, next) > width) break;
        first = next;
    }
    // A first word wider than the slot gives a single shortened line instead.
    if (first.isEmpty()) return {Shortened(text, width, font, m)};
    const QString rest = words.mid(used).join(' ');
    if (rest.isEmpty()) return {first};
    return {first, Shortened(rest, width, font, m)};
}

// A step of 1, 2 or 5 times a power of ten at least `raw`.
double NiceStep(double raw, bool whole) {
    if (raw <= 0) return 1;
    // For example raw 3.7 gives power 1, and the first factor at or above 3.7 is 5, so the step is
    // 5; raw 0.37 gives 0.5. The tolerance lets raw 2 keep the step 2 despite rounding.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * power;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (f * power >= raw * (1 - 1e-9)) {
            step = f * power;
            break;
        }
    }
    // Whole-number formats never get a fractional step.
    return whole ? std::max(step, 1.0) : step;
}

bool WholeFormat(const Format& f) { return f.kind == FormatKind::Number && f.decimals <= 0; }

}  // namespace

double Chart::value(int s, int c) const {
    if (s < 0 || s >= int(series.size())) return 0;
    const auto& v = series[s].values;
    // A missing series or category, NaN or infinity reads as 0, so layout and labels never see a
    // non-finite value.
    return c >= 0 && c < int(v.size()) && std::isfinite(v[c]) ? v[c] : 0;
}

double ChartGeometry::y(double value) const {
    // A range with no height puts every value on the plot's bottom instead of dividing by zero.
    if (high <= low) return plot.bottom();
    return plot.bottom() - (value - low) / (high - low) * plot.height();
}

QColor ChartColor(int index) {
    static const QColor colors[] = {QColor(0x2e, 0x6f, 0xb7), QColor(0xe0, 0x8a, 0x1e),
                                    QColor(0x4c, 0xa1, 0x4f), QColor(0xc6, 0x3d, 0x3d),
                                    QColor(0x7b, 0x5a, 0xa6), QColor(0x7f, 0x7f, 0x7f)};
    const int n = int(std::size(colors));
    // Indices wrap both ways: 6 gives the first colour and -1 the last.
    return colors[((index % n) + n) % n];
}

ChartGeometry LayChart(const Chart& chart, QSizeF size, const ChartMeasure& m) {
    ChartGeometry g;
    g.size = size;
    const double mm = m.unitsPerMm;
    const double gap = 1.5 * mm;
    const FontSpec font = chart.font;
    // The title is 1.5 points larger than the chart font and bold.
    const FontSpec titleFont{font.size + 1.5, true};
    const double lh = m.lineHeight(font);
    const int categories = int(chart.categories.size());
    const int seriesCount = int(chart.series.size());

    double top = gap * 0.5;
    if (!chart.title.isEmpty()) {
        const double th = m.lineHeight(titleFont);
        g.texts.push_back({ChartText::Title, QRectF(0, top, size.width(), th),
                           Shortened(chart.title, size.width(), titleFont, m), Qt::AlignLeft,
                           titleFont});
        top += th + gap;
    }

    // The legend's entries, in rows under everything else.
    const bool legend = chart.legend.value_or(seriesCount > 1);
    struct Entry {
        double x;
        int row;
        QString text;
    };
    std::vector<Entry> entries;
    int legendRows = 0;
    if (legend && seriesCount > 0) {
        const double swatch = lh * 0.7;
        double x = 0;
        int row = 0;
        for (const ChartSeries& s : chart.series) {
            QString text = Shortened(s.name, size.width() - swatch - gap, font, m);
            const double w = swatch + gap * 0.6 + m.width(font, text) + 2 * gap;
            // An entry that would overrun the width starts a new row, unless it is first in its
            // row; a too-wide first entry stays there.
            if (x > 0 && x + w > size.width()) {
                ++row;
                x = 0;
            }
            entries.push_back({x, row, text});
            x += w;
        }
        legendRows = row + 1;
    }
    const double legendHeight = legendRows ? legendRows * lh + gap : 0;

    // The values' range.
    double lowest = 0, highest = 0;
    for (int c = 0; c < categories; ++c) {
        if (chart.kind == ChartKind::StackedBars) {
            double up = 0, down = 0;
            for (int s = 0; s < seriesCount; ++s) {
                const double v = chart.value(s, c);
                (v >= 0 ? up : down) += v;
            }
            lowest = std::min(lowest, down);
            highest = std::max(highest, up);
        } else {
            for (int s = 0; s < seriesCount; ++s) {
                lowest = std::min(lowest, chart.value(s, c));
                highest = std::max(highest, chart.value(s, c));
            }
        }
    }
    const bool whole = WholeFormat(chart.format);
    // An all-zero chart still gets the range 0 to 1.
    if (lowest == 0 && highest == 0) highest = 1;

    // The category labels' room: two lines when any label needs them.
    const double tickWidthGuess = m.width(font, FormatValue(highest, chart.format)) + gap;
    const double plotWidthGuess = std::max(size.width() - tickWidthGuess - gap, 1.0);
    const double slotGuess = categories ? plotWidthGuess / categories : plotWidthGuess;
    int labelLines = 1;
    for (const QString& c : chart.categories)
        if (CategoryLines(c, slotGuess - 0.5 * mm, font, m).size() > 1) labelLines = 2;
    const double labelHeight = categories ? labelLines * lh + gap * 0.5 : 0;

    const double plotTop = top + lh * 0.5;
    const double plotBottom = size.height() - legendHeight - labelHeight - gap * 0.5;
    const double plotHeight = std::max(plotBottom - plotTop, 1.0);

    // Steps: as many as the height holds with a label each, two to eight.
    const int wanted = std::clamp(int(plotHeight / (lh * 2.2)), 2, 8);
    double step = NiceStep((highest - lowest) / wanted, whole);
    double low = std::floor(lowest / step + 1e-9) * step;
    // For example lowest 0, highest 37 and 4 steps give raw 9.25, step 10, and an axis of 0 to 40
    // with ticks 0, 10, 20, 30, 40; the tolerances keep 40 from rounding up to 50.
    double high = std::ceil(highest / step - 1e-9) * step;
    if (high <= low) high = low + step;
    g.low = low;
    g.high = high;
    g.step = step;
    for (int i = 0; low + i * step <= high + step * 1e-9; ++i) g.ticks.push_back(low + i * step);

    double tickWidth = 0;
    QStringList tickTexts;
    for (double t : g.ticks) {
        // A tick that is zero up to rounding prints as 0, not as a tiny or negative figure.
        tickTexts << FormatValue(std::abs(t) < step * 1e-9 ? 0.0 : t, chart.format);
        tickWidth = std::max(tickWidth, m.width(font, tickTexts.back()));
    }
    // Tick labels never take more than half the width.
    const double plotLeft = std::min(tickWidth + gap, size.width() * 0.5);
    g.plot =
        QRectF(plotLeft, plotTop, std::max(size.width() - plotLeft - gap * 0.5, 1.0), plotHeight);

    const QColor grid(0xd8, 0xd8, 0xd8);
    for (size_t i = 0; i < g.ticks.size(); ++i) {
        const double y = g.y(g.ticks[i]);
        g.segments.push_back(
            {QPointF(g.plot.left(), y), QPointF(g.plot.right(), y), grid, 0.15 * mm});
        g.texts.push_back({ChartText::Tick, QRectF(0, y - lh / 2, plotLeft - gap * 0.5, lh),
                           tickTexts[int(i)], Qt::AlignRight, font});
    }
    // The vertical axis at the plot's left, then the zero line, drawn after the grid so they lie
    // over it.
    g.segments.push_back({QPointF(g.plot.left(), g.plot.top()),
                          QPointF(g.plot.left(), g.plot.bottom()), Qt::black, 0.2 * mm});
    g.segments.push_back(
        {QPointF(g.plot.left(), g.y(0)), QPointF(g.plot.right(), g.y(0)), Qt::black, 0.2 * mm});

    const double slot = categories ? g.plot.width() / categories : g.plot.width();
    for (int c = 0; c < categories; ++c) {
        const QStringList lines = CategoryLines(chart.categories[c], slot - 0.5 * mm, font, m);
        for (int i = 0; i < lines.size(); ++i)
            g.texts.push_back(
                {ChartText::Category,
                 QRectF(g.plot.left() + c * slot, g.plot.bottom() + gap * 0.5 + i * lh, slot, lh),
                 lines[i], Qt::AlignHCenter, font});
    }

    auto valueLabel = [&](double value, const QRectF& bar, double barTop, double barBottom) {
        // Zero values and charts without value labels get none.
        if (!chart.valueLabels || value == 0) return;
        const QString text = FormatValue(value, chart.format);
        // A figure wider than its bar's slot would run into the next one.
        const double room = chart.kind == ChartKind::StackedBars || chart.series.size() == 1
                                ? slot
                                : bar.width() + 0.5 * mm;
        if (m.width(font, text) > room) return;
        const double w = std::max(bar.width(), m.width(font, text));
        // Above a positive bar, below a negative one.
        const double y = value > 0 ? barTop - lh : barBottom;
        g.texts.push_back({ChartText::Value, QRectF(bar.center().x() - w / 2, y, w, lh), text,
                           Qt::AlignHCenter, font});
    };

    if (chart.kind == ChartKind::Line) {
        g.markRadius = 0.7 * mm;
        for (int s = 0; s < seriesCount; ++s) {
            ChartPolyline line{s, chart.series[s].color, {}};
            for (int c = 0; c < categories; ++c)
                line.points.push_back(
                    QPointF(g.plot.left() + (c + 0.5) * slot, g.y(chart.value(s, c))));
            g.polylines.push_back(std::move(line));
        }
    } else if (categories > 0 && seriesCount > 0) {
        // A group of side-by-side bars takes 80 % of its slot, and a single bar or a stack takes
        // 60 %, with each bar at most 14 mm wide.
        const double group = slot * (seriesCount > 1 && chart.kind == ChartKind::Bars ? 0.8 : 0.6);
        const double maxBar = 14 * mm;
        for (int c = 0; c < categories; ++c) {
            const double centre = g.plot.left() + (c + 0.5) * slot;
            if (chart.kind == ChartKind::StackedBars) {
                const double w = std::min(group, maxBar);
                double up = 0, down = 0;
                for (int s = 0; s < seriesCount; ++s) {
                    const double v = chart.value(s, c);
                    // The reference moves the positive or the negative running total, so each
                    // value stacks outward from zero on its own side.
                    double& base = v >= 0 ? up : down;
                    const double y0 = g.y(base), y1 = g.y(base + v);
                    g.bars.push_back({QRectF(QPointF(centre - w / 2, std::min(y0, y1)),
                                             QPointF(centre + w / 2, std::max(y0, y1))),
                                      s, c, v, chart.series[s].color});
                    base += v;
                }
                const QRectF stack(centre - w / 2, g.y(up), w, g.y(down) - g.y(up));
                // Stacks are labelled with their totals, the positive one above the stack and the
                // negative one below it.
                if (up != 0) valueLabel(up, stack, g.y(up), g.y(0));
                if (down != 0) valueLabel(down, stack, g.y(0), g.y(down));
            } else {
                const double w = std::min(group / seriesCount, maxBar);
                // The bars of one category are side by side, centred on the slot.
                const double left = centre - w * seriesCount / 2;
                for (int s = 0; s < seriesCount; ++s) {
                    const double v = chart.value(s, c);
                    const double y0 = g.y(0), y1 = g.y(v);
                    const QRectF r(QPointF(left + s * w, std::min(y0, y1)),
                                   QPointF(left + (s + 1) * w, std::max(y0, y1)));
                    g.bars.push_back({r, s, c, v, chart.series[s].color});
                    valueLabel(v, r, r.top(), r.bottom());
                }
            }
        }
    }

    // One entry was made per series in series order, so entry i uses the colour of series i.
    const double legendTop = size.height() - legendHeight + gap * 0.5;
    for (size_t i = 0; i < entries.size(); ++i) {
        const double swatch = lh * 0.7;
        const double y = legendTop + entries[i].row * lh;
        g.swatches.push_back(
            {QRectF(entries[i].x, y + (lh - swatch) / 2, swatch, swatch), chart.series[i].color});
        const double x = entries[i].x + swatch + gap * 0.6;
        g.texts.push_back({ChartText::Legend,
                           QRectF(x, y, m.width(font, entries[i].text) + 0.1 * mm, lh),
                           entries[i].text, Qt::AlignLeft, font});
    }
    return g;
}

std::optional<ChartHit> ChartHitAt(const ChartGeometry& g, QPointF p) {
    for (const ChartBar& b : g.bars) {
        // A thin bar is hit within a millimetre-sized band around it.
        QRectF r = b.rect;
        // A bar under 3 units high gets 1.5 units more above and below.
        if (r.height() < 3) r.adjust(0, -1.5, 0, 1.5);
        // Bars come first, then line points, then category labels; the first match wins, and
        // zero-valued bars are never hit.
        if (r.contains(p) && b.value != 0) return ChartHit{b.series, b.category};
    }
    for (const ChartPolyline& line : g.polylines)
        for (size_t c = 0; c < line.points.size(); ++c) {
            const QPointF d = line.points[c] - p;
            // The hit radius is three mark radii, but never under 4 units.
            if (std::hypot(d.x(), d.y()) <= std::max(g.markRadius * 3, 4.0))
                return ChartHit{line.series, int(c)};
        }
    for (const ChartText& t : g.texts) {
        // A label's box is its category's slot.
        if (t.role != ChartText::Category || !t.rect.contains(p) || t.rect.width() <= 0) continue;
        // The slot index is rounded from the label box's left edge; a hit on a label gives series
        // -1, meaning the whole category.
        return ChartHit{-1, int((t.rect.left() - g.plot.left()) / t.rect.width() + 0.5)};
    }
    return std::nullopt;
}

void PaintChart(QPainter& painter, const ChartGeometry& g, QPointF origin, double scale) {
    // Layout units map to the device through origin + point × scale.
    auto pt = [&](QPointF p) { return origin + p * scale; };
    auto rect = [&](const QRectF& r) { return QRectF(pt(r.topLeft()), r.size() * scale); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const ChartSegment& s : g.segments) {
        QPen pen(s.color);
        // Pens are at least one device unit wide, so thin lines stay visible when the scale is
        // small.
        pen.setWidthF(std::max(s.width * scale, 1.0));
        painter.setPen(pen);
        painter.drawLine(pt(s.from), pt(s.to));
    }
    // Later groups are drawn over earlier ones: grid and axes, bars, lines with their marks,
    // swatches, then all texts.
    painter.setPen(Qt::NoPen);
    for (const ChartBar& b : g.bars) {
        painter.setBrush(b.color);
        painter.drawRect(rect(b.rect));
    }
    for (const ChartPolyline& line : g.polylines) {
        QPen pen(line.color);
        pen.setWidthF(std::max(g.markRadius * 0.6 * scale, 1.5));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (size_t i = 1; i < line.points.size(); ++i)
            painter.drawLine(pt(line.points[i - 1]), pt(line.points[i]));
        painter.setBrush(line.color);
        for (const QPointF& p : line.points)
            painter.drawEllipse(pt(p), g.markRadius * scale, g.markRadius * scale);
    }
    painter.setPen(Qt::NoPen);
    for (const ChartSwatch& s : g.swatches) {
        painter.setBrush(s.color);
        painter.drawRect(rect(s.rect));
    }
    painter.setPen(Qt::black);
    for (const ChartText& t : g.texts) {
        painter.setFont(t.font.font());
        painter.drawText(rect(t.rect),
                         int(t.align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip,
                         t.text);
    }
    painter.restore();
}

QString DumpChart(const ChartGeometry& g) {
    // One decimal for positions; axis values and bar values are printed in full.
    auto n = [](double v) { return QString::number(v, 'f', 1); };
    QString out =
        QStringLiteral("plot %1 %2 %3 %4 axis %5..%6 step %7\n")
            .arg(n(g.plot.left()), n(g.plot.top()), n(g.plot.width()), n(g.plot.height()),
                 QString::number(g.low), QString::number(g.high), QString::number(g.step));
    for (const ChartBar& b : g.bars)
        out += QStringLiteral("bar s%1 c%2 %3: %4 %5 %6 %7\n")
                   .arg(b.series)
                   .arg(b.category)
                   .arg(QString::number(b.value), n(b.rect.left()), n(b.rect.top()),
                        n(b.rect.width()), n(b.rect.height()));
    for (const ChartPolyline& l : g.polylines) {
        out += QStringLiteral("line s%1:").arg(l.series);
        for (const QPointF& p : l.points) out += QStringLiteral(" %1,%2").arg(n(p.x()), n(p.y()));
        out += '\n';
    }
    // Names the roles in the enum's order, indexed by the role's value.
    static const char* roles[] = {"title", "tick", "category", "value", "legend"};
    for (const ChartText& t : g.texts)
        out +=
            QStringLiteral("%1 %2 %3: %4\n")
                .arg(QString::fromLatin1(roles[t.role]), n(t.rect.left()), n(t.rect.top()), t.text);
    return out;
}

}  // namespace dx::report
