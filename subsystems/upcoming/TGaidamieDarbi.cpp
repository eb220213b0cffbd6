/*
 * A register window that lists upcoming maintenance jobs from m_data.ibqGaidamie. The
 * TGaidamieFiltrs dialog produces a where fragment, and m_query applies it together with the
 * current order and reopens the dataset. On showing, the saved order is restored, the filter built
 * and the list opened. On closing, the filter is restored and the order saved. Print, filter and
 * refresh arrive through Offers and Run. Two own actions work on the current row: one opens a new
 * service request through the navigation callback, the other opens a prepared mail. Overdue rows
 * are painted red.
 */
#include "upcoming/TGaidamieDarbi.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include "core/TData.h"
#include "data/DatasetModel.h"
#include "kit/CommandLooks.h"
#include "kit/Navigation.h"
#include "mail/Mailto.h"
#include "settings/SettingsStore.h"
#include "upcoming/TGaidamieDati.h"
#include "upcoming/TGaidamieFiltrs.h"
#include "upcoming/logic/MaintenancePlans.h"
#include "upcoming/logic/UpcomingList.h"
#include "upcoming/logic/UpcomingSettings.h"
#include "util/Clock.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::upcoming {
namespace {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

// This settings section holds the saved sort order under "order_sql".
const QString kSection = QStringLiteral("GaidamieDarbi");
const QString kTitle = QStringLiteral("Gaidāmie darbi");

}  // namespace

TGaidamieDarbi::TGaidamieDarbi(TGaidamieDati& data, core::TData& app,
                               const kit::Navigation* navigation, QWidget* parent)
    : kit::RegisterWindow("TGaidamieDarbi", kTitle, {}, parent),
      m_data(data),
      m_app(app),
      m_navigation(navigation),
      m_query(UpcomingListQuery()) {
    // The filter's choice of executors is limited to the session's AllowedAgents.
    m_filter = new TGaidamieFiltrs(m_data, app.session().AllowedAgents, this);

    auto* page = new QWidget(this);
    page->setObjectName("tsGaidamie");
    dbgGaidamie = new widgets::DbGrid(page);
    dbgGaidamie->setObjectName("dbgGaidamie");
    dbgGaidamie->setTitledColumns({{"DATUMS", "Datums"},
                                   {"KAS", "Kas jādara"},
                                   {"KLIENTS", "Klients"},
                                   {"PRECE", "Prece"},
                                   {"SN", "S/N"},
                                   {"ADRESE", "Adrese"},
                                   {"IZPILDITAJS", "Izpildītājs"},
                                   {"PEDEJA", "Pēdējā apkope"}});
    // Each painted row is checked again with its VEIDS, its DATUMS and today's date, so the red
    // marking follows the current day.
    dbgGaidamie->setRowStyler([this](int row, data::RowStyle& style) {
        data::Dataset& list = m_data.ibqGaidamie;
        if (IsOverdue(list.value(row, "VEIDS").toInt(), list.value(row, "DATUMS").toDate(),
                      util::Clock::today()))
            style.foreground = Qt::red;
    });
    dbgGaidamie->setDataset(&m_data.ibqGaidamie);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dbgGaidamie);

    BuildToolbar({
        {Command::Print, "tbPrint", "&Drukāt", "Drukāt sarakstu"},
        {Command::Filter, "tbFilter", "At&lasīt", "Atlasīt ierakstus"},
        {Command::Refresh, "tbRefresh", "Atj&aunot", "Atjaunot sarakstu"},
    });
    tbPieteikums = AddToolbarAction("tbPieteikums", "Izveidot pieteikumu",
                                    "Izveidot servisa pieteikumu no izvēlētās rindas",
                                    kit::looks::NewRequest(), true);
    tbVestule =
        AddToolbarAction("tbVestule", "Sagatavot vēstuli",
                         "Sagatavot vēstuli klientam e-pasta programmā", kit::looks::Letter());
    tbEnd = AddToolbarAction("tbEnd", "&Beigt", "Aizvērt logu", kit::looks::Close(), true);
    AddPage(page, *this, kTitle);
    BuildStatusBar(1);

    connect(tbPieteikums, &QAction::triggered, this, &TGaidamieDarbi::tbPieteikumsClick);
    connect(tbVestule, &QAction::triggered, this, &TGaidamieDarbi::tbVestuleClick);
    connect(tbEnd, &QAction::triggered, this, &QWidget::close);
    connect(dbgGaidamie, &widgets::DbGrid::titleClicked, this,
            [this](const QString& field) { dbgGaidamieTitleClick(field); });

    RememberLayout(dbgGaidamie);
    FinishSetup();
}

// m_data is held by reference, so the dataset's connections to this window are cut when the window
// is destroyed.
TGaidamieDarbi::~TGaidamieDarbi() { m_data.ibqGaidamie.disconnect(this); }

data::Dataset& TGaidamieDarbi::List() { return m_data.ibqGaidamie; }

bool TGaidamieDarbi::Offers(Command command) const {
    // Only these three commands are offered, and Run ignores any others.
    return command == Command::Print || command == Command::Filter || command == Command::Refresh;
}

void TGaidamieDarbi::Run(Command command) {
    switch (command) {
        case Command::Print:
            // Without navigation or a listPrintout callback, printing does nothing.
            if (m_navigation && m_navigation->listPrintout)
                m_navigation->listPrintout(kTitle, *dbgGaidamie);
            break;
        case Command::Filter:
            // The list is reopened only when the filter dialog is accepted.
            if (m_filter->Execute()) ApplyFilter();
            break;
        case Command::Refresh:
            // The period runs from today, whatever day the filter was built.
            m_filter->Build();
            ApplyFilter();
            break;
        default:
            break;
    }
}

void TGaidamieDarbi::WindowShown(bool) {
    // The order is restored before the first query, and the bold title marks the sort column.
    m_query.restoreOrder(settings::ReadSettingString("order_sql", kSection));
    dbgGaidamie->datasetModel()->setBoldTitle(m_query.orderField());
    m_filter->Build();
    ApplyFilter();
}

void TGaidamieDarbi::WindowClosing() {
    m_filter->Restore();
    settings::WriteSettingString(m_query.orderText(), "order_sql", kSection);
}

void TGaidamieDarbi::UpdateOwnCommands() {
    const data::Dataset& list = m_data.ibqGaidamie;
    // Both actions need a current row. A new request also needs the navigation callback and the
    // session's right, the same conditions tbPieteikumsClick checks again on click.
    const bool row = list.isOpen() && list.currentRow() >= 0;
    tbPieteikums->setEnabled(row && m_navigation && m_navigation->newServiceRequest &&
                             m_app.session().RtServissJauns());
    tbVestule->setEnabled(row);
    if (QAction* print = CommandAction(Command::Print))
        print->setEnabled(print->isEnabled() && m_navigation && m_navigation->listPrintout);
}

void TGaidamieDarbi::ApplyFilter() {
    bool prepared = false;
    // A database error inside the check stops here. An unprepared database shows NotPreparedText
    // and leaves the list unchanged.
    if (!TryDataAction(this, [&] { prepared = PlansPrepared(m_data.database()); })) return;
    if (!prepared) {
        Dialogs::information(this, NotPreparedText());
        return;
    }
    // OpenList hands over the where fragment. The callback sets it on the query and reopens the
    // dataset.
    m_filter->OpenList(this, [&](const data::SqlFragment& where) {
        m_query.setFilter(where);
        m_query.reopen(m_data.ibqGaidamie);
    });
    // A "+" marks a partly fetched list, so 100 rows fetched of more read "Ierakstu: 100+".
    Panel(0)->setText(QString("Ierakstu: %1%2")
                          .arg(m_data.ibqGaidamie.rowCount())
                          .arg(m_data.ibqGaidamie.allFetched() ? "" : "+"));
    UpdateCommands();
}

void TGaidamieDarbi::dbgGaidamieTitleClick(const QString& field) {
    // An unsortable field changes nothing. A valid one is saved at once, not only when the window
    // closes.
    if (!m_query.sortBy(field)) return;
    settings::WriteSettingString(m_query.orderText(), "order_sql", kSection);
    dbgGaidamie->datasetModel()->setBoldTitle(m_query.orderField());
    ApplyFilter();
}

void TGaidamieDarbi::tbPieteikumsClick() {
    data::Dataset& list = m_data.ibqGaidamie;
    if (!list.isOpen() || list.currentRow() < 0) return;
    if (!m_navigation || !m_navigation->newServiceRequest) return;
    if (!kit::RequireRight(m_app.session().RtServissJauns(), this)) return;
    kit::RequestDraft draft;
    draft.client = list.value("ISKLIENT").toInt();
    draft.address = list.value("ADRESE").toString();
    draft.kind = list.value("KONS_VEIDS").toInt();
    draft.executor = list.value("ISAGENTS").toInt();
    const QDate due = list.value("DATUMS").toDate();
    const QDate today = util::Clock::today();
    // The plan date is the due date only when it lies after today. A due date of today or earlier,
    // or an invalid one, gives tomorrow.
    draft.planDate = due.isValid() && due > today ? due : today.addDays(1);
    const QString item = ItemText(list.value("PRECE").toString(), list.value("SN").toString());
    // The description is "KAS - item", or just KAS when ItemText gives nothing.
    draft.description = list.value("KAS").toString() + (item.isEmpty() ? "" : " - " + item);
    draft.goods = list.value("ISPRECE").toInt();
    draft.serialItem = list.value("ISSN").toInt();
    m_navigation->newServiceRequest(draft);
}

void TGaidamieDarbi::tbVestuleClick() {
    data::Dataset& list = m_data.ibqGaidamie;
    if (!list.isOpen() || list.currentRow() < 0) return;
    DueMailValues v;
    v.client = list.value("ISKLIENT").toInt();
    v.item = ItemText(list.value("PRECE").toString(), list.value("SN").toString());
    v.date = list.value("DATUMS").toDate();
    v.what = list.value("KAS").toString();
    DueMail m;
    // A data error while preparing stops here, and no mail program opens.
    if (!TryDataAction(this,
                       [&] { m = PrepareDueMail(m_data.database(), v, m_app.session().AgentIsn); }))
        return;
    // A missing address only informs the user. The mail program is still opened with an empty
    // recipient.
    if (m.to.isEmpty()) Dialogs::information(this, "Klientam nav norādīts e-pasts!");
    if (!mail::OpenMailto(m.to, m.subject, m.body))
        Dialogs::error(this, "Neizdevās atvērt e-pasta programmu.");
}

}  // namespace dx::upcoming
