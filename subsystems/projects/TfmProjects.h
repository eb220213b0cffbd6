#pragma once

#include <QDate>
#include <memory>

#include "data/ListQuery.h"
#include "kit/RegisterWindow.h"

class QAction;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}
namespace dx::documents {
class TScannedForm;
}

namespace dx::projects {

class ProjectPage;
class TProjektiData;
class TfmProjFiltrs;

/// "Projekti": the project list through "Projektu atlase", one project
/// edited at a time, the works linked to it, its printout, its scanned
/// document, and data management on it ("Dok. sastība").
class TfmProjects : public kit::RegisterWindow, public kit::RegisterPage {
    Q_OBJECT
public:
    /// `navigation` (may be null) opens data management.
    TfmProjects(TProjektiData& data, core::TData& app, const kit::Navigation* navigation,
                QWidget* parent = nullptr);
    ~TfmProjects() override;

    /// Shows the window with the list narrowed to the project's date (status
    /// "Visi", no client) and that project current.
    void OpenOnProject(int isn);

    TfmProjFiltrs& Filter() const { return *m_filter; }
    ProjectPage& Page() const { return *m_page; }
    /// Reopens the list with the filter and order (keeping the current project).
    void ApplyFilter();
    /// A click on a list title: "Datums", "Klients" or "Nosaukums", ascending.
    void ProjektiDBGridTitleClick(const QString& field);

    bool NewProject();
    bool EditProject();
    bool SaveProject();
    void CancelProject();
    bool RejectProject();
    void PrintProject();
    void tbDokSaistibaClick();
    void sbIeskanetsClick();
    /// The scanned-document viewer, once opened (else nullptr).
    documents::TScannedForm* ScannedViewer() const { return m_scanned; }

    // kit::RegisterPage
    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;
    void WindowShown(bool active) override;
    void WindowClosing() override;

protected:
    void UpdateOwnCommands() override;
    /// The linked works are read again each time the window is activated
    /// (data management may have linked requests meanwhile).
    bool event(QEvent* event) override;

private:
    TProjektiData& m_data;
    core::TData& m_app;
    const kit::Navigation* m_navigation;
    kit::CommandRights m_rights;
    TfmProjFiltrs* m_filter;
    ProjectPage* m_page;
    data::ListQuery m_query;
    documents::TScannedForm* m_scanned = nullptr;
    QAction* tbDokSaistiba;
    QAction* tbEnd;
};

}  // namespace dx::projects
