#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace dx::core {
class TData;
}

namespace dx::shell {

/// The login dialog: choose a database from the list, type the user name and
/// password. `LoginResult` after it closes: 1 logged in, 0 not (cancelled or
/// closed), -1 the database could not be opened.
class TInitialForm;

/// Shows the login modally over `parent` (none: before the main window is
/// built, so that a start shows it at once): true once logged in; after -1
/// it shows "Nevaru atvert datu bāzi." and returns false, after 0 false
/// without a message. False means the program ends.
bool LogIn(core::TData& data, QWidget* parent = nullptr);

class TInitialForm : public QDialog {
    Q_OBJECT
public:
    /// `data` receives the connection and the session of a successful login.
    explicit TInitialForm(core::TData& data, QWidget* parent = nullptr);

    int LoginResult() const { return m_loginResult; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OKBtnClick();
    void BitBtn2Click();

private:
    void FormShow();

    QComboBox* BasesBox;
    QLineEdit* shLietotajs;
    QLineEdit* Password;
    QPushButton* OKBtn;
    QPushButton* BitBtn2;
    QStatusBar* StatusBar1;
    core::TData& m_data;
    int m_loginResult = 0;
};

}  // namespace dx::shell
