/*
 * A dialog that turns agents' planned work over a period into iCalendar data, either saved as .ics
 * files or mailed to each agent. The constructor lists the agents with a check box each and
 * pre-checks those it is given. SaveFiles and SendMails both start with checkChoice and then build
 * one AgentCalendarFile per checked agent. Files are named by ScheduleFileName from the agent's
 * name and the period, and mail is composed by ScheduleMail and sent through
 * service::SendComposedMail.
 */
#include "planning/TSutitGrafiku.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "planning/logic/AgentCalendar.h"
#include "service/logic/Notices.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::planning {

using widgets::Dialogs;

TSutitGrafiku::TSutitGrafiku(core::TData& app, const QList<int>& agents, const QDate& from,
                             const QDate& to, QWidget* parent)
    : QDialog(parent), m_app(app) {
    setObjectName("TSutitGrafiku");
    setWindowTitle("Sūtīt grafiku");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const kit::FormBuilder make(this);
    m_from = make.Date("DatumsNo", from);
    m_to = make.Date("DatumsLidz", to);
    auto* period = new QHBoxLayout;
    period->addWidget(m_from);
    period->addWidget(new QLabel("-", this));
    period->addWidget(m_to);
    period->addStretch(1);
    form->addRow("Periods:", period);
    m_agents = new QListWidget(this);
    m_agents->setObjectName("lbAgenti");
    form->addRow("Aģenti:", m_agents);
    layout->addLayout(form);

    // Only agents with ISN above 1 are listed; if the read fails, the list stays empty and
    // checkChoice then refuses both actions.
    widgets::TryDataAction(this, [&] {
        db::Statement st(app.Database(), app.Database().readTransaction(),
                         "SELECT ISN, GNOS, MAIL FROM N_AGENTS WHERE ISN > 1 ORDER BY " +
                             db::LatvianOrder("GNOS"));
        st.execute();
        while (st.next()) {
            const int isn = st.value(0).toInt();
            const QString mail = st.value(2).toString().trimmed();
            auto* item = new QListWidgetItem(
                st.value(1).toString().trimmed() + (mail.isEmpty() ? QString() : " <" + mail + ">"),
                m_agents);
            item->setData(Qt::UserRole, isn);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // Passed keys that are not in the list are silently ignored. The list scrolls to the
            // first passed agent; an empty list yields value 0, which matches no listed ISN.
            item->setCheckState(agents.contains(isn) ? Qt::Checked : Qt::Unchecked);
            if (agents.value(0) == isn) m_agents->scrollToItem(item);
        }
    });

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton("Saglabāt &failā...", this);
    save->setObjectName("bbSaglabat");
    connect(save, &QPushButton::clicked, this, [this] { SaveFiles(); });
    auto* send = new QPushButton("Sūtīt &e-pastā", this);
    send->setObjectName("bbSutit");
    connect(send, &QPushButton::clicked, this, [this] { SendMails(); });
    auto* close = new QPushButton("Ai&zvērt", this);
    close->setObjectName("bbAizvert");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(send);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(480, 420);
}

QList<int> TSutitGrafiku::Agents() const {
    QList<int> agents;
    // Agents come back in list order, not in the order they were passed.
    for (int i = 0; i < m_agents->count(); ++i)
        if (m_agents->item(i)->checkState() == Qt::Checked)
            agents << m_agents->item(i)->data(Qt::UserRole).toInt();
    return agents;
}

bool TSutitGrafiku::checkChoice() {
    if (Agents().isEmpty()) {
        Dialogs::error(this, "Nav izvēlēts neviens aģents.");
        m_agents->setFocus();
        return false;
    }
    // Equal start and end dates are accepted.
    if (m_from->date() > m_to->date()) {
        Dialogs::error(this, "Perioda sākums ir vēlāks par tā beigām.");
        m_from->setFocus();
        return false;
    }
    return true;
}

bool TSutitGrafiku::SaveFiles() {
    if (!checkChoice()) return false;
    const QDate from = m_from->date(), to = m_to->date();
    const QList<int> agents = Agents();
    db::Database& db = m_app.Database();
    QString first;
    // The user picks the path for the first checked agent only, and its suggested name comes from
    // that agent.
    if (!widgets::TryDataAction(this, [&] {
            first = ScheduleFileName(service::ReadAgentContact(db, agents[0]).name, from, to);
        }))
        return false;
    const QString path =
        Dialogs::saveFileName(this, "Saglabāt grafiku", first, "iCalendar (*.ics)");
    if (path.isEmpty()) return false;
    QStringList written;
    for (int agent : agents) {
        QString target = path;
        QByteArray file;
        if (!widgets::TryDataAction(this, [&] {
                // The first agent's file goes exactly to the chosen path; each other agent's file
                // goes into the same folder under its own generated name.
                if (agent != agents[0])
                    target = QFileInfo(path).dir().filePath(
                        ScheduleFileName(service::ReadAgentContact(db, agent).name, from, to));
                file = AgentCalendarFile(db, agent, from, to, QDateTime::currentDateTimeUtc());
            }))
            return false;
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves an existing file unchanged.
        QSaveFile out(target);
        // A short write counts as a failure; the loop stops there, and files already written stay
        // on disk.
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
            Dialogs::error(this, "Neizdevās ierakstīt failu " + QDir::toNativeSeparators(target) +
                                     ": " + out.errorString());
            return false;
        }
        written << QDir::toNativeSeparators(target);
    }
    Dialogs::information(this, "Grafiks saglabāts:\n" + written.join('\n'));
    return true;
}

bool TSutitGrafiku::SendMails() {
    if (!checkChoice()) return false;
    const QDate from = m_from->date(), to = m_to->date();
    db::Database& db = m_app.Database();
    QStringList sent, notSent;
    bool failed = false;
    for (int agent : Agents()) {
        service::AgentContact contact;
        // The lambda composes the message and fills contact, so if it is not run or fails early,
        // contact.name stays empty.
        const service::NoticeOutcome outcome = service::SendComposedMail(
            db, QStringLiteral("Grafiks netika nosūtīts - nav norādīts smtp serveris!"), [&] {
                contact = service::ReadAgentContact(db, agent);
                const service::AgentContact sender =
                    service::ReadAgentContact(db, m_app.session().AgentIsn);
                return ScheduleMail(
                    contact, sender, from, to,
                    AgentCalendarFile(db, agent, from, to, QDateTime::currentDateTimeUtc()));
            });
        // An empty outcome text means the mail was sent.
        if (outcome.text.isEmpty()) {
            sent << contact.name.trimmed();
            continue;
        }
        notSent << outcome.text;
        failed = failed || outcome.failed;
        // A missing server or a cancelled sending stops the rest.
        if (outcome.failed || contact.name.isEmpty() || outcome.text.contains("sūtīšana atcelta"))
            break;
    }
    QString text;
    if (!sent.isEmpty()) text = "Grafiks nosūtīts: " + sent.join(", ");
    if (!notSent.isEmpty()) text += (text.isEmpty() ? "" : "\n") + notSent.join('\n');
    // Any failure gives an error, all sent gives information, and unsent mail without a failure
    // gives a warning.
    if (failed)
        Dialogs::error(this, text);
    else if (notSent.isEmpty())
        Dialogs::information(this, text);
    else
        Dialogs::warning(this, text);
    // Every break comes after a text is added to notSent, so true means every checked agent was
    // sent a mail.
    return notSent.isEmpty();
}

}  // namespace dx::planning
