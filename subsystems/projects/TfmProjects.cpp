/*
 * The projects register window. It builds the filter dialog and the page, routes toolbar commands
 * through Run, and keeps the client's telephone in step with the current row and the chosen
 * client. Listing always goes through ApplyFilter: the dialog's WHERE fragment goes into m_query,
 * and the data module reopens the list and the works. Only ibqProjekti is edited, one record at a
 * time. New or Edit starts the edit, Save checks it with CheckProjectSave and then writes it with
 * data::WriteRecord, Cancel discards it, and Reject writes only the status. Showing the window
 * restores the saved sort order, and closing it cancels any edit and saves the order.
 */
#include "projects/TfmProjects.h"

#include <QAction>
#include <QEvent>
#include <QToolButton>
#include <QWidget>

#include "core/TData.h"
#include "data/DatasetModel.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "documents/TScannedForm.h"
#include "kit/Checks.h"
#include "kit/CommandLooks.h"
#include "kit/Navigation.h"
#include "projects/ProjectPage.h"
#include "projects/TProjektiData.h"
#include "projects/TfmProjFiltrs.h"
#include "projects/logic/ProjectLogic.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "util/Optional.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::projects {
namespace {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

const QString kSection = QStringLiteral("Projekti");

kit::CommandRights ProjectRights(const core::Session& s) {
    // The order is create, edit, reject. The handlers read these rights as m_rights.create,
    // m_rights.edit and m_rights.reject.
    return {s.RtProjektiJauns(), s.RtProjektiLabot(), s.RtProjektiDzest()};
}

}  // namespace

// ProjectRights is evaluated twice: once for the base window's command rights and once into
// m_rights, which the handlers check before each action.
TfmProjects::TfmProjects(TProjektiData& data, core::TData& app, const kit::Navigation* navigation,
                         QWidget* parent)
    : kit::RegisterWindow("TfmProjects", "Projekti", ProjectRights(app.session()), parent),
      m_data(data),
      m_app(app),
      m_navigation(navigation),
      m_rights(ProjectRights(app.session())),
      m_query(ProjectListQuery()) {
    m_filter = new TfmProjFiltrs(m_data, this);
    m_page = new ProjectPage(m_data, this);
    m_page->setObjectName("tsProjekti");

    BuildToolbar({
        {Command::New, "tbNew", "&Jauns", "Izveidot ierakstu"},
        {Command::Edit, "tbEdit", "&Rediģēt", "Rediģēt ierakstu"},
        {Command::Reject, "tbDelete", "&Noraidīt", "Noraidīt"},
        {Command::Save, "tbSave", "&Saglabāt", "Saglabāt ierakstu", true},
        {Command::Cancel, "tbCancel", "&Atcelt", "Atcelt izmaiņas"},
        {Command::Print, "tbPrint", "&Drukāt", "Drukāt", true},
        {Command::Filter, "tbFilter", "At&lasīt", "Atlasīt ierakstus"},
    });
    tbDokSaistiba = AddToolbarAction("tbDokSaistiba", "Dok. sastība", "Dok. sastība",
                                     kit::looks::DocumentLinks(), true);
    tbEnd = AddToolbarAction("tbEnd", "&Beigt", "Aizvērt logu", kit::looks::Close(), true);
    AddPage(m_page, *this, "Projekti");
    BuildStatusBar(1);

    connect(tbDokSaistiba, &QAction::triggered, this, &TfmProjects::tbDokSaistibaClick);
    connect(tbEnd, &QAction::triggered, this, &QWidget::close);
    connect(m_page->sbIeskanets, &QToolButton::clicked, this, &TfmProjects::sbIeskanetsClick);
    connect(m_page->ProjektiDBGrid, &widgets::DbGrid::titleClicked, this,
            [this](const QString& field) { ProjektiDBGridTitleClick(field); });
    data::Dataset& p = m_data.ibqProjekti;
    // The telephone is refreshed when the current row moves, when a row's values change, and when
    // a client is picked in the lookup while editing.
    connect(&p, &data::Dataset::currentRowChanged, this, [this] { m_page->ShowTelephone(); });
    connect(&p, &data::Dataset::rowChanged, this, [this] { m_page->ShowTelephone(); });
    connect(m_page->dblcbKlients, &widgets::DbLookupBox::keyChosen, this,
            [this] { m_page->ShowTelephone(); });

    RememberLayout(m_page->ProjektiDBGrid);
    RememberLayout(m_page->dbgSaistitie);
    FinishSetup();
}

TfmProjects::~TfmProjects() {
    // The data module outlives the window: nothing of it may call back here.
    m_data.ibqProjekti.disconnect(this);
    // Every object on the page is also disconnected from this window, which covers the grid and
    // lookup connections made in the constructor.
    for (QObject* control : m_page->findChildren<QObject*>()) control->disconnect(this);
}

data::Dataset& TfmProjects::List() { return m_data.ibqProjekti; }

bool TfmProjects::Offers(Command command) const {
    // Plain register commands are offered, and Print is added on top of them.
    return kit::IsPlainRegisterCommand(command) || command == Command::Print;
}

void TfmProjects::Run(Command command) {
    switch (command) {
        case Command::New:
            NewProject();
            break;
        case Command::Edit:
            EditProject();
            break;
        case Command::Save:
            SaveProject();
            break;
        case Command::Cancel:
            CancelProject();
            break;
        case Command::Reject:
            RejectProject();
            break;
        case Command::Print:
            PrintProject();
            break;
        case Command::Filter:
            // The list is reopened only when the dialog was accepted, and a cancelled dialog
            // leaves the list as it was.
            if (m_filter->Execute()) ApplyFilter();
            break;
        default:
            break;
    }
}

void TfmProjects::WindowShown(bool) {
    TryDataAction(this, [&] {
        // The client and agent lists are read again on each show, so the lookups match the
        // database at that moment.
        for (data::Dataset* list : {&m_data.ibqKlienti, &m_data.ibqAgenti}) list->reopen();
    });
    // The stored order is restored before the list opens, and the grid title of the order field is
    // shown in bold.
    m_query.restoreOrder(settings::ReadSettingString("order_sql", kSection));
    m_page->ProjektiDBGrid->datasetModel()->setBoldTitle(m_query.orderField());
    // On the first show the filter has not been applied yet, so Build runs with the stored or
    // default choices before the list is opened.
    if (!m_filter->Applied()) m_filter->Build();
    ApplyFilter();
}

void TfmProjects::WindowClosing() {
    // Any unsaved edit is discarded first. Restore then puts the dialog back to the stored
    // choices, which drops a preset made by OpenOnProject.
    CancelProject();
    m_filter->Restore();
    settings::WriteSettingString(m_query.orderText(), "order_sql", kSection);
}

void TfmProjects::UpdateOwnCommands() {
    const data::Dataset& p = m_data.ibqProjekti;
    // "Dok. sastība" is enabled only when no edit is in progress and navigation supplies a
    // dataManagement callback. The scanned-document button only needs a current row.
    tbDokSaistiba->setEnabled(!p.isEditing() && m_navigation && m_navigation->dataManagement);
    m_page->sbIeskanets->setEnabled(p.isOpen() && p.currentRow() >= 0);
}

bool TfmProjects::event(QEvent* e) {
    // The works are read again only when they are already open, so activating the window before
    // the first listing opens nothing.
    if (e->type() == QEvent::WindowActivate && m_data.ibqSaistitie.isOpen())
        TryDataAction(this, [&] { m_data.ibqSaistitie.reopen(); });
    return kit::RegisterWindow::event(e);
}

void TfmProjects::ApplyFilter() {
    // OpenList hands the dialog's WHERE fragment to the callback. The fragment replaces m_query's
    // filter, and the data module reopens the list in m_query's order.
    m_filter->OpenList(m_page, [&](const data::SqlFragment& where) {
        m_query.setFilter(where);
        m_data.ApplyFilter(m_query);
    });
    m_page->ShowTelephone();
    UpdateCommands();
}

void TfmProjects::ProjektiDBGridTitleClick(const QString& field) {
    // Title clicks are ignored while a project is being edited. When sortBy refuses the field,
    // nothing is saved or reopened. Otherwise the new order is saved at once.
    if (m_data.ibqProjekti.isEditing() || !m_query.sortBy(field)) return;
    settings::WriteSettingString(m_query.orderText(), "order_sql", kSection);
    m_page->ProjektiDBGrid->datasetModel()->setBoldTitle(m_query.orderField());
    ApplyFilter();
}

void TfmProjects::OpenOnProject(int isn) {
    // LeaveEditedRecords returning false means an edit is still pending, and the window is left as
    // it is.
    if (!LeaveEditedRecords()) return;
    QDate date;
    TryDataAction(this, [&] {
        db::Statement st(m_data.database(), m_data.database().readTransaction(),
                         "SELECT DATUMS FROM O_PROJEKTI WHERE ISN = :ISN");
        st.set("ISN", isn);
        st.execute();
        // When the project does not exist or the read fails, date stays invalid and the code below
        // falls back to today.
        if (st.next()) date = st.value(0).toDate();
    });
    if (!date.isValid()) date = util::Clock::today();
    // With from and to on the same day, BuildProjectFilter produces a one-day range, from that
    // day's midnight up to the next midnight.
    m_filter->PresetFilter(date, date);
    show();
    raise();
    activateWindow();
    ApplyFilter();
    // The project is located only after ApplyFilter, so the search runs in the newly narrowed
    // list.
    TryDataAction(this, [&] { m_data.ibqProjekti.locate("ISN", isn); });
    UpdateCommands();
}

bool TfmProjects::NewProject() {
    data::Dataset& p = m_data.ibqProjekti;
    // A new project needs an open list, no edit in progress and the create right, which
    // RequireRight checks and reports.
    if (!p.isOpen() || p.isEditing() || !kit::RequireRight(m_rights.create, this)) return false;
    const bool ok = TryDataAction(this, [&] {
        p.append();
        // The requester from the last inserted project is kept per database section. SaveProject
        // writes it after each successful insert.
        const int last =
            settings::ReadSettingInt("last_pieteicejs", settings::DatabaseSection(kSection));
        // A requester removed from the agents meanwhile is not offered.
        if (last > 0 && m_data.ibqAgenti.isOpen() && m_data.ibqAgenti.locate("ISN", last))
            p.setValue("ISPIETEICEJS", last);
        // DATUMS is today at midnight, and LAIKS is the current time as text such as "09:05".
        p.setValue("DATUMS", QDateTime(util::Clock::today(), QTime(0, 0)));
        p.setValue("LAIKS", util::Clock::time().toString("hh:mm"));
    });
    if (!ok) return false;
    m_page->ShowTelephone();
    m_page->dbeNosaukums->setFocus();
    return true;
}

bool TfmProjects::EditProject() {
    data::Dataset& p = m_data.ibqProjekti;
    if (!p.isOpen() || p.isEditing() || p.currentRow() < 0) return false;
    if (!kit::RequireRight(m_rights.edit, this)) return false;
    // When edit() throws, any edit state it left behind is cancelled, so the list is not stuck in
    // editing.
    if (!TryDataAction(this, [&] { p.edit(); })) {
        if (p.isEditing()) p.cancel();
        return false;
    }
    m_page->dbeNosaukums->setFocus();
    return true;
}

void TfmProjects::CancelProject() {
    data::Dataset& p = m_data.ibqProjekti;
    if (p.isEditing()) TryDataAction(this, [&] { p.cancel(); });
    m_page->ShowTelephone();
}

bool TfmProjects::SaveProject() {
    data::Dataset& p = m_data.ibqProjekti;
    if (!p.isEditing()) return false;
    // CheckProjectSave gets the values as plain fields. It rejects a missing client or requester,
    // or one whose key is 1 or below.
    ProjectValues v;
    v.client = util::OptionalKey(p.value("ISKLIENT"));
    v.requester = util::OptionalKey(p.value("ISPIETEICEJS"));
    v.status = p.value("STATUSS").toString();
    v.notes = p.value("PIEZIMES").toString();
    v.date = p.value("DATUMS").toDate();
    util::CheckResult check;
    if (!TryDataAction(this, [&] { check = CheckProjectSave(m_data.database(), v); })) return false;
    if (!kit::ShowCheck(this, check)) return false;
    // The state is read before writing because the write ends the insert state.
    const bool inserting = p.state() == data::DatasetState::Insert;
    if (!TryDataAction(this, [&] { data::WriteRecord(p); })) return false;
    // The check above passes only when the requester is present, so it can be dereferenced here.
    if (inserting)
        settings::WriteSettingInt(*v.requester, "last_pieteicejs",
                                  settings::DatabaseSection(kSection));
    // The works are reopened because a freshly inserted project now has its own ISN.
    m_data.ibqSaistitie.reopen();
    m_page->ShowTelephone();
    return true;
}

bool TfmProjects::RejectProject() {
    data::Dataset& p = m_data.ibqProjekti;
    if (!p.isOpen() || p.isEditing() || p.currentRow() < 0) return false;
    if (!kit::RequireRight(m_rights.reject, this)) return false;
    // Rejecting sets only STATUSS and writes it straight away. On any failure the edit is
    // cancelled and the exception rethrown, so TryDataAction reports it and the row does not stay
    // in edit mode.
    return TryDataAction(this, [&] {
        p.edit();
        try {
            p.setValue("STATUSS", QString::fromUtf8(kRejected));
            data::WriteRecord(p);
        } catch (...) {
            p.cancel();
            throw;
        }
    });
}

void TfmProjects::PrintProject() {
    data::Dataset& p = m_data.ibqProjekti;
    if (!p.isOpen() || p.isEditing() || p.currentRow() < 0) return;
    ProjectPrintout printout;
    const int isn = p.value("ISN").toInt();
    // The printout is read from the database by key, not from the dataset's row.
    if (!TryDataAction(this, [&] { printout = ReadProjectPrintout(m_data.database(), isn); }))
        return;
    widgets::PreviewReport(this, ProjectPrintoutDefinition(printout), printout.lines);
}

void TfmProjects::tbDokSaistibaClick() {
    data::Dataset& p = m_data.ibqProjekti;
    // Without navigation support, or while editing, the click is ignored without a message. A
    // missing or rejected project is reported instead.
    if (!m_navigation || !m_navigation->dataManagement || p.isEditing()) return;
    if (!p.isOpen() || p.isEmpty() || p.currentRow() < 0) {
        Dialogs::information(this, "Vajag norādīt projektu!");
        return;
    }
    if (p.value("STATUSS").toString() == QString::fromUtf8(kRejected)) {
        Dialogs::information(this, "Projekts ir noraidīts!");
        return;
    }
    const QDate date = p.value("DATUMS").toDate();
    // The project's key goes with flag "PR", the same parent flag the works query matches on
    // ISPARENT_FLAG, and its date is passed twice as a one-day period.
    m_navigation->dataManagement({p.value("ISN").toInt(), "PR", date, date});
}

void TfmProjects::sbIeskanetsClick() {
    data::Dataset& p = m_data.ibqProjekti;
    if (!p.isOpen() || p.currentRow() < 0) return;
    // The viewer is created on first use with this window as its Qt parent and reused after that.
    // It opens editable only while the project is being edited.
    if (!m_scanned) m_scanned = new documents::TScannedForm(this);
    m_scanned->OpenScanned(p, p.isEditing());
}

}  // namespace dx::projects
