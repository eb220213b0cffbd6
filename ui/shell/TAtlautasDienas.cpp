/*
 * A dialog of three lists, Gadi, Menesi and Dienas, whose ticks show which months and days
 * periodlock holds locked. Choosing a year or month refills the lists. Ticking a month or day
 * writes the lock and then reads the lists back, so the tick ends as it is stored. m_filling is
 * set while the code itself fills, ticks or selects items, because setCheckState and setCurrentRow
 * fire the same signals as the user's clicks. The number in shDienas is read at each show and
 * stored once when the dialog closes.
 */
#include "shell/TAtlautasDienas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/PeriodLock.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "kit/RegisterPage.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::shell {

using namespace dx::core;
namespace {

// Row i of Menesi is month i + 1; SelectedMonth and the month handlers add or subtract that one.
const char* const kMonths[] = {"Janvāris", "Februāris", "Marts",     "Aprīlis",  "Maijs",    "Jūnijs",
                               "Jūlijs",   "Augusts",   "Septembris", "Oktobris", "Novembris", "Decembris"};

QListWidget* checkList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

// A tick box the user may change only with the right to.
void setChecked(QListWidgetItem* item, bool checked, bool changeable) {
    // Without ItemIsUserCheckable the tick still shows, but a click cannot change it.
    item->setFlags(changeable ? item->flags() | Qt::ItemIsUserCheckable
                              : item->flags() & ~Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

TAtlautasDienas::TAtlautasDienas(db::Database& db, bool mayChange, QWidget* parent)
    : QDialog(parent), m_db(db), m_mayChange(mayChange) {
    setObjectName("AtlautasDienas");
    setWindowTitle(QString::fromUtf8("Atļautās/Neatļautās dienas"));
    Gadi = checkList(this, "Gadi");
    Menesi = checkList(this, "Menesi");
    Dienas = checkList(this, "Dienas");
    shDienas = new QLineEdit(this);
    shDienas->setObjectName("shDienas");
    shDienas->setToolTip(QString::fromUtf8("0 - Automātiski nebloķēt"));
    shDienas->setReadOnly(!m_mayChange);
    auto* close = new QPushButton(QString::fromUtf8("Aizvērt"), this);
    close->setObjectName("BitBtn1");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Gadi :", this), 0, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("Mēneši :"), this), 0, 1);
    grid->addWidget(new QLabel("Dienas :", this), 0, 2);
    grid->addWidget(Gadi, 1, 0);
    grid->addWidget(Menesi, 1, 1);
    grid->addWidget(Dienas, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("☑ - Datums aizliegts labošanai"), this), 2, 0, 1, 3);
    grid->addWidget(new QLabel(QString::fromUtf8("Atļaut koriģēt pēdējās dienas :"), this), 3, 0, 1, 2);
    grid->addWidget(shDienas, 3, 2);
    grid->addWidget(close, 4, 2);

    connect(Gadi, &QListWidget::currentRowChanged, this, &TAtlautasDienas::GadiClick);
    connect(Menesi, &QListWidget::currentRowChanged, this, &TAtlautasDienas::MenesiClick);
    connect(Menesi, &QListWidget::itemChanged, this, &TAtlautasDienas::MenesiClickCheck);
    connect(Dienas, &QListWidget::itemChanged, this, &TAtlautasDienas::DienasClickCheck);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    FormCreate();
}

void TAtlautasDienas::FormCreate() {
    // Set before setCurrentRow so that GadiClick and MenesiClick do not read the days before
    // EnsureCalendar has run.
    m_filling = true;
    const QDate today = util::Clock::today();
    const std::vector<int> years = periodlock::CalendarYears(today);
    for (int year : years) Gadi->addItem(QString::number(year));
    for (const char* month : kMonths)
        setChecked(new QListWidgetItem(QString::fromUtf8(month), Menesi), false, m_mayChange);
    // The row is today's year minus the first listed year: with years from 2020, in 2024 row 4 is
    // chosen.
    Gadi->setCurrentRow(today.year() - years.front());
    Menesi->setCurrentRow(0);
    m_filling = false;
    Gadi->setFocus();
    try {
        periodlock::EnsureCalendar(m_db, today);
        ShowMonthDays();
        ShowYearMonths();
        // The reads above run in the default transaction; commitRetaining ends that work and keeps
        // the transaction usable.
        m_db.defaultTransaction().commitRetaining();
    } catch (const db::DbError& e) {
        widgets::Dialogs::databaseError(this, e);
    }
}

int TAtlautasDienas::SelectedYear() const {
    // With no year row current, today's year is used.
    return Gadi->currentItem() ? Gadi->currentItem()->text().toInt() : util::Clock::today().year();
}

// No current row (-1) counts as January: max(-1, 0) + 1 = 1.
int TAtlautasDienas::SelectedMonth() const { return std::max(Menesi->currentRow(), 0) + 1; }

void TAtlautasDienas::ShowMonthDays() {
    m_filling = true;
    Dienas->clear();
    try {
        // The new items' ticks are set under m_filling, so DienasClickCheck does not write them
        // back.
        for (const periodlock::DayState& day :
             periodlock::MonthDays(m_db, SelectedYear(), SelectedMonth()))
            setChecked(new QListWidgetItem(QString::number(day.day), Dienas), day.locked,
                       m_mayChange);
    } catch (const db::DbError&) {
        // Days that cannot be read are simply not listed.
    }
    Dienas->setCurrentRow(0);
    m_filling = false;
}

// Only the ticks of the twelve existing rows change; a month whose state cannot be read shows
// unticked.
void TAtlautasDienas::ShowYearMonths() {
    m_filling = true;
    for (int month = 1; month <= 12; ++month) {
        bool locked = false;
        try {
            locked = periodlock::IsMonthLocked(m_db, SelectedYear(), month);
        } catch (const db::DbError&) {
        }
        Menesi->item(month - 1)->setCheckState(locked ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void TAtlautasDienas::GadiClick() {
    if (m_filling) return;
    ShowMonthDays();
    ShowYearMonths();
}

void TAtlautasDienas::MenesiClick() {
    if (!m_filling) ShowMonthDays();
}

void TAtlautasDienas::MenesiClickCheck(QListWidgetItem* item) {
    if (m_filling) return;
    const int month = Menesi->row(item) + 1;
    // A tick on another month's row first makes that month current, under m_filling so that
    // MenesiClick does not run for it.
    if (month != SelectedMonth()) {
        m_filling = true;
        Menesi->setCurrentRow(month - 1);
        m_filling = false;
    }
    // Without the right, an error box is shown and nothing is written; the reading at the end puts
    // the tick back as stored, as it also does after a failed write.
    if (mayChange()) {
        ShowMonthDays();
        widgets::TryDataAction(this, [&] {
            periodlock::SetMonthLocked(m_db, SelectedYear(), month,
                                       item->checkState() == Qt::Checked);
        });
    }
    ShowMonthDays();
    ShowYearMonths();
}

void TAtlautasDienas::DienasClickCheck(QListWidgetItem* item) {
    if (m_filling) return;
    // The item's text is the day number, combined with the selected year and month.
    const QDate day(SelectedYear(), SelectedMonth(), item->text().toInt());
    if (mayChange())
        widgets::TryDataAction(
            this, [&] { periodlock::SetDayLocked(m_db, day, item->checkState() == Qt::Checked); });
    ShowMonthDays();
}

bool TAtlautasDienas::mayChange() {
    if (!m_mayChange) widgets::Dialogs::error(this, QString::fromUtf8(kit::kNoRightText));
    return m_mayChange;
}

void TAtlautasDienas::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Cleared at each show, so the next close stores the days again.
    m_stored = false;
    try {
        shDienas->setText(QString::number(periodlock::OpenDays(m_db)));
    } catch (const db::DbError&) {
        shDienas->setText("0");
    }
}

void TAtlautasDienas::StoreOpenDays() {
    // closeEvent and done both call this, and one close can pass through both; m_stored keeps it
    // to one write per showing. Text that is not a whole number stores 0: " 7 " stores 7, "abc"
    // stores 0.
    if (m_stored || !m_mayChange) return;
    m_stored = true;
    bool ok = false;
    const int days = shDienas->text().trimmed().toInt(&ok);
    widgets::TryDataAction(this, [&] { periodlock::SetOpenDays(m_db, ok ? days : 0); });
}

void TAtlautasDienas::closeEvent(QCloseEvent* event) {
    StoreOpenDays();
    QDialog::closeEvent(event);
}

void TAtlautasDienas::done(int result) {
    StoreOpenDays();
    QDialog::done(result);
}

}  // namespace dx::shell
