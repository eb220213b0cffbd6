// Pages as drawn: each line lands where QPainter::drawText puts it from its
// baseline, on a raster image and in a PDF rendered back by pdftoppm.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "report/Layout.h"
#include "report/Render.h"

using namespace dx::report;

namespace {

// Texts of every kind a page holds: aligned left, right and centred, bold,
// italic and underlined, wrapped, shortened and shrunk; Latvian letters, a
// tab, words written right to left and characters of other fonts. Each
// text comes twice, so that the second drawing reuses the first's glyphs.
Document textPages() {
    Definition d;
    d.name = "Zīmējums";
    d.detail =
        Band(BandKind::Detail, 16,
             {Item::Field(QRectF(0, 0, 40, 4), "T", {}, {8}),
              Item::Field(QRectF(45, 0, 40, 4), "T", {}, {9, true}, Qt::AlignRight),
              Item::Field(QRectF(90, 0, 40, 4), "T", {}, {7, false, true}, Qt::AlignHCenter),
              Item::Field(QRectF(135, 0, 45, 15), "T", {}, {8}).wrap(false),
              Item::Field(QRectF(0, 5, 25, 4), "N", {FormatKind::Number, 2}, {8}, Qt::AlignRight),
              Item::Field(QRectF(30, 5, 20, 4), "T", {}, {8}).shrink(6),
              Item::Field(QRectF(55, 5, 40, 4), "T", {}, {8, false, false, true}),
              Item::Field(QRectF(100, 5, 30, 4), "N", {FormatKind::Duration}, {8, true},
                          Qt::AlignHCenter)});
    Rows rows({"T", "N"});
    const char* texts[] = {"Jānis Bērziņš — ŽŅĢĶĻŪĀČĒĪŠ žņģķļūāčēīš",
                           "a\tb “pēdiņas” № 5",
                           "שלום Rīga 12",
                           "∮ ℵ 中 ✓ ½",
                           "Konsultācija par tīkla iekārtu nomaiņu birojā un noliktavā",
                           "Pirmā\u2028otrā ar mīk\u00ADsto defisi"};
    for (int twice = 0; twice < 2; ++twice)
        for (int i = 0; i < 6; ++i) rows.append({QString::fromUtf8(texts[i]), 1234.5 * i - 10});
    return Lay(d, rows, QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
}

// How the lines were drawn before their glyphs were kept: drawText from
// each line's baseline, the width of a line not aligned left measured.
void DrawWithDrawText(QPainter& painter, const Document& document, int index) {
    QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QPen(Qt::black, std::max(0.2 * sx, 1.0)));
    for (const PlacedItem& item : document.pages[index].items) {
        ASSERT_EQ(item.kind, ItemKind::Text);
        painter.setFont(item.font.font());
        const QFontMetricsF metrics(painter.font(), device);
        const QRectF r(item.rect.left() * sx, item.rect.top() * sy, item.rect.width() * sx,
                       item.rect.height() * sy);
        for (int i = 0; i < item.lines.size(); ++i) {
            double x = r.left();
            const double free = r.width() - metrics.horizontalAdvance(item.lines[i]);
            if (item.align & Qt::AlignRight) x += free;
            if (item.align & Qt::AlignHCenter) x += free / 2;
            painter.drawText(QPointF(x, r.top() + i * item.lineHeight * sy + metrics.ascent()),
                             item.lines[i]);
        }
    }
}

QImage Sheet(double dpi) {
    QImage image(int(210 / 25.4 * dpi), int(297 / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}

int DifferentPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Page 1 of a PDF as a grey picture at 300 dpi.
QByteArray Rendered(const QString& pdf) {
    QProcess p;
    p.start("pdftoppm", {"-r", "300", "-gray", "-f", "1", "-l", "1", pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

TEST(DrawnPage, LinesLandWhereDrawTextPutsThemOnAnImage) {
    EnsureFonts();
    const Document doc = textPages();
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_TRUE(doc.unfit.size() >= 2) << "the definition shortens some texts";
    for (double dpi : {96.0, 150.0}) {
        QImage drawn = Sheet(dpi), expected = Sheet(dpi);
        {
            QPainter painter(&drawn);
            DrawPage(painter, doc, 0);
        }
        {
            QPainter painter(&expected);
            DrawWithDrawText(painter, doc, 0);
        }
        EXPECT_NE(expected, Sheet(dpi));
        EXPECT_EQ(DifferentPixels(drawn, expected), 0) << dpi << " dpi";
    }
}

TEST(DrawnPage, LinesLandWhereDrawTextPutsThemInAPdf) {
    const Document doc = textPages();
    QTemporaryDir dir;
    const QString drawn = dir.filePath("drawn.pdf"), expected = dir.filePath("expected.pdf");
    WritePdf(doc, drawn);
    {
        QPdfWriter writer(expected);
        writer.setResolution(1200);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        DrawWithDrawText(painter, doc, 0);
    }
    const QByteArray picture = Rendered(drawn);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_TRUE(picture == Rendered(expected)) << "page 1 differs";
}

}  // namespace
