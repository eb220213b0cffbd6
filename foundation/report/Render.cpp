#include "report/Render.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "report/Chart.h"
#include "report/TextHash.h"
#include "util/Progress.h"

namespace dx::report {
namespace {

bool SameFont(const FontSpec& a, const FontSpec& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

// The glyphs of the lines drawn on one device, shaped once per font: a
// report repeats most of its texts (dates, names, kinds of work) on every
// page, and shaping a text again gives the same glyphs. Each is drawn from
// its baseline exactly as QPainter::drawText would place it.
class Glyphs {
public:
    Glyphs(QPaintDevice* device, Qt::LayoutDirection direction)
        : m_device(device), m_direction(direction) {}

    struct Text {
        QList<QGlyphRun> runs;
        double baseline = 0;  ///< the runs' baseline from their top
        double width = -1;    ///< device pixels; measured when first asked
    };

    struct Face {
        QFont font;  ///< as on the device
        QFontMetricsF metrics;
        std::unordered_map<QString, Text, TextHash> texts;
    };

    Face& face(const FontSpec& wanted) {
        if (m_last && SameFont(m_lastSpec, wanted)) return *m_last;
        auto it = std::find_if(m_faces.begin(), m_faces.end(),
                               [&](const auto& f) { return SameFont(f.first, wanted); });
        if (it == m_faces.end()) {
            const QFont font(wanted.font(), m_device);
            m_faces.emplace_back(
                wanted, std::make_unique<Face>(Face{font, QFontMetricsF(font, m_device), {}}));
            it = std::prev(m_faces.end());
        }
        m_lastSpec = wanted;
        m_last = it->second.get();
        return *m_last;
    }

    Text& text(Face& face, const QString& line) {
        const auto known = face.texts.find(line);
        if (known != face.texts.end()) return known->second;
        // Bounded, for a report of many different texts.
        if (face.texts.size() >= kRemembered) face.texts.clear();
        Text shaped;
        if (face.font.underline()) return face.texts.emplace(line, std::move(shaped)).first->second;
        QTextLayout layout(line, face.font, m_device);
        QTextOption option;
        // In the painter's direction and from the left, as drawText lays
        // out a line.
        option.setTextDirection(m_direction);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        // One line, unless the text holds a line separator: what follows it
        // goes on along the same baseline.
        double x = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setNumColumns(std::numeric_limits<int>::max());
            l.setPosition(QPointF(x, 0));
            if (l.lineNumber() == 0) shaped.baseline = l.ascent();
            x += l.naturalTextWidth();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            for (QGlyphRun run : l.glyphRuns()) {
                // Every line on the first line's baseline.
                if (i > 0) {
                    QList<QPointF> positions = run.positions();
                    for (QPointF& p : positions) p.ry() += shaped.baseline - l.ascent();
                    run.setPositions(positions);
                }
                shaped.runs.append(run);
            }
        }
        return face.texts.emplace(line, std::move(shaped)).first->second;
    }

    double width(Face& face, Text& text, const QString& line) {
        if (text.width < 0) text.width = face.metrics.horizontalAdvance(line);
        return text.width;
    }

private:
    static constexpr size_t kRemembered = 20000;

    QPaintDevice* m_device;
    Qt::LayoutDirection m_direction;
    std::vector<std::pair<FontSpec, std::unique_ptr<Face>>> m_faces;
    FontSpec m_lastSpec;
    Face* m_last = nullptr;
};

void DrawPageWith(QPainter& painter, Glyphs& glyphs, const Document& document, int index,
                  QPointF origin) {
    if (index < 0 || index >= document.pageCount()) return;
    QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    auto toDevice = [&](const QRectF& mm) {
        return QRectF(origin.x() + mm.left() * sx, origin.y() + mm.top() * sy, mm.width() * sx,
                      mm.height() * sy);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The pen's width as last set (every item draws in black); a chart
    // sets its own pens.
    double penWidth = -1;
    for (const PlacedItem& item : document.pages[index].items) {
        if (item.penWidth != penWidth) {
            QPen pen(Qt::black);
            pen.setWidthF(std::max(item.penWidth * sx, 1.0));
            painter.setPen(pen);
            penWidth = item.penWidth;
        }
        painter.setBrush(Qt::NoBrush);
        const QRectF r = toDevice(item.rect);
        switch (item.kind) {
            case ItemKind::Line:
                painter.drawLine(r.topLeft(), QPointF(r.right(), r.top()));
                break;
            case ItemKind::Rect:
                if (item.fill.isValid()) painter.setBrush(item.fill);
                painter.drawRect(r);
                break;
            case ItemKind::Image:
                if (!item.image.isNull()) {
                    QSizeF size = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    painter.drawImage(QRectF(r.topLeft(), size), item.image);
                }
                break;
            case ItemKind::Chart:
                if (item.chart) PaintChart(painter, *item.chart, r.topLeft(), sx);
                penWidth = -1;
                break;
            case ItemKind::Text: {
                if (item.frame) painter.drawRect(r);
                Glyphs::Face& face = glyphs.face(item.font);
                // Each line is drawn from its baseline as laid out: never
                // laid out again (as a text in a box would be), only the
                // width of a line not aligned left is measured.
                const Qt::Alignment horizontal = item.align & Qt::AlignHorizontal_Mask;
                for (int i = 0; i < item.lines.size(); ++i) {
                    const QString& line = item.lines[i];
                    if (line.isEmpty()) continue;
                    Glyphs::Text& text = glyphs.text(face, line);
                    double x = r.left();
                    if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
                        const double free = r.width() - glyphs.width(face, text, line);
                        x += horizontal & Qt::AlignRight ? free : free / 2;
                    }
                    const double baseline =
                        r.top() + i * item.lineHeight * sy + face.metrics.ascent();
                    if (item.font.underline) {
                        // The line under the text as drawText draws it (as
                        // long as the advances, not the glyphs' boxes).
                        painter.setFont(face.font);
                        painter.drawText(QPointF(x, baseline), line);
                        continue;
                    }
                    for (const QGlyphRun& run : text.runs)
                        painter.drawGlyphRun(QPointF(x, baseline - text.baseline), run);
                }
                break;
            }
        }
    }
    painter.restore();
}

}  // namespace

void DrawPage(QPainter& painter, const Document& document, int index, QPointF origin) {
    Glyphs glyphs(painter.device(), painter.layoutDirection());
    DrawPageWith(painter, glyphs, document, index, origin);
}

void DrawDocument(QPagedPaintDevice& device, const Document& document, util::Progress* progress) {
    QPainter painter;
    if (!painter.begin(&device)) throw WriteError(QStringLiteral("Neizdevās sākt drukāšanu."));
    if (progress) progress->setRange(0, document.pageCount());
    // Shaped once for the whole document.
    Glyphs glyphs(&device, painter.layoutDirection());
    for (int i = 0; i < document.pageCount(); ++i) {
        if (progress) {
            if (progress->cancelled()) {
                painter.end();
                throw Cancelled{};
            }
            progress->setValue(i);
        }
        if (i > 0) device.newPage();
        DrawPageWith(painter, glyphs, document, i, {});
    }
    painter.end();
}

void WritePdf(const Document& document, const QString& path, util::Progress* progress) {
    EnsureFonts();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw WriteError(QStringLiteral("Neizdevās ierakstīt failu \"%1\": %2")
                             .arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(document.name);
        writer.setCreator(QStringLiteral("Dorvinex"));
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4),
            document.page.orientation == Orientation::Portrait ? QPageLayout::Portrait
                                                               : QPageLayout::Landscape,
            QMarginsF(0, 0, 0, 0)));
        DrawDocument(writer, document, progress);
    }
    if (!file.commit())
        throw WriteError(QStringLiteral("Neizdevās ierakstīt failu \"%1\": %2")
                             .arg(path, file.errorString()));
}

}  // namespace dx::report
