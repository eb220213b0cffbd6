#include "reports/ReportLaunch.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "db/Database.h"
#include "db/Statement.h"

#include "util/Times.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::reports {

bool ReadAndShow(QWidget* parent, const std::function<void()>& read,
                 const std::function<report::Definition()>& definition,
                 const report::Rows& rows) {
    bool ok = false;
    try {
        ok = widgets::TryDataAction(parent, read);
    } catch (const util::ConversionError& e) {
        widgets::Dialogs::error(
            parent, QStringLiteral("Laiku \"%1\" nevar nolasīt; atskaite netiek veidota.")
                        .arg(e.text()));
        return false;
    }
    if (!ok) return false;
    return widgets::PreviewReport(parent, definition(), rows);
}

bool PeriodFitsMonthColumns(QWidget* parent, const QDate& from, const QDate& to) {
    if (!LongerThanTwelveMonths(from, to)) return true;
    widgets::Dialogs::warning(parent,
                              "Periods ir garāks par 12 mēnešiem: atskaitē ir tikai 12 mēnešu "
                              "kolonnas. Lūdzu, izvēlieties īsāku periodu.");
    return false;
}

QLabel* LongPeriodNote(QWidget* parent) {
    auto* note = new QLabel("Periods ir garāks par 12 mēnešiem", parent);
    note->setObjectName("lblPeriodsGars");
    note->setStyleSheet("color: #a00000");
    note->setVisible(false);
    return note;
}

void UpdateLongPeriodNote(QLabel* note, const QDate& from, const QDate& to, bool monthColumns) {
    note->setVisible(monthColumns && LongerThanTwelveMonths(from, to));
}

QDateEdit* DateEdit(const QString& name, const QDate& date, QWidget* parent) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setDisplayFormat("dd.MM.yyyy");
    edit->setCalendarPopup(true);
    return edit;
}

QComboBox* KeyBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(260);
    box->setMaxVisibleItems(20);
    return box;
}

void FillKeyBox(QWidget* parent, QComboBox* box, db::Database& db, const QString& sql) {
    const int chosen = ChosenKey(box);
    widgets::TryDataAction(parent, [&] {
        db::Statement st(db, db.readTransaction(), sql);
        st.execute();
        box->clear();
        while (st.next()) box->addItem(st.value(1).toString(), st.value(0).toInt());
    });
    ChooseKey(box, chosen);
}

int ChosenKey(const QComboBox* box) {
    return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

void ChooseKey(QComboBox* box, int key) {
    box->setCurrentIndex(key == -1 ? -1 : box->findData(key));
}

QHBoxLayout* WithClearButton(QComboBox* box, const QString& clearName, const QString& hint) {
    auto* clear = new QToolButton(box->parentWidget());
    clear->setObjectName(clearName);
    clear->setText("X");
    clear->setToolTip(hint);
    QObject::connect(clear, &QToolButton::clicked, box, [box] { box->setCurrentIndex(-1); });
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(clear);
    return row;
}

QButtonGroup* RadioGroup(QGroupBox* box, const QStringList& items, const QString& name) {
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        radio->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace dx::reports
