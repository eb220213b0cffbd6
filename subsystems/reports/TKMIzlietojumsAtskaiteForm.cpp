#include "reports/TKMIzlietojumsAtskaiteForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/Statement.h"
#include "reports/ReportLaunch.h"
#include "reports/logic/HoursReports.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/FieldLink.h"

namespace dx::reports {

TKMIzlietojumsAtskaiteForm::TKMIzlietojumsAtskaiteForm(core::TData& app, QWidget* parent)
    : QDialog(parent), m_app(app) {
    setObjectName("TKMIzlietojumsAtskaiteForm");
    setWindowTitle("Atskaite");
    auto* layout = new QVBoxLayout(this);
    auto* period = new QGroupBox("Laika periods", this);
    auto* form = new QFormLayout(period);
    const QDate today = util::Clock::today();
    m_from = new QDateEdit(util::FirstDayOfMonth(today), period);
    m_from->setObjectName("DatumsNo");
    m_to = new QDateEdit(util::LastDayOfMonth(today), period);
    m_to->setObjectName("DatumsLidz");
    for (QDateEdit* e : {m_from, m_to}) {
        e->setDisplayFormat("dd.MM.yyyy");
        e->setCalendarPopup(true);
    }
    form->addRow("No :", m_from);
    form->addRow("Līdz :", m_to);
    m_periodNote = LongPeriodNote(period);
    form->addRow(m_periodNote);
    for (QDateEdit* e : {m_from, m_to})
        connect(e, &QDateEdit::dateChanged, this, [this] {
            UpdateLongPeriodNote(m_periodNote, m_from->date(), m_to->date(), true);
        });
    layout->addWidget(period);

    auto* clientRow = new QHBoxLayout;
    m_client = new QComboBox(this);
    m_client->setObjectName("dblcbKlients");
    m_client->setMinimumWidth(260);
    auto* clear = new QToolButton(this);
    clear->setObjectName("SpeedButton1");
    clear->setText("X");
    clear->setToolTip("Notīrīt klientu");
    connect(clear, &QToolButton::clicked, this, [this] { m_client->setCurrentIndex(-1); });
    auto* clientForm = new QFormLayout;
    clientRow->addWidget(m_client, 1);
    clientRow->addWidget(clear);
    clientForm->addRow("Klients:", clientRow);
    layout->addLayout(clientForm);

    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton("Atskaite", this);
    run->setObjectName("AtskaiteBitBtn");
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* close = new QPushButton("Ai&zvērt", this);
    close->setObjectName("AizvertBitBtn");
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void TKMIzlietojumsAtskaiteForm::showEvent(QShowEvent* event) {
    ReloadClients();
    QDialog::showEvent(event);
}

void TKMIzlietojumsAtskaiteForm::ReloadClients() {
    const QVariant chosen = m_client->currentData();
    widgets::TryDataAction(this, [&] {
        db::Database& db = m_app.Database();
        db::Statement st(db, db.readTransaction(), "SELECT ISN, GNOS FROM N_KLIENT ORDER BY GNOS");
        st.execute();
        m_client->clear();
        while (st.next()) m_client->addItem(st.value(1).toString(), st.value(0));
    });
    m_client->setCurrentIndex(chosen.isValid() ? m_client->findData(chosen) : -1);
}

bool TKMIzlietojumsAtskaiteForm::AtskaiteClick() {
    KilometreInput input;
    input.from = m_from->date();
    input.to = m_to->date();
    if (!PeriodFitsMonthColumns(this, input.from, input.to)) return false;
    if (m_client->currentIndex() >= 0) input.client = m_client->currentData().toInt();
    input.title = KilometreTitle(input.from, input.to);
    return ShowTimeReport(this, m_app.Database(), input, &ReadKilometres, &KilometreReport);
}

}  // namespace dx::reports
