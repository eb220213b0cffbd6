/*
 * Registers each subsystem's windows with one main window, so a test can open any window through
 * the same registry and navigation the program uses. RegisterAllWindows is the only function: it
 * passes the shared TData and the main window's Windows() and Navigation() to each subsystem's
 * registration call. Admin gets no navigation, and search and upcoming take the main window itself
 * instead of its registry.
 */
#pragma once

// Every subsystem's windows registered with a main window, as the program
// does at its start.
#include "admin/AdminWindows.h"
#include "clients/ClientsWindows.h"
#include "core/TData.h"
#include "datamanagement/DataManagementWindows.h"
#include "documents/DocumentsWindows.h"
#include "goods/GoodsWindows.h"
#include "offers/OffersWindows.h"
#include "planning/PlanningWindows.h"
#include "projects/ProjectsWindows.h"
#include "reports/ReportsWindows.h"
#include "sales/SalesWindows.h"
#include "search/SearchWindows.h"
#include "serials/SerialsWindows.h"
#include "service/ServiceWindows.h"
#include "shell/TfmMain.h"
#include "upcoming/UpcomingWindows.h"

namespace dx::test {

// Fourteen subsystems are registered. Every call gets the same data object, so windows of
// different subsystems work on one TData session.
inline void RegisterAllWindows(core::TData& data, shell::TfmMain& main) {
    clients::RegisterClientsWindows(data, main.Windows(), main.Navigation());
    goods::RegisterGoodsWindows(data, main.Windows(), main.Navigation());
    service::RegisterServiceWindows(data, main.Windows(), main.Navigation());
    admin::RegisterAdminWindows(data, main.Windows());
    reports::RegisterReportsWindows(data, main.Windows(), main.Navigation());
    planning::RegisterPlanningWindows(data, main.Windows(), main.Navigation());
    documents::RegisterDocumentsWindows(data, main.Windows(), main.Navigation());
    serials::RegisterSerialsWindows(data, main.Windows(), main.Navigation());
    sales::RegisterSalesWindows(data, main.Windows(), main.Navigation());
    offers::RegisterOffersWindows(data, main.Windows(), main.Navigation());
    datamanagement::RegisterDataManagementWindows(data, main.Windows(), main.Navigation());
    projects::RegisterProjectsWindows(data, main.Windows(), main.Navigation());
    search::RegisterSearchWindows(data, main, main.Navigation());
    upcoming::RegisterUpcomingWindows(data, main, main.Navigation());
}

}  // namespace dx::test
