/*
 * Wires every subsystem into the main window in one pass. Each Register call gets the shared data
 * and the main window's window registry, and most also get its navigation, through which a
 * subsystem offers calls that open its windows from the others. RunProgram calls this once, after
 * the main window is built and before the session begins.
 */
#include "app/Windows.h"

#include "admin/AdminWindows.h"
#include "clients/ClientsWindows.h"
#include "core/TData.h"
#include "datamanagement/DataManagementWindows.h"
#include "documents/DocumentsWindows.h"
#include "goods/GoodsWindows.h"
#include "offers/OffersWindows.h"
#include "overview/OverviewWindows.h"
#include "planning/PlanningWindows.h"
#include "projects/ProjectsWindows.h"
#include "reports/ReportsWindows.h"
#include "sales/SalesWindows.h"
#include "search/SearchWindows.h"
#include "serials/SerialsWindows.h"
#include "service/ServiceWindows.h"
#include "shell/TfmMain.h"
#include "upcoming/UpcomingWindows.h"

namespace dx::app {

void RegisterWindows(core::TData& data, shell::TfmMain& mainWindow) {
    clients::RegisterClientsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    goods::RegisterGoodsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    service::RegisterServiceWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    // The admin subsystem only registers windows and is given no navigation to offer calls
    // through.
    admin::RegisterAdminWindows(data, mainWindow.Windows());
    reports::RegisterReportsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    planning::RegisterPlanningWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    documents::RegisterDocumentsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    serials::RegisterSerialsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    sales::RegisterSalesWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    offers::RegisterOffersWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    datamanagement::RegisterDataManagementWindows(data, mainWindow.Windows(),
                                                  mainWindow.Navigation());
    projects::RegisterProjectsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    // These three take the whole main window rather than its window registry alone.
    search::RegisterSearchWindows(data, mainWindow, mainWindow.Navigation());
    upcoming::RegisterUpcomingWindows(data, mainWindow, mainWindow.Navigation());
    overview::RegisterOverviewWindows(data, mainWindow, mainWindow.Navigation());
}

}  // namespace dx::app
