/*
 * Wires the planning windows into the shell. Each registered factory builds its window under the
 * owner it is given and captures the application data and navigation by reference, so both must
 * outlive every window made. The same call installs navigation.sendSchedule, which opens the
 * schedule-sending dialog modally over whichever window is active.
 */
#include "planning/PlanningWindows.h"

#include <QApplication>

#include "core/TData.h"
#include "planning/TKalendaraPlanosanaForm.h"
#include "planning/TLaikaGrafiks.h"
#include "planning/TSutitGrafiku.h"
#include "planning/TfmSchedule.h"
#include "shell/TfmMain.h"
#include "shell/WindowRegistry.h"
#include "widgets/Dialogs.h"

namespace dx::planning {

void RegisterPlanningWindows(core::TData& app, shell::WindowRegistry& windows,
                             kit::Navigation& navigation) {
    windows.Register("TLaikaGrafiks", [&app, &navigation](QWidget* owner) -> QWidget* {
        return new TLaikaGrafiks(app, navigation, owner);
    });
    windows.Register("TfmSchedule", [&app](QWidget* owner) -> QWidget* {
        auto* table = new TfmSchedule(app, owner);
        // The table re-reads only when its owner is the main window, and only while it is visible;
        // with the table as the connection's context, the connection goes away when the table is
        // deleted.
        if (auto* main = qobject_cast<shell::TfmMain*>(owner))
            QObject::connect(main, &shell::TfmMain::PresenceRecorded, table, [table] {
                if (table->isVisible()) table->Refresh();
            });
        return table;
    });
    navigation.sendSchedule = [&app](const QList<int>& agents, const QDate& from, const QDate& to) {
        TSutitGrafiku dialog(app, agents, from, to, QApplication::activeWindow());
        widgets::Dialogs::exec(dialog);
    };
    windows.Register("TKalendaraPlanosanaForm", [&app, &navigation](QWidget* owner) -> QWidget* {
        return new TKalendaraPlanosanaForm(app, navigation, owner);
    });
}

}  // namespace dx::planning
