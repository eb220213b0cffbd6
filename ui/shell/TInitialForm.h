#pragma once

#include <QDialog>
#include <functional>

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
class TInitialForm : public QDialog {
    Q_OBJECT
public:
    /// `data` receives the connection and the session of a successful login.
    explicit TInitialForm(core::TData& data, QWidget* parent = nullptr);

    int LoginResult() const { return m_loginResult; }

    /// Run after a successful login, once the dialog has closed: the presence
    /// mark of the user. Replaceable so the main window can plug its command in.
    static std::function<void(QWidget*)>& AfterLogin();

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
