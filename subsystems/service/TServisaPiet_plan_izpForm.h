#pragma once

#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dx::widgets {
class DbTimeEdit;
}

namespace dx::service {

class TServisaPietDati;

/// "Plānots izpildīt": the planned date, time and duration of the current
/// request, its re-planning, up to three work items with their times, who
/// was informed and the reminder. "Rediģēt" starts editing through the
/// window; the editing it started ends with the window's save on "OK" and
/// its cancel on "Aizvērt", Escape or the close box alike.
class TServisaPiet_plan_izpForm : public QDialog {
    Q_OBJECT
public:
    struct Commands {
        std::function<bool()> edit, save, cancel;
    };
    TServisaPiet_plan_izpForm(TServisaPietDati& data, Commands commands,
                              QWidget* parent = nullptr);
    /// Sets the controls from the request and shows the dialog modally.
    void Execute();

protected:
    void reject() override;

private slots:
    void btnRedigitClick();
    void btnOkClick();
    void btnAizvertClick();
    void ItemTimeExit();
    void dtpTodoChange();

private:
    bool Editing() const;
    TServisaPietDati& m_data;
    Commands m_commands;
    bool m_startedEditing = false;

    QLineEdit* edDarbaIlgums;
    widgets::DbTimeEdit* m_itemTimes[3];
    QDateEdit* dtpTodo;
    QLabel* lblApstDatums;
    QPushButton* btnRedigit;
    QPushButton* btnOk;
    QPushButton* btnAizvert;
};

}  // namespace dx::service
