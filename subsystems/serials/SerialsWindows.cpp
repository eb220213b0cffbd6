#include "serials/SerialsWindows.h"

#include <memory>

#include "core/TData.h"
#include "kit/Navigation.h"
#include "serials/TSerialNr.h"
#include "serials/TSerialNrData.h"
#include "shell/WindowRegistry.h"

namespace dx::serials {
namespace {

// The data module, made before the window and gone only after it.
struct SerialModule {
    explicit SerialModule(db::Database& db) : module(std::make_unique<TSerialNrData>(db)) {}
    std::unique_ptr<TSerialNrData> module;
};

// The window owns its data module.
class SerialRegister : private SerialModule, public TSerialNr {
public:
    SerialRegister(core::TData& app, const kit::Navigation& navigation, QWidget* owner)
        : SerialModule(app.Database()), TSerialNr(*module, app, &navigation, owner) {}
};

}  // namespace

void RegisterSerialsWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation& navigation) {
    windows.Register("TSerialNr", [&app, &navigation](QWidget* owner) -> QWidget* {
        auto* window = new SerialRegister(app, navigation, owner);
        window->SwitchOnGoodsPicker();
        return window;
    });
}

}  // namespace dx::serials
