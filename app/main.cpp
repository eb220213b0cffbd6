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
#include "shell/Application.h"
#include "shell/TfmMain.h"
#include "upcoming/UpcomingWindows.h"
#include "util/LocalTime.h"

int main(int argc, char** argv) {
    dx::util::settleLocalTimeZone();
    // Errors no window handler caught are shown, and the program goes on.
    dx::shell::Application app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    dx::shell::InstallQtLatvian(app);
    dx::core::TData data;
    dx::shell::TfmMain mainWindow(data);
    // Each subsystem registers its windows, created on first use by the main
    // window, and its calls for the other subsystems' windows.
    dx::clients::RegisterClientsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::goods::RegisterGoodsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::service::RegisterServiceWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::admin::RegisterAdminWindows(data, mainWindow.Windows());
    dx::reports::RegisterReportsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::planning::RegisterPlanningWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::documents::RegisterDocumentsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::serials::RegisterSerialsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::sales::RegisterSalesWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::offers::RegisterOffersWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::datamanagement::RegisterDataManagementWindows(data, mainWindow.Windows(),
                                                      mainWindow.Navigation());
    dx::projects::RegisterProjectsWindows(data, mainWindow.Windows(), mainWindow.Navigation());
    dx::search::RegisterSearchWindows(data, mainWindow, mainWindow.Navigation());
    dx::upcoming::RegisterUpcomingWindows(data, mainWindow, mainWindow.Navigation());
    dx::overview::RegisterOverviewWindows(data, mainWindow, mainWindow.Navigation());
    if (!mainWindow.StartSession()) return 0;
    mainWindow.show();
    return app.exec();
}
