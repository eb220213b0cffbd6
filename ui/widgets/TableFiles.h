#pragma once

#include <QString>
#include <functional>

#include "report/TableExport.h"

class QWidget;

namespace dx::util {
class Progress;
}

namespace dx::widgets {

/// Runs `work` (writing a file, printing) through util::RunInBackground
/// with `caption`; a report::WriteError is shown as an error. True when the
/// work ended without error and was not cancelled.
bool RunWriting(QWidget* parent, const QString& caption,
                const std::function<void(util::Progress&)>& work);

enum class TableFormat { Xlsx, Csv };

/// The file name ending and the file dialog's filter of a format.
QString FileSuffix(TableFormat format);

/// Asks where to save (Dialogs::saveFileName, `suggested` offered with the
/// format's ending) and writes `table` there on a worker thread with a
/// progress dialog that can cancel. A failure is shown as an error; a
/// cancel leaves nothing behind. Returns the path written, or empty.
QString SaveTable(QWidget* parent, const report::Table& table, TableFormat format,
                  const QString& suggested);

/// Writes `table` to `path` the same way, without asking; true when written.
bool WriteTable(QWidget* parent, const report::Table& table, TableFormat format,
                const QString& path);

/// Asks for a file name with `caption`, adding `suffix` when the typed
/// name has none. Empty when cancelled.
QString AskFileName(QWidget* parent, const QString& caption, const QString& suggested,
                    const QString& suffix, const QString& filter);

}  // namespace dx::widgets
