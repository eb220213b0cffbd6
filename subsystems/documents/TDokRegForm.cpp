/*
 * Builds the document register window: a toolbar of standard commands plus a links action and a
 * close action, and one page with the document grid and fields. A DocumentList carries out the
 * commands over the data module's document list. The window refreshes the page on the list's row
 * and state changes. It hands the chosen document to data management, or to a scanned-document
 * viewer made on first use. The data module outlives the window, so the destructor cuts every
 * connection from it and from the page's controls.
 */
#include "documents/TDokRegForm.h"

#include <QAction>
#include <QToolButton>

#include "core/TData.h"
#include "documents/DocumentList.h"
#include "documents/DocumentPage.h"
#include "documents/TDokRegAtlaseForm.h"
#include "documents/TDokRegData.h"
#include "documents/TScannedForm.h"
#include "kit/CommandLooks.h"
#include "kit/GridEntry.h"
#include "kit/Navigation.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::documents {
namespace {

kit::CommandRights DocumentRights(const core::Session& s) {
    // Built from the session's new, edit and delete rights, in that order. The window and the
    // DocumentList each get their own copy.
    return {s.RtDokumentiJauns(), s.RtDokumentiLabot(), s.RtDokumentiDzest()};
}

}  // namespace

TDokRegForm::TDokRegForm(TDokRegData& data, core::TData& app, const kit::Navigation* navigation,
                         QWidget* parent)
    : kit::RegisterWindow("TDokRegForm", "Dokumenti", DocumentRights(app.session()), parent),
      m_data(data),
      m_app(app),
      m_navigation(navigation) {
    // The filter and page are Qt children of the window. The list is owned through unique_ptr and
    // is made after both because it takes references to them.
    m_filter = new TDokRegAtlaseForm(m_data, this);
    m_page = new DocumentPage(m_data, this);
    m_page->setObjectName("tsDokumenti");
    m_list = std::make_unique<DocumentList>(m_data, *m_page, *m_filter, app,
                                            DocumentRights(app.session()), this);

    using kit::Command;
    BuildToolbar({
        {Command::New, "tbNew", "&Jauns", "Izveidot ierakstu"},
        {Command::Edit, "tbEdit", "&Labot", "Labot ierakstu"},
        {Command::Reject, "tbDelete", "&Noraidīt", "Noraidīt"},
        {Command::Save, "tbSave", "&Saglabāt", "Saglabāt ierakstu", true},
        {Command::Cancel, "tbRollback", "&Atcelt", "Atcelt izmaiņas"},
        {Command::Print, "tbPrint", "Dr&ukāt", "Drukāt", true},
        {Command::Filter, "tbFilter", "At&lasīt", "Atlasīt ierakstus"},
    });
    ToolButton1 = AddToolbarAction("ToolButton1", "Dok. saistība", "Dok. saistība",
                                   kit::looks::DocumentLinks(), true);
    tbClose = AddToolbarAction("tbClose", "Aiz&vērt", "Aizvērt logu", kit::looks::Close(), true);
    AddPage(m_page, *m_list, "Dokumenti");
    BuildStatusBar(1);

    DocumentPage& p = *m_page;
    data::Dataset& d = m_data.ibqDokumenti;
    connect(ToolButton1, &QAction::triggered, this, &TDokRegForm::ToolButton1Click);
    connect(tbClose, &QAction::triggered, this, &QWidget::close);
    connect(p.btnSkanets, &QToolButton::clicked, this, &TDokRegForm::btnSkanetsClick);
    connect(p.dbgDokumenti, &widgets::DbGrid::titleClicked, this,
            [this](const QString& field) { m_list->SortBy(field); });
    // Entering the list or pressing a key in it runs "Atcelt".
    kit::CancelOnEnteringGrid(
        *p.dbgDokumenti,
        [this] {
            // There is nothing to cancel unless the list is being edited; otherwise entering the
            // grid leaves the record alone.
            if (!m_data.ibqDokumenti.isEditing()) return;
            m_list->CancelDocument();
            UpdateCommands();
        },
        true);
    connect(p.dblcbKlients, &widgets::DbLookupBox::keyChosen, this,
            [this] { m_list->ClientChosen(); });
    connect(&p, &DocumentPage::typeLeft, this, [this] { m_list->TypeLeft(); });
    // A row move and a row change both refresh the status. ShowReceipt runs only outside editing,
    // so it does not redraw the fields while the record is being filled in.
    connect(&d, &data::Dataset::currentRowChanged, this, [this] {
        m_page->ShowStatus();
        if (!m_data.ibqDokumenti.isEditing()) m_page->ShowReceipt();
    });
    connect(&d, &data::Dataset::rowChanged, this, [this] {
        m_page->ShowStatus();
        if (!m_data.ibqDokumenti.isEditing()) m_page->ShowReceipt();
    });
    connect(&d, &data::Dataset::stateChanged, this, [this] {
        m_page->ShowEditing(m_data.ibqDokumenti.isEditing());
    });

    RememberLayout(p.dbgDokumenti);
    FinishSetup();
}

TDokRegForm::~TDokRegForm() {
    // The data module outlives the window: nothing of it may call back here.
    for (data::Dataset* ds : m_data.datasets()) ds->disconnect(this);
    for (QObject* control : m_page->findChildren<QObject*>()) control->disconnect(this);
}

void TDokRegForm::UpdateOwnCommands() {
    const data::Dataset& d = m_data.ibqDokumenti;
    // "Dok. saistība" needs a data management callback and a list that is not being edited.
    ToolButton1->setEnabled(!d.isEditing() && m_navigation && m_navigation->dataManagement);
}

void TDokRegForm::OpenOnDocument(int isn) {
    // If the edited records cannot be left, the window is neither shown nor raised.
    if (!LeaveEditedRecords()) return;
    show();
    raise();
    activateWindow();
    m_list->OpenOnDocument(isn);
    UpdateCommands();
}

void TDokRegForm::ToolButton1Click() {
    data::Dataset& d = m_data.ibqDokumenti;
    if (!m_navigation || !m_navigation->dataManagement) return;
    // Needs an open, non-empty list with a current row; otherwise the user only gets the message.
    if (!d.isOpen() || d.isEmpty() || d.currentRow() < 0) {
        widgets::Dialogs::information(this, "Vajag norādīt dokuments!");
        return;
    }
    const QDate date = d.value("DOK_DATUMS").toDate();
    // The document's own date is passed as both ends of the period, so data management gets a
    // single-day range, together with the tag "DR".
    m_navigation->dataManagement({d.value("ISN").toInt(), "DR", date, date});
}

void TDokRegForm::btnSkanetsClick() {
    data::Dataset& d = m_data.ibqDokumenti;
    if (!d.isOpen() || d.currentRow() < 0) return;
    // The second argument tells the viewer whether the document is currently being edited.
    EnsureScannedViewer().OpenScanned(d, d.isEditing());
}

TScannedForm& TDokRegForm::EnsureScannedViewer() {
    // Made once, parented to the window, and reused on later clicks.
    if (!m_scanned) m_scanned = new TScannedForm(this);
    return *m_scanned;
}

}  // namespace dx::documents
