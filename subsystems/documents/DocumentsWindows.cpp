/*
 * Registers the documents windows with the window registry as named factories and wires three
 * navigation callbacks to windows that are looked up by name when called. The register window
 * takes its data module as a base class listed first, so the module exists before the form is
 * built on it. Factories and callbacks capture app, windows and navigation by reference, so those
 * objects must outlive every later call.
 */
#include "documents/DocumentsWindows.h"

#include <memory>

#include "core/TData.h"
#include "documents/TDokLinki.h"
#include "documents/TDokRegData.h"
#include "documents/TDokRegForm.h"
#include "documents/TDokumentiAtlaseForm.h"
#include "documents/TDokumentuTipuMainaForm.h"
#include "documents/TPievDok.h"
#include "documents/logic/DocumentMaintenance.h"
#include "kit/ModuleOwner.h"
#include "kit/Navigation.h"
#include "reports/TAtlaseAtsk.h"
#include "shell/WindowRegistry.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::documents {
namespace {

const QString kRegister = QStringLiteral("TDokRegForm");
const QString kAttached = QStringLiteral("TPievDok");
const QString kLinks = QStringLiteral("TDokLinki");

// The window owns its data module (made before it, destroyed after it); both
// live until the program ends.
class DocumentRegister : private kit::ModuleOwner<TDokRegData>, public TDokRegForm {
public:
    DocumentRegister(std::unique_ptr<TDokRegData> data, core::TData& app,
                     const kit::Navigation& navigation, QWidget* owner)
        : ModuleOwner(std::move(data)), TDokRegForm(*module, app, &navigation, owner) {}
};

}  // namespace

void FillDokRegInterNumurs(QWidget* parent, db::Database& db) {
    int changed = 0;
    // On a database failure no count is announced. The count is shown only after a successful
    // fill.
    if (!widgets::TryDataAction(parent, [&] { changed = FillInternalNumbers(db); })) return;
    widgets::Dialogs::information(parent,
                                  QStringLiteral("Iekšējie numuri sakārtoti: %1.").arg(changed));
}

void RegisterDocumentsWindows(core::TData& app, shell::WindowRegistry& windows,
                              kit::Navigation& navigation) {
    // Each factory call builds a fresh data module on the application's database and hands its
    // ownership to the new window.
    windows.Register(kRegister, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new DocumentRegister(std::make_unique<TDokRegData>(app.Database()), app,
                                    navigation, owner);
    });
    windows.Register("TDokumentiAtlaseForm", [&app, &windows](QWidget* owner) -> QWidget* {
        return new TDokumentiAtlaseForm(
            app,
            [&windows]() -> reports::TAtlaseAtsk& {
                // The report window is looked up each time the form calls this, not at
                // registration.
                return *qobject_cast<reports::TAtlaseAtsk*>(windows.Window("TAtlaseAtsk"));
            },
            owner);
    });
    windows.Register("TDokumentuTipuMainaForm", [&app](QWidget* owner) -> QWidget* {
        return new TDokumentuTipuMainaForm(app.Database(), app.session().MayAdminister(), owner);
    });
    // A command, not a window: it runs each time and keeps nothing.
    windows.Register("FillDokRegInterNumurs", [&app](QWidget* owner) -> QWidget* {
        FillDokRegInterNumurs(owner, app.Database());
        return nullptr;
    });
    windows.Register(kAttached, [](QWidget* owner) -> QWidget* { return new TPievDok(owner); });
    windows.Register(kLinks, [&app](QWidget* owner) -> QWidget* {
        return new TDokLinki(app.Database(), owner);
    });

    // Each callback asks the registry for the window by name and does nothing when the cast fails,
    // a null result included.
    navigation.attachedDocuments = [&windows](data::Dataset& requests) {
        if (auto* w = qobject_cast<TPievDok*>(windows.Window(kAttached))) w->ShowFor(requests);
    };
    navigation.clientDocumentLinks = [&windows](int client) {
        if (auto* w = qobject_cast<TDokLinki*>(windows.Window(kLinks))) w->ShowClient(client);
    };
    navigation.registeredDocument = [&windows](int isn) {
        if (auto* w = qobject_cast<TDokRegForm*>(windows.Window(kRegister)))
            w->OpenOnDocument(isn);
    };
}

}  // namespace dx::documents
