#pragma once

#include <QString>
#include <stdexcept>

#include "report/Layout.h"

class QPainter;
class QPagedPaintDevice;

namespace dx::report {

/// A file that could not be written; the message is meant for the user.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

/// Draws page `index` of `document` with `painter`, whose device's
/// resolution decides the scale; the sheet's top-left corner is at
/// `origin` (device pixels). Lines are drawn as laid out, never broken anew.
void DrawPage(QPainter& painter, const Document& document, int index, QPointF origin = {});

/// Draws every page on a paged device (a printer, a PDF writer), one sheet
/// each, polling `progress` between pages (Cancelled when cancelled).
void DrawDocument(QPagedPaintDevice& device, const Document& document,
                  util::Progress* progress = nullptr);

/// Writes the document as a PDF at `path` with the report font embedded.
/// The file appears whole or not at all: a cancel or failure leaves an
/// earlier file of that name as it was. Throws WriteError and Cancelled.
void WritePdf(const Document& document, const QString& path, util::Progress* progress = nullptr);

}  // namespace dx::report
