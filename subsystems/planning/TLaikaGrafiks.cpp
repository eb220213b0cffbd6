/*
 * Collects a Gantt selection (period, optional client and executor, planned or real time) and
 * turns it into a chart window. GoCreate checks the period, reads records with ReadGanttRecords,
 * builds a layout with BuildGanttLayout, and hands that layout to a new TLaikaGrafiksPrew. The
 * client and executor lists are read again on each show. Their keys are restored in the
 * constructor and saved on every hide, under a per-database settings section. The period always
 * starts as the current month.
 */
#include "planning/TLaikaGrafiks.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "kit/Navigation.h"
#include "planning/TLaikaGrafiksPrew.h"
#include "planning/logic/GanttData.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "util/Times.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::planning {

namespace {
const QString kSection = QStringLiteral("GanttReport");
// Both queries are built once and sort names by the Latvian order of GNOS.
const QString kClientsSql =
    QStringLiteral("SELECT ISN, GNOS FROM N_KLIENT ORDER BY ") + db::LatvianOrder("GNOS");
const QString kAgentsSql =
    QStringLiteral("SELECT ISN, GNOS FROM N_AGENTS ORDER BY ") + db::LatvianOrder("GNOS");
}  // namespace

TLaikaGrafiks::TLaikaGrafiks(core::TData& app, const kit::Navigation& navigation, QWidget* parent)
    : QDialog(parent), m_app(app), m_navigation(navigation) {
    setObjectName("TLaikaGrafiks");
    setWindowTitle("Laika grafiks");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    const kit::FormBuilder make(this);
    const QDate today = util::Clock::today();
    // The period starts as the whole current month: from the first day of today's month to its
    // last day.
    m_from = make.Date("DatumsNo", util::FirstDayOfMonth(today));
    m_to = make.Date("DatumsLidz", util::LastDayOfMonth(today));
    auto* period = new QHBoxLayout;
    period->addWidget(m_from);
    period->addWidget(new QLabel("-", this));
    period->addWidget(m_to);
    period->addStretch(1);
    form->addRow("Laika periods:", period);

    m_client = make.Choice("dblcbKlients");
    m_agent = make.Choice("dblcbIzpilditajs");
    for (widgets::DbLookupBox* box : {m_client, m_agent}) box->setTypingFinds();
    form->addRow("Klients:",
                 make.WithClearButton(m_client, "bDeleteClientSrc", "Atcelt atlasi pēc klienta"));
    form->addRow("Izpildītājs:",
                 make.WithClearButton(m_agent, "bDeleteAgentSrc", "Atcelt atlasi pēc izpildītāja"));
    layout->addLayout(form);

    auto* kind = new QGroupBox("Atskaites veids", this);
    kind->setObjectName("rgAtskaitesVeids");
    auto* kindLayout = new QVBoxLayout(kind);
    m_planned = new QRadioButton("Pēc plānotā izpildes laika", kind);
    m_planned->setObjectName("rbPlanots");
    m_planned->setChecked(true);
    m_real = new QRadioButton("Pēc reālā izpildes laika", kind);
    m_real->setObjectName("rbRealais");
    kindLayout->addWidget(m_planned);
    kindLayout->addWidget(m_real);
    layout->addWidget(kind);

    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton("Atskaite", this);
    run->setObjectName("bbAtskaite");
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, [this] { GoCreate(); });
    auto* close = new QPushButton("Ai&zvērt", this);
    close->setObjectName("bbAizvert");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* send = new QPushButton("Sūtīt grafiku", this);
    send->setObjectName("bbSutitGrafiku");
    send->setToolTip("Izpildītāja plānotie darbi kalendāra failā: saglabāt vai sūtīt e-pastā");
    // Without a sendSchedule callback the button is disabled, so the lambda never calls an unset
    // callback.
    send->setEnabled(bool(m_navigation.sendSchedule));
    connect(send, &QPushButton::clicked, this, [this] {
        const std::optional<int> agent = m_agent->chosenKey();
        // With no executor chosen an empty agent list is passed; the dialog's own period is passed
        // unchanged.
        m_navigation.sendSchedule(agent ? QList<int>{*agent} : QList<int>{}, m_from->date(),
                                  m_to->date());
    });
    buttons->addWidget(send);
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // The saved keys are set here, before showEvent fills the lists.
    m_client->setKeyValue(
        settings::ReadSettingInt("isklients", settings::DatabaseSection(kSection)));
    m_agent->setKeyValue(settings::ReadSettingInt("isagents", settings::DatabaseSection(kSection)));
}

void TLaikaGrafiks::showEvent(QShowEvent* event) {
    // Clients and agents added meanwhile appear.
    m_client->readList(m_app.Database(), kClientsSql);
    m_agent->readList(m_app.Database(), kAgentsSql);
    QDialog::showEvent(event);
}

void TLaikaGrafiks::hideEvent(QHideEvent* event) {
    // The keys are saved on every hide, not only after "Atskaite", so a close through "Aizvērt"
    // keeps them too; -1 is written when nothing is chosen.
    settings::WriteSettingInt(m_client->chosenKey().value_or(-1), "isklients",
                              settings::DatabaseSection(kSection));
    settings::WriteSettingInt(m_agent->chosenKey().value_or(-1), "isagents",
                              settings::DatabaseSection(kSection));
    QDialog::hideEvent(event);
}

TLaikaGrafiksPrew* TLaikaGrafiks::GoCreate() {
    GanttSelection s;
    s.from = m_from->date();
    s.to = m_to->date();
    // -1 marks a client or executor that is not chosen.
    s.client = m_client->chosenKey().value_or(-1);
    s.agent = m_agent->chosenKey().value_or(-1);
    // The two radio buttons share one group, so an unchecked m_real means Planned.
    s.mode = m_real->isChecked() ? TimeMode::Real : TimeMode::Planned;
    // Equal start and end dates are accepted; only a start after the end is refused.
    if (s.from > s.to) {
        widgets::Dialogs::error(this, "Perioda sākums ir vēlāks par tā beigām.");
        m_from->setFocus();
        return nullptr;
    }
    std::vector<GanttRecord> records;
    // A failed read returns nullptr and no chart is made.
    if (!widgets::TryDataAction(this, [&] { records = ReadGanttRecords(m_app.Database(), s); }))
        return nullptr;
    GanttLayout layout;
    try {
        // BuildGanttLayout can throw util::ConversionError on a time it cannot read; the error
        // text is shown and no chart is made.
        layout = BuildGanttLayout(records, s.mode);
    } catch (const util::ConversionError& e) {
        widgets::Dialogs::error(
            this,
            QStringLiteral("Laiku \"%1\" nevar nolasīt; grafiks netiek veidots.").arg(e.text()));
        return nullptr;
    }
    // The chart belongs to the main window, so it outlives this dialog's
    // closing and closes with the program.
    auto* chart = new TLaikaGrafiksPrew(m_app, m_navigation, std::move(layout), s.from, s.to,
                                        parentWidget() ? parentWidget() : this);
    chart->show();
    chart->raise();
    // The chart deletes itself when closed, so the returned pointer is valid only until then.
    return chart;
}

}  // namespace dx::planning
