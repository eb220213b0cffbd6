#pragma once

#include <QDate>
#include <QDialog>
#include <QList>

class QDateEdit;
class QListWidget;

namespace dx::core {
class TData;
}

namespace dx::planning {

/// "Sūtīt grafiku": the plan of one agent or of each agent of a choice for
/// a period as a calendar file (AgentCalendarFile), saved ("Saglabāt
/// failā...": the first agent's file where the user says, the others' beside
/// it under their own names) or mailed to each agent's address with the file
/// attached ("Sūtīt e-pastā", from the user's own agent's address, through
/// the cancellable background sending of every notice).
class TSutitGrafiku : public QDialog {
    Q_OBJECT
public:
    TSutitGrafiku(core::TData& app, const QList<int>& agents, const QDate& from, const QDate& to,
                  QWidget* parent = nullptr);

    /// The ticked agents, in the list's order.
    QList<int> Agents() const;
    bool SaveFiles();
    bool SendMails();

private:
    bool checkChoice();

    core::TData& m_app;
    QListWidget* m_agents = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};

}  // namespace dx::planning
