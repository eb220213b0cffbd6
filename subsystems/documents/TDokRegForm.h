#pragma once

#include <memory>

#include "kit/RegisterWindow.h"

class QAction;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::documents {

class DocumentList;
class DocumentPage;
class TDokRegAtlaseForm;
class TDokRegData;
class TScannedForm;

/// "Dokumenti": the register of incoming, outgoing and internal documents.
/// Created once and kept; each showing reads the pick lists and opens the
/// list with the stored selection and order.
class TDokRegForm : public kit::RegisterWindow {
    Q_OBJECT
public:
    /// `navigation` (may be null) opens data management ("Dok. saistība").
    TDokRegForm(TDokRegData& data, core::TData& app, const kit::Navigation* navigation,
                QWidget* parent = nullptr);
    ~TDokRegForm() override;

    /// Shows the window with its list narrowed to one document.
    void OpenOnDocument(int isn);
    /// The selection dialog (data management presets it).
    TDokRegAtlaseForm& Filter() const { return *m_filter; }
    DocumentList& Commands() const { return *m_list; }
    /// The scanned-document viewer, once opened (else nullptr).
    TScannedForm* ScannedViewer() const { return m_scanned; }
    /// The viewer, made on first use and kept (it needs no printer).
    TScannedForm& EnsureScannedViewer();

protected:
    void UpdateOwnCommands() override;

private:
    void ToolButton1Click();
    void btnSkanetsClick();

    TDokRegData& m_data;
    core::TData& m_app;
    const kit::Navigation* m_navigation;
    TDokRegAtlaseForm* m_filter;
    DocumentPage* m_page;
    std::unique_ptr<DocumentList> m_list;
    TScannedForm* m_scanned = nullptr;
    QAction* ToolButton1;
    QAction* tbClose;
};

}  // namespace dx::documents
