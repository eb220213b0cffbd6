/*
 * Saves report tables as XLSX or CSV files. SaveTable asks for a path through AskFileName, which
 * adds the format's suffix when it is missing, and then WriteTable passes the matching writer to
 * RunWriting. RunWriting runs that work through util::RunInBackground and turns its outcome into a
 * boolean: a WriteError is shown in an error dialog, and a Cancelled ends quietly.
 */
#include "widgets/TableFiles.h"

#include <QFileInfo>

#include "report/Layout.h"
#include "report/Render.h"
#include "util/Background.h"
#include "widgets/Dialogs.h"

namespace dx::widgets {

QString FileSuffix(TableFormat format) {
    return format == TableFormat::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
}

QString AskFileName(QWidget* parent, const QString& caption, const QString& suggested,
                    const QString& suffix, const QString& filter) {
    QString path = Dialogs::saveFileName(parent, caption, suggested, filter);
    if (path.isEmpty()) return {};
    // The check ignores case, so "Data.XLSX" stays as typed and "data" becomes "data.xlsx". A name
    // with a different ending, such as "data.csv" for XLSX, becomes "data.csv.xlsx".
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
    return path;
}

bool RunWriting(QWidget* parent, const QString& caption,
                const std::function<void(util::Progress&)>& work) {
    try {
        util::RunInBackground(caption, work);
        return true;
    } catch (const report::Cancelled&) {
        return false;
    } catch (const report::WriteError& e) {
        Dialogs::error(parent, e.message());
        return false;
    }
}

bool WriteTable(QWidget* parent, const report::Table& table, TableFormat format,
                const QString& path) {
    return RunWriting(parent, QStringLiteral("Eksportē datus..."), [&](util::Progress& progress) {
        if (format == TableFormat::Xlsx)
            report::WriteXlsx(table, path, &progress);
        else
            report::WriteCsv(table, path, &progress);
    });
}

QString SaveTable(QWidget* parent, const report::Table& table, TableFormat format,
                  const QString& suggested) {
    const bool xlsx = format == TableFormat::Xlsx;
    const QString path = AskFileName(
        parent, xlsx ? QStringLiteral("Eksportēt uz XLSX") : QStringLiteral("Eksportēt uz CSV"),
        suggested + FileSuffix(format), FileSuffix(format),
        xlsx ? QStringLiteral("Excel darbgrāmata (*.xlsx)") : QStringLiteral("CSV fails (*.csv)"));
    if (path.isEmpty()) return {};
    // A failed or cancelled write returns the same empty string as a cancelled file dialog.
    return WriteTable(parent, table, format, path) ? path : QString();
}

}  // namespace dx::widgets
