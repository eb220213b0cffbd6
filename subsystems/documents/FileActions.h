#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dx::documents {

/// How the document windows choose a file and open one with the system's
/// program for its type. The windows start with the system's own dialog and
/// opener; a test puts its own in their place.
struct FileActions {
    /// The chosen file's full path, or empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& filter)>
        choose;
    /// Opens `path` with the program the system has for it; false when the
    /// system could not.
    std::function<bool(const QString& path)> open;

    /// The system's file dialog and opener.
    static FileActions System();
};

}  // namespace dx::documents
