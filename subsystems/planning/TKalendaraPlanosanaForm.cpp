/*
 * Shows one agent's day as a fixed grid of kPlanRows rows, with the time in column 0 and plan
 * blocks painted by a delegate in column 1. Refresh reads the entries for the chosen agent and
 * date and lays them out with PlaceEntries into m_day. The delegate reads m_day by reference at
 * paint time, so the cell texts and the drawn blocks both follow that one stored day. The date and
 * agent are restored from settings in the constructor and written back in the destructor, and the
 * agent list is read again on each show.
 */
#include "planning/TKalendaraPlanosanaForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "kit/Navigation.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::planning {

namespace {

const QString kSection = QStringLiteral("KalendaraPlanosana");
constexpr int kRowHeight = 20;
constexpr int kPlanColumn = 1;

// The plan column: a block's first row is an aqua box with a black frame and
// its text; the rows it continues over are aqua with a white frame.
class PlanDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the form's m_day and is parented to the grid, so it is
    // deleted together with the form that owns that day.
    PlanDelegate(const PlanDay& day, QObject* parent) : QStyledItemDelegate(parent), m_day(day) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Other columns and out-of-range rows get the default painting, and the range check keeps
        // the m_day index valid.
        if (index.column() != kPlanColumn || index.row() < 0 || index.row() >= kPlanRows) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const PlanRow& row = m_day[size_t(index.row())];
        // An empty row returns before anything is drawn, so no selection highlight appears in it
        // either.
        if (!row.occupied) return;
        painter->save();
        // Shrinking the rect by one pixel on the right and bottom keeps the one-pixel frame inside
        // the cell.
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        painter->setPen(row.continuation ? Qt::white : Qt::black);
        painter->setBrush(QColor(0, 255, 255));
        painter->drawRect(r);
        if (!row.continuation) {
            painter->setPen(Qt::black);
            // The text is elided to the box width less the 4 px padding on each side; for example,
            // a 1000 px cell gives a 999 px box and at most 991 px of text.
            painter->drawText(
                r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                option.fontMetrics.elidedText(row.text, Qt::ElideRight, r.width() - 8));
        }
        painter->restore();
    }

private:
    const PlanDay& m_day;
};

}  // namespace

TKalendaraPlanosanaForm::TKalendaraPlanosanaForm(core::TData& app,
                                                 const kit::Navigation& navigation, QWidget* parent)
    : QWidget(parent), m_app(app), m_navigation(navigation) {
    setObjectName("TKalendaraPlanosanaForm");
    setWindowFlag(Qt::Window);
    setWindowTitle("Kalendārā plānošana");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    // The date is stored as "dd.MM.yyyy" text, and a missing or unparsable value falls back to
    // today.
    QDate day = QDate::fromString(settings::ReadSettingString("diena_dat", kSection), "dd.MM.yyyy");
    if (!day.isValid()) day = util::Clock::today();
    const kit::FormBuilder make(this);
    m_date = make.Date("dtpDatums", day);
    m_agent = make.Choice("dblcbAgents");
    m_agent->setTypingFinds();
    // The agent key is kept under DatabaseSection(kSection), not the plain section used for the
    // date.
    const int agent = settings::ReadSettingInt("agents", settings::DatabaseSection(kSection));
    // A stored value of 0 or below, including the -1 that SaveChoices writes when no agent is
    // chosen, becomes key 1.
    m_agent->setKeyValue(agent > 0 ? agent : 1);
    auto* select = make.Button("btAtlasit", "Atlasīt");
    top->addWidget(new QLabel("Datums:", this));
    top->addWidget(m_date);
    top->addSpacing(12);
    top->addWidget(new QLabel("Aģents:", this));
    top->addWidget(m_agent, 1);
    top->addWidget(select);
    // The week from the chosen day, for the chosen agent.
    auto* send = make.Button("btSutitGrafiku", "Sūtīt grafiku");
    // Without a sendSchedule callback the button stays disabled, so the lambda never calls an
    // unset callback.
    send->setEnabled(bool(m_navigation.sendSchedule));
    connect(send, &QPushButton::clicked, this, [this] {
        // With no chosen agent an empty list is sent; the period is seven days, so a start on the
        // 3rd ends on the 9th.
        const std::optional<int> agent = m_agent->chosenKey();
        m_navigation.sendSchedule(agent ? QList<int>{*agent} : QList<int>{}, m_date->date(),
                                  m_date->date().addDays(6));
    });
    top->addWidget(send);
    layout->addLayout(top);

    m_grid = new QTableWidget(kPlanRows, 2, this);
    m_grid->setObjectName("sgPlans");
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setColumnWidth(0, 60);
    m_grid->setColumnWidth(kPlanColumn, 1000);
    for (int r = 0; r < kPlanRows; ++r) {
        m_grid->setRowHeight(r, kRowHeight);
        auto* time = new QTableWidgetItem(PlanRowTime(r));
        time->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(r, 0, time);
        auto* plan = new QTableWidgetItem;
        plan->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(r, kPlanColumn, plan);
    }
    // Only the plan column uses the delegate; the time column keeps the default painting.
    m_grid->setItemDelegateForColumn(kPlanColumn, new PlanDelegate(m_day, m_grid));
    layout->addWidget(m_grid, 1);
    // The height allows 60 px above the grid, 20 px per row and 40 px of margin.
    resize(1120, 60 + kPlanRows * kRowHeight + 40);

    connect(select, &QPushButton::clicked, this, &TKalendaraPlanosanaForm::Refresh);
    // Refresh runs on every date change, on the button, and on agent activation; activated fires
    // only on a user choice, not on setKeyValue.
    connect(m_date, &QDateEdit::dateChanged, this, &TKalendaraPlanosanaForm::Refresh);
    connect(m_agent, qOverload<int>(&QComboBox::activated), this,
            &TKalendaraPlanosanaForm::Refresh);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == kPlanColumn) OpenRow(row);
    });
}

// The child editors are still alive in the destructor body, so the choices are saved however the
// window is closed.
TKalendaraPlanosanaForm::~TKalendaraPlanosanaForm() { SaveChoices(); }

void TKalendaraPlanosanaForm::SaveChoices() const {
    settings::WriteSettingString(m_date->date().toString("dd.MM.yyyy"), "diena_dat", kSection);
    settings::WriteSettingInt(m_agent->chosenKey().value_or(-1), "agents",
                              settings::DatabaseSection(kSection));
}

void TKalendaraPlanosanaForm::showEvent(QShowEvent* event) {
    // The list is read on every show so that agents added meanwhile appear, sorted by the Latvian
    // order of GNOS.
    m_agent->readList(m_app.Database(),
                      "SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
    Refresh();
    QWidget::showEvent(event);
}

void TKalendaraPlanosanaForm::Refresh() {
    std::vector<PlanEntry> entries;
    // When the read fails, the method returns and the previously shown day stays unchanged.
    if (!widgets::TryDataAction(this, [&] {
            entries = ReadPlan(m_app.Database(), m_agent->chosenKey().value_or(-1), m_date->date());
        }))
        return;
    // Each run of CR and LF characters in the notes becomes a single space, so "a\r\n\r\nb"
    // becomes "a b".
    for (PlanEntry& e : entries) e.notes.replace(QRegularExpression("[\r\n]+"), " ");
    m_day = PlaceEntries(entries);
    for (int r = 0; r < kPlanRows; ++r) {
        const PlanRow& row = m_day[size_t(r)];
        // Only a block's first row gets text; the tooltip copies it so that text cut by elision
        // can still be read, and continuation rows get neither.
        m_grid->item(r, kPlanColumn)
            ->setText(row.occupied && !row.continuation ? row.text : QString());
        m_grid->item(r, kPlanColumn)->setToolTip(m_grid->item(r, kPlanColumn)->text());
    }
    // Continuation rows change no item data, so the viewport is repainted explicitly for the
    // delegate to draw the new m_day.
    m_grid->viewport()->update();
}

void TKalendaraPlanosanaForm::OpenRow(int row) {
    // OpenRow is public, so the row index is checked here as well as by the caller.
    if (row < 0 || row >= kPlanRows) return;
    const PlanRow& r = m_day[size_t(row)];
    if (!r.occupied || r.continuation) return;
    // Only the flag "SP" goes to the service request; every other flag goes to the sales request.
    if (r.flag == "SP") {
        if (m_navigation.serviceRequest) {
            m_navigation.serviceRequest(r.isn);
        } else {
            widgets::Dialogs::information(this, "Servisa pieteikumu logs nav pieejams.");
        }
        return;
    }
    if (m_navigation.salesRequest) {
        m_navigation.salesRequest(r.isn);
    } else {
        widgets::Dialogs::information(this,
                                      "Realizācijas pieteikumu logs šajā versijā vēl nav pieejams; "
                                      "realizācijas pieteikumu no kalendāra atvērt nevar.");
    }
}

}  // namespace dx::planning
