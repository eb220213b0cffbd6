#pragma once

#include <QString>
#include <optional>

#include "kit/RegisterPage.h"

class QWidget;

namespace dx::core {
class TData;
}

namespace dx::documents {

class DocumentPage;
class TDokRegAtlaseForm;
class TDokRegData;

/// The register's commands on the document list: new, edit, save, cancel,
/// reject and the selection; the order chosen by the column titles
/// (section "DokRegistrs", `order_by`); the list opened on one document for
/// data management.
class DocumentList : public kit::RegisterPage {
public:
    DocumentList(TDokRegData& data, DocumentPage& page, TDokRegAtlaseForm& filter, core::TData& app,
                 const kit::CommandRights& rights, QWidget* window);

    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;
    void WindowShown(bool active) override;
    void WindowClosing() override;

    bool NewDocument();
    bool EditDocument();
    bool SaveDocument();
    void CancelDocument();
    bool RejectDocument();

    /// Reopens the list with the selection and the order, keeping the
    /// current document.
    void LoadDocuments();
    /// A click on a column title: the other direction of the order before,
    /// on that column; stored, and the list opened again.
    void SortBy(const QString& field);
    /// The list of this one document (until the next selection or closing).
    void OpenOnDocument(int isn);

    /// A client chosen while editing: its addresses and persons offered.
    void ClientChosen();
    /// Leaving the type field while editing: the type as the register keeps it.
    void TypeLeft();

private:
    void FillPickLists();
    void Reopen(const std::function<void()>& open);

    TDokRegData& m_data;
    DocumentPage& m_page;
    TDokRegAtlaseForm& m_filter;
    core::TData& m_app;
    kit::CommandRights m_rights;
    QWidget* m_window;
    std::optional<int> m_oneDocument;
};

}  // namespace dx::documents
