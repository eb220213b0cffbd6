#include "report/Render.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <optional>

#include "report/Chart.h"
#include "util/Progress.h"

namespace dx::report {
namespace {

bool SameFont(const FontSpec& a, const FontSpec& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

}  // namespace

void DrawPage(QPainter& painter, const Document& document, int index, QPointF origin) {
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
    // The font of the text items drawn last, with its metrics on this device:
    // most items of a page share a few fonts.
    std::optional<FontSpec> font;
    std::optional<QFontMetricsF> metrics;
    for (const PlacedItem& item : document.pages[index].items) {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(item.penWidth * sx, 1.0));
        painter.setPen(pen);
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
                break;
            case ItemKind::Text: {
                if (item.frame) painter.drawRect(r);
                if (!font || !SameFont(*font, item.font)) {
                    font = item.font;
                    painter.setFont(item.font.font());
                    metrics.emplace(painter.font(), device);
                }
                // Each line is drawn from its baseline as laid out: never
                // laid out again (as a text in a box would be), only the
                // width of a line not aligned left is measured.
                const Qt::Alignment horizontal = item.align & Qt::AlignHorizontal_Mask;
                for (int i = 0; i < item.lines.size(); ++i) {
                    const QString& line = item.lines[i];
                    if (line.isEmpty()) continue;
                    double x = r.left();
                    if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
                        const double free = r.width() - metrics->horizontalAdvance(line);
                        x += horizontal & Qt::AlignRight ? free : free / 2;
                    }
                    painter.drawText(
                        QPointF(x, r.top() + i * item.lineHeight * sy + metrics->ascent()), line);
                }
                break;
            }
        }
    }
    painter.restore();
}

void DrawDocument(QPagedPaintDevice& device, const Document& document, util::Progress* progress) {
    QPainter painter;
    if (!painter.begin(&device)) throw WriteError(QStringLiteral("Neizdevās sākt drukāšanu."));
    if (progress) progress->setRange(0, document.pageCount());
    for (int i = 0; i < document.pageCount(); ++i) {
        if (progress) {
            if (progress->cancelled()) {
                painter.end();
                throw Cancelled{};
            }
            progress->setValue(i);
        }
        if (i > 0) device.newPage();
        DrawPage(painter, document, i);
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
