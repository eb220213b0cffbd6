#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QPushButton;
class QRadioButton;

namespace dx::service {

class TServisaPietDati;

/// "Klienta apstiprinājums": the client's answer to the current request,
/// with the sending and answer dates and the person it was given to. "Labi"
/// writes the answer and the status; "Aizsūtīts klientam" is also recorded
/// as an execution sheet of the request.
class TServisaPietKlientaApstForm : public QDialog {
    Q_OBJECT
public:
    /// `edit` starts editing the request through the window.
    TServisaPietKlientaApstForm(TServisaPietDati& data, std::function<bool()> edit,
                                QWidget* parent = nullptr);
    /// Sets the answer from the request and shows the dialog modally.
    void Execute();

private slots:
    void btnRedigitClick();
    void btnLabiClick();
    void AnswerClick(int answer);
    void sbClearAizsutClick();
    void sbClearApstClick();

private:
    int Answer() const;
    TServisaPietDati& m_data;
    std::function<bool()> m_edit;
    bool m_startedEditing = false;
    QList<QRadioButton*> m_answers;
    QPushButton* btnRedigit;
    QPushButton* btnLabi;
};

}  // namespace dx::service
