/*
 * Turns pictures into the BMP bytes that the SCANNED column holds, and turns them back.
 * Transparency is first flattened onto white, and FormOf then scans the pixels to pick the
 * smallest form that keeps the picture. BmpFile converts to that form and encodes it into memory
 * through a QBuffer. ReadPictureFile chains reading a file with BmpFile, and PictureOf decodes
 * stored bytes back.
 */
#include "documents/logic/ScannedImage.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QPainter>

namespace dx::documents {
namespace {

// A picture with its transparency laid on white paper, as 32-bit pixels.
QImage OnWhite(const QImage& image) {
    // A picture with transparency is painted over white, so a transparent pixel counts as white
    // paper.
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

// Entry i is the grey (i, i, i), so an 8-bit conversion of a grey picture keeps every level
// exactly.
QVector<QRgb> GreyPalette() {
    QVector<QRgb> palette(256);
    for (int i = 0; i < 256; ++i) palette[i] = qRgb(i, i, i);
    return palette;
}

}  // namespace

// A null picture counts as colour. The scan stops at the first pixel whose red, green and blue
// differ; a pixel such as (128,128,128) makes the picture grey unless a colour pixel follows.
BmpForm FormOf(const QImage& image) {
    if (image.isNull()) return BmpForm::Colour;
    const QImage flat = OnWhite(image);
    bool blackWhite = true;
    for (int y = 0; y < flat.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const QRgb p = line[x];
            const int r = qRed(p);
            if (r != qGreen(p) || r != qBlue(p)) return BmpForm::Colour;
            if (r != 0 && r != 255) blackWhite = false;
        }
    }
    return blackWhite ? BmpForm::BlackWhite : BmpForm::Grey;
}

QByteArray BmpFile(const QImage& image) {
    if (image.isNull()) return {};
    const QImage flat = OnWhite(image);
    QImage stored;
    switch (FormOf(flat)) {
        case BmpForm::BlackWhite:
            stored = flat.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                          Qt::ThresholdDither);
            break;
        case BmpForm::Grey:
            stored = flat.convertToFormat(QImage::Format_Indexed8, GreyPalette(),
                                          Qt::ThresholdDither);
            break;
        case BmpForm::Colour:
            stored = flat;
            break;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An encoding failure gives empty bytes, the same result as a null picture.
    if (!stored.save(&buffer, "BMP")) return {};
    return bytes;
}

std::optional<QByteArray> ReadPictureFile(const QString& path) {
    QImageReader reader(path);
    // The orientation stored in the file is applied, so a rotated photo is stored upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    QByteArray bmp = BmpFile(image);
    if (bmp.isEmpty()) return std::nullopt;
    return bmp;
}

QImage PictureOf(const QByteArray& stored) {
    if (stored.isEmpty()) return {};
    return QImage::fromData(stored);
}

}  // namespace dx::documents
