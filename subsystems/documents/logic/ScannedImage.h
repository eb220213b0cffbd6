#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace dx::documents {

/// How a scanned picture is stored: the smallest BMP form that keeps it.
enum class BmpForm {
    BlackWhite,  ///< 1 bit per pixel
    Grey,        ///< 8 bits per pixel, a grey palette
    Colour,      ///< 24 bits per pixel
};

/// The form a picture needs: black-and-white when every pixel is black or
/// white, grey when every pixel is grey, else colour. A transparent pixel
/// counts as it shows on white paper.
BmpForm FormOf(const QImage& image);

/// The picture as a Windows bitmap file in its smallest form (FormOf), the
/// content of the SCANNED column that every workstation reads. Empty for a
/// null picture.
QByteArray BmpFile(const QImage& image);

/// A picture file as the SCANNED column stores it: any format Qt reads
/// (BMP, PNG, JPEG, TIFF, ICO, ...) becomes a BMP file. Nothing when the
/// file cannot be read as a picture (a metafile, a text, a missing file).
std::optional<QByteArray> ReadPictureFile(const QString& path);

/// The picture a SCANNED value holds (null for an empty or unreadable one).
QImage PictureOf(const QByteArray& stored);

}  // namespace dx::documents
