/*
 * Registers two window factories by name. Each lambda holds `app` by reference and creates a new
 * window with the given owner as its Qt parent when the registry calls it.
 */
#include "admin/AdminWindows.h"

#include "admin/TLietotajuTiesibas.h"
#include "admin/TSistemasIestatijumiForm.h"
#include "shell/WindowRegistry.h"

namespace dx::admin {

void RegisterAdminWindows(core::TData& app, shell::WindowRegistry& windows) {
    windows.Register("TLietotajuTiesibas", [&app](QWidget* owner) -> QWidget* {
        return new TLietotajuTiesibas(app, owner);
    });
    windows.Register("TSistemasIestatijumiForm", [&app](QWidget* owner) -> QWidget* {
        return new TSistemasIestatijumiForm(app, owner);
    });
}

}  // namespace dx::admin
