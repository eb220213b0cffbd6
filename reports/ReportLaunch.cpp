/*
 * Runs a report's read step through the data-action wrapper and opens the preview only when
 * reading succeeded.
 */
#include "reports/ReportLaunch.h"

#include "util/Times.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::reports {

bool ReadAndShow(QWidget* parent, const std::function<void()>& read,
                 const std::function<report::Definition()>& definition,
                 const report::Rows& rows) {
    bool ok = false;
    try {
        // A util::ConversionError thrown out of the read step is reported here with its text, and
        // no preview is made.
        ok = widgets::TryDataAction(parent, read);
    } catch (const util::ConversionError& e) {
        widgets::Dialogs::error(
            parent, QStringLiteral("Laiku \"%1\" nevar nolasīt; atskaite netiek veidota.")
                        .arg(e.text()));
        return false;
    }
    if (!ok) return false;
    // definition is called only after a successful read, so it can use values the read step filled
    // in.
    return widgets::PreviewReport(parent, definition(), rows);
}

}  // namespace dx::reports
