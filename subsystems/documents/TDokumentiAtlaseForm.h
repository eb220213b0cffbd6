#pragma once

#include <QDialog>
#include <functional>

class QDateEdit;

namespace dx::core {
class TData;
}
namespace dx::reports {
class TAtlaseAtsk;
}

namespace dx::documents {

/// "Dokumentu atskaite": the period of the documents' own dates and, through
/// the shared selection builder, the clients, client groups and document
/// types; "Atskaite" shows the document report. Kept by the main window, so
/// the period chosen lasts while the program runs.
class TDokumentiAtlaseForm : public QDialog {
    Q_OBJECT
public:
    /// `builder` gives the one selection builder (made on first use).
    TDokumentiAtlaseForm(core::TData& app, std::function<reports::TAtlaseAtsk&()> builder,
                         QWidget* parent = nullptr);

    /// "&Atlase/Kārtošana": the builder with the client-group, client and
    /// document-type pages.
    void AtlaseClick();
    /// "Atskaite": false when the report did not show.
    bool AtskaiteClick();

private:
    core::TData& m_app;
    std::function<reports::TAtlaseAtsk&()> m_builder;
    QDateEdit* DatumsNo;
    QDateEdit* DatumsLidz;
};

}  // namespace dx::documents
