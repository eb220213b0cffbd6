/*
 * Fills both FileActions callbacks with Qt's static open-file dialog and QDesktopServices. The
 * path is turned into a local file URL, so the system opens it with its own program.
 */
#include "documents/FileActions.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace dx::documents {

FileActions FileActions::System() {
    FileActions a;
    a.choose = [](QWidget* parent, const QString& caption, const QString& folder,
                  const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    };
    a.open = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return a;
}

}  // namespace dx::documents
