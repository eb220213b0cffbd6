/*
 * Shows today's timetable as a grid with one row per AgentTime line from ReadTimeTable, colouring
 * the presence, half-hour slot and "Nebūs" cells by their SlotState and writing the vacation text
 * in the last column. Refresh rebuilds the grid from the database and keeps the chosen agent's
 * row, and UpdateDriveTo fills the label under the grid from DriveToLine for the current row.
 * Showing the window refreshes it and starts a one-minute timer; hiding stops the timer and saves
 * the placement. Grid row r always shows m_lines[r], so the chosen agent and the label are both
 * found by row index.
 */
#include "planning/TfmSchedule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/TData.h"
#include "util/Clock.h"
#include "widgets/FieldLink.h"
#include "widgets/WindowSettings.h"

namespace dx::planning {

namespace {

// Column 0 holds the name, then presence, then kSlotCount slot columns, then "Nebūs" at
// kFirstSlotColumn + kSlotCount, then vacation one further; the header titles in the constructor
// must follow the same order.
constexpr int kPresentColumn = 1;
constexpr int kFirstSlotColumn = 2;
constexpr int kNotTodayColumn = kFirstSlotColumn + kSlotCount;
constexpr int kVacationColumn = kNotTodayColumn + 1;
constexpr int kRefreshMs = 60'000;

// SlotState::None gives an invalid QColor, which cell() takes as "no background", so the cell
// stays blank.
QColor colourOf(SlotState state) {
    switch (state) {
        case SlotState::Expected: return Qt::green;
        case SlotState::Overdue: return Qt::red;
        case SlotState::Soon: return Qt::yellow;
        case SlotState::None: break;
    }
    return {};
}

// The state cells keep their colour when chosen: the choice shows as a frame.
class StateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The background is filled first and the base paint runs with State_Selected cleared, so the
    // style's highlight cannot cover the state colour; a 2-pixel frame in the highlight colour,
    // inset by one pixel to stay inside the cell, then marks the chosen row. save/restore keeps
    // this pen and brush from reaching later cells.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant brush = index.data(Qt::BackgroundRole);
        if (brush.isValid()) painter->fillRect(option.rect, brush.value<QBrush>());
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state & QStyle::State_Selected) {
            painter->save();
            painter->setPen(QPen(option.palette.highlight().color(), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }
};

// The flags leave out ItemIsEditable, so no cell can be edited even apart from the grid's
// NoEditTriggers.
QTableWidgetItem* cell(const QString& text = {}, const QColor& colour = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (colour.isValid()) item->setBackground(colour);
    return item;
}

}  // namespace

TfmSchedule::TfmSchedule(core::TData& app, QWidget* parent) : QWidget(parent), m_app(app) {
    setObjectName("TfmSchedule");
    setWindowFlag(Qt::Window);
    setWindowTitle("Laika tabula");
    auto* layout = new QVBoxLayout(this);

    QStringList titles{"Aģents", "Uz vietas"};
    titles << SlotTitles() << "Nebūs" << "Atvaļinājumā";
    m_grid = new QTableWidget(0, int(titles.size()), this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnWidth(0, 160);
    // Presence through "Nebūs" get the framing delegate; the name and vacation columns keep the
    // default one, so their selection shows as the usual highlight.
    for (int c = kPresentColumn; c <= kNotTodayColumn; ++c) {
        m_grid->setColumnWidth(c, 44);
        m_grid->setItemDelegateForColumn(c, new StateDelegate(m_grid));
    }
    // Overrides the 44 set in the loop above for the presence column.
    m_grid->setColumnWidth(kPresentColumn, 64);
    m_grid->setColumnWidth(kVacationColumn, 90);
    layout->addWidget(m_grid, 1);
    // Both signals are needed: clicking the row that is already current emits cellClicked but not
    // currentCellChanged.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { UpdateDriveTo(); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this] { UpdateDriveTo(); });

    m_driveTo = new QLabel(this);
    m_driveTo->setObjectName("lblIzbraucis");
    m_driveTo->setWordWrap(true);
    layout->addWidget(m_driveTo);

    auto* buttons = new QHBoxLayout;
    auto* reload = new QPushButton("Atjaunot", this);
    reload->setObjectName("btAtjaunot");
    connect(reload, &QPushButton::clicked, this, &TfmSchedule::Refresh);
    auto* close = new QPushButton("Aizvērt", this);
    close->setObjectName("btAizvert");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch(1);
    buttons->addWidget(reload);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    m_timer = new QTimer(this);
    m_timer->setObjectName("RefreshTimer");
    connect(m_timer, &QTimer::timeout, this, &TfmSchedule::Refresh);
    resize(1300, 500);
    widgets::RestoreWindowPlacement(*this, true);
}

void TfmSchedule::showEvent(QShowEvent* event) {
    Refresh();
    // Refresh runs before the timer starts, so the window is filled at once and then every minute
    // while shown.
    m_timer->start(kRefreshMs);
    QWidget::showEvent(event);
}

void TfmSchedule::hideEvent(QHideEvent* event) {
    // Stopping the timer keeps a hidden window from reading the database every minute.
    m_timer->stop();
    widgets::SaveWindowPlacement(*this, true);
    QWidget::hideEvent(event);
}

// The agent to keep is the current row's agent; with no valid current row (first showing) it is
// the session's own agent, so the user's line is chosen first.
void TfmSchedule::Refresh() {
    const int chosen =
        m_grid->currentRow() >= 0 && m_grid->currentRow() < int(m_lines.size())
            ? m_lines[size_t(m_grid->currentRow())].isn
            : m_app.session().AgentIsn;
    std::vector<AgentTime> lines;
    const QDateTime now = util::Clock::now();
    // On a failed read the method returns before touching m_lines or the grid, so both keep the
    // previous lines and stay matched.
    if (!widgets::TryDataAction(
            this, [&] { lines = ReadTimeTable(m_app.Database(), now.date(), now.time()); }))
        return;
    m_lines = std::move(lines);
    // Blocking the grid's signals keeps currentCellChanged from calling UpdateDriveTo on a
    // half-built grid; it is called once at the end instead.
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(int(m_lines.size()));
    // Defaults to the first row, so when the kept agent is no longer listed the first agent
    // becomes current; an empty list leaves no row current.
    int current = m_lines.empty() ? -1 : 0;
    for (int r = 0; r < int(m_lines.size()); ++r) {
        const AgentTime& a = m_lines[size_t(r)];
        if (a.isn == chosen) current = r;
        m_grid->setItem(r, 0, cell(a.name));
        m_grid->setItem(r, kPresentColumn,
                        cell({}, a.present ? colourOf(SlotState::Expected) : QColor()));
        for (int s = 0; s < kSlotCount; ++s)
            m_grid->setItem(r, kFirstSlotColumn + s, cell({}, colourOf(a.halfHours[size_t(s)])));
        m_grid->setItem(r, kNotTodayColumn, cell({}, colourOf(a.notToday)));
        m_grid->setItem(r, kVacationColumn, cell(a.vacation));
    }
    if (current >= 0) m_grid->setCurrentCell(current, 0);
    UpdateDriveTo();
}

QString TfmSchedule::DriveToText() const { return m_driveTo->text(); }

void TfmSchedule::UpdateDriveTo() {
    // Cleared first, so with no current row or a failed read the label shows nothing rather than
    // the previous agent's requests.
    m_driveTo->clear();
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_lines.size())) return;
    const AgentTime& a = m_lines[size_t(row)];
    const QDateTime now = util::Clock::now();
    QString line;
    if (widgets::TryDataAction(this, [&] {
            line = DriveToLine(m_app.Database(), a.isn, now.date(),
                               ReferenceTime(a, now.time()));
        }))
        m_driveTo->setText(line);
}

}  // namespace dx::planning
