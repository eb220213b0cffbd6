#pragma once

class QWidget;

namespace dx::core {
class TData;
}
namespace dx::db {
class Database;
}
namespace dx::kit {
struct Navigation;
}
namespace dx::shell {
class WindowRegistry;
}

namespace dx::documents {

/// Registers the document register "TDokRegForm", the document report's
/// launcher "TDokumentiAtlaseForm", "Dokumentu tipu maiņa"
/// ("TDokumentuTipuMainaForm") and the internal number fill
/// ("FillDokRegInterNumurs", a command without a window) with the main
/// window, and sets the calls for the attached-documents dialog of a
/// request, a client's document links and the register on one document.
void RegisterDocumentsWindows(core::TData& app, shell::WindowRegistry& windows,
                              kit::Navigation& navigation);

/// "Fill DokRegInterNumurs": right-aligns every stored internal number in
/// one commit and tells how many changed; a database error is shown as a
/// system error and changes nothing.
void FillDokRegInterNumurs(QWidget* parent, db::Database& db);

}  // namespace dx::documents
