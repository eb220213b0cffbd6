// Scanned pictures: whatever Qt reads is stored as a BMP file in the
// smallest form that keeps its pixels; a file that is no picture is refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "documents/logic/ScannedImage.h"

using namespace dx::documents;

namespace {

int BitsPerPixel(const QByteArray& bmp) {
    if (bmp.size() < 30 || !bmp.startsWith("BM")) return -1;
    return quint8(bmp[28]) | (quint8(bmp[29]) << 8);
}

bool SamePixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// A page-like picture: text strokes on paper, in the colours given.
QImage Page(QRgb ink, QRgb paper, QRgb third) {
    QImage image(123, 77, QImage::Format_RGB32);  // widths that need row padding
    image.fill(paper);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if ((x * 7 + y * 3) % 11 == 0) image.setPixel(x, y, ink);
            if (x > 100 && y < 10) image.setPixel(x, y, third);
        }
    return image;
}

class ScannedImage : public ::testing::Test {
protected:
    QString save(const QImage& image, const char* name, const char* format) {
        const QString path = dir.filePath(name);
        QImageWriter writer(path, format);
        EXPECT_TRUE(writer.write(image)) << name << ": " << qPrintable(writer.errorString());
        return path;
    }
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ScannedImage, PicturesOfAnyFormatAreStoredAsBmpWithTheSamePixels) {
    const QImage colour = Page(qRgb(200, 30, 40), qRgb(255, 255, 255), qRgb(10, 120, 250));
    const QImage grey = Page(qRgb(60, 60, 60), qRgb(250, 250, 250), qRgb(128, 128, 128));
    QImage mono = Page(qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0))
                      .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    ASSERT_EQ(mono.depth(), 1);
    struct Case {
        const char* name;
        QImage image;
        const char* format;
        int bits;
    };
    const Case cases[] = {
        {"scan.png", colour, "png", 24},
        {"scan-grey.png", grey, "png", 8},
        {"scan-bw.tif", mono, "tiff", 1},
        {"scan-bw.png", mono.convertToFormat(QImage::Format_RGB32), "png", 1},
        {"scan.bmp", grey, "bmp", 8},
        // An icon is a picture like any other (once it left the column empty).
        {"scan.ico", colour.copy(0, 0, 32, 32), "ico", 24},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> stored = ReadPictureFile(save(c.image, c.name, c.format));
        ASSERT_TRUE(stored) << c.name;
        EXPECT_EQ(BitsPerPixel(*stored), c.bits) << c.name;
        const QImage back = PictureOf(*stored);
        EXPECT_TRUE(SamePixels(back, c.image)) << c.name;
    }
}

TEST_F(ScannedImage, BlackAndWhitePageTakesOneBitAPixel) {
    // An A4 page at 100 dpi: 1 bit a pixel is some 100 KB where 24 bits
    // would be 2.6 MB.
    QImage page(827, 1169, QImage::Format_RGB32);
    page.fill(Qt::white);
    for (int y = 100; y < 1000; y += 12)
        for (int x = 80; x < 700; ++x) page.setPixel(x, y, qRgb(0, 0, 0));
    const QByteArray bmp = BmpFile(page);
    EXPECT_EQ(BitsPerPixel(bmp), 1);
    EXPECT_LT(bmp.size(), 130'000);
    EXPECT_TRUE(SamePixels(PictureOf(bmp), page));
}

TEST_F(ScannedImage, TransparencyIsStoredAsItShowsOnWhitePaper) {
    QImage image(4, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(0, 0, 0, 255));
    const QByteArray bmp = BmpFile(image);
    EXPECT_EQ(BitsPerPixel(bmp), 1);
    const QImage back = PictureOf(bmp).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(back.pixel(3, 0), qRgb(255, 255, 255));
}

TEST_F(ScannedImage, FileThatIsNoPictureIsRefused) {
    // An enhanced metafile's header: Qt has no reader for it.
    QByteArray emf(88, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    EXPECT_FALSE(ReadPictureFile(write("scan.emf", emf)));
    EXPECT_FALSE(ReadPictureFile(write("notes.txt", "not a picture at all")));
    EXPECT_FALSE(ReadPictureFile(dir.filePath("missing.png")));
    EXPECT_TRUE(PictureOf({}).isNull());
}

}  // namespace
