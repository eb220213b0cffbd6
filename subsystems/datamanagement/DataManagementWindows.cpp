/*
 * Registers the data management window and the navigation entry that opens it on a record. The
 * registry's factory builds a fresh TDatVadData on the application's database and hands it, with
 * the form's other inputs, to DataManagement. Navigation::dataManagement fetches that window from
 * the registry and, when it is a TDatVadForm, calls ShowDocument with the record's key, kind and
 * date range.
 */
#include "datamanagement/DataManagementWindows.h"

#include <memory>

#include "core/TData.h"
#include "datamanagement/TDatVadData.h"
#include "datamanagement/TDatVadForm.h"
#include "kit/ModuleOwner.h"
#include "kit/Navigation.h"
#include "shell/WindowRegistry.h"

namespace dx::datamanagement {
namespace {

const QString kWindow = QStringLiteral("TDatVadForm");

// The window owns its data module (made before it, destroyed after it); both
// live until the program ends.
class DataManagement : private kit::ModuleOwner<TDatVadData>, public TDatVadForm {
public:
    // Bases are built in declaration order, so ModuleOwner already holds the module when
    // TDatVadForm's constructor receives *module.
    DataManagement(std::unique_ptr<TDatVadData> data, const kit::Navigation& navigation,
                   const core::Session& session, QWidget* owner)
        : ModuleOwner(std::move(data)), TDatVadForm(*module, navigation, session, owner) {}
};

}  // namespace

void RegisterDataManagementWindows(core::TData& app, shell::WindowRegistry& windows,
                                   kit::Navigation& navigation) {
    windows.Register(kWindow, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new DataManagement(std::make_unique<TDatVadData>(app.Database()), navigation,
                                  app.session(), owner);
    });
    navigation.dataManagement = [&windows](const kit::RecordRef& r) {
        if (auto* w = qobject_cast<TDatVadForm*>(windows.Window(kWindow)))
            w->ShowDocument({r.isn, r.kind}, r.from, r.to);
    };
}

}  // namespace dx::datamanagement
