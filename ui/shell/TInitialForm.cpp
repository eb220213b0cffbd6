/*
 * The login dialog and the modal wrapper around it. On each show, the database list and the user
 * name come from the settings section "Password". OK passes the chosen database's location, the
 * user and the password to Login, and turns each outcome either into a message with a focused
 * field or into closing the dialog. m_loginResult carries the outcome out of the dialog: LogIn
 * reads it after exec and turns it into true or false.
 */
#include "shell/TInitialForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QValidator>

#include "core/Login.h"
#include "core/TData.h"
#include "settings/SettingsStore.h"
#include "widgets/Dialogs.h"

namespace dx::shell {

using namespace dx::core;
namespace {

const char kPasswordSection[] = "Password";

// Turns every typed letter to upper case as it is typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Accepts anything and upper-cases it in place, so "admin" typed into the user or the password
    // field becomes "ADMIN".
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

bool LogIn(TData& data, QWidget* parent) {
    TInitialForm login(data, parent);
    widgets::Dialogs::exec(login);
    // After a failed connection, this box follows the one OKBtnClick already showed over `parent`.
    if (login.LoginResult() == -1)
        widgets::Dialogs::error(parent, QString::fromUtf8("Nevaru atvert datu bāzi."));
    return login.LoginResult() == 1;
}

TInitialForm::TInitialForm(TData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("InitialForm");
    setWindowTitle("Dorvinex");

    BasesBox = new QComboBox(this);
    BasesBox->setObjectName("BasesBox");
    shLietotajs = new QLineEdit(this);
    shLietotajs->setObjectName("shLietotajs");
    // Parented to its field, so each validator is deleted with it.
    shLietotajs->setValidator(new UpperCaseValidator(shLietotajs));
    Password = new QLineEdit(this);
    Password->setObjectName("Password");
    Password->setEchoMode(QLineEdit::Password);
    Password->setValidator(new UpperCaseValidator(Password));
    OKBtn = new QPushButton("Labi", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    BitBtn2 = new QPushButton("Atcelt", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Datubāzes izvēle:", this), 0, 0);
    grid->addWidget(BasesBox, 1, 0);
    grid->addWidget(new QLabel("Lietotājs", this), 2, 0);
    grid->addWidget(shLietotajs, 3, 0);
    grid->addWidget(new QLabel("Parole", this), 4, 0);
    grid->addWidget(Password, 5, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setMinimumWidth(360);

    connect(OKBtn, &QPushButton::clicked, this, &TInitialForm::OKBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TInitialForm::BitBtn2Click);

    // Stays 0 unless a button sets it, so closing the window by its frame counts as cancelled.
    m_loginResult = 0;
    // These labels are what databases::Location later maps back to a location.
    BasesBox->addItems(databases::Labels());
}

void TInitialForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TInitialForm::FormShow() {
    // Reset at every show, so no admin flag from an earlier attempt survives.
    m_data.session().IsAdmin = false;
    int index = 0;
    QString user = "ADMIN";
    // When the section exists, an unset index (read as -1) is first written as 0 and an empty user
    // as "ADMIN", then both are read back; without the section, index 0 and "ADMIN" are used and
    // nothing is written.
    if (settings::SectionExists(kPasswordSection)) {
        if (settings::ReadSettingInt("LastDBIndex", kPasswordSection) == -1)
            settings::WriteSettingInt(0, "LastDBIndex", kPasswordSection);
        index = settings::ReadSettingInt("LastDBIndex", kPasswordSection);
        if (settings::ReadSettingString("LastUser", kPasswordSection).isEmpty())
            settings::WriteSettingString("ADMIN", "LastUser", kPasswordSection);
        user = settings::ReadSettingString("LastUser", kPasswordSection);
    }
    // A stored index outside the list, say 5 with three databases, leaves no database chosen (-1).
    BasesBox->setCurrentIndex(index >= 0 && index < BasesBox->count() ? index : -1);
    shLietotajs->setText(user);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The user name is filled in above, so typing starts at the password.
    Password->setFocus();
}

void TInitialForm::OKBtnClick() {
    TData& data = m_data;
    data.session().IsAdmin = false;
    m_loginResult = 0;
    const int index = BasesBox->currentIndex();
    // The chosen index is stored before trying, so even a failed attempt remembers it; the user is
    // stored only after a login succeeds.
    settings::WriteSettingInt(index, "LastDBIndex", kPasswordSection);
    const QString location = databases::Location(BasesBox->currentText());
    const QString user = shLietotajs->text();

    const LoginAttempt attempt = Login(data, location, user, Password->text());
    switch (attempt.outcome) {
        case LoginOutcome::DatabaseMissing:
            widgets::Dialogs::error(this, "Norādītajā vietā\n" + location + "\ndatu bāze atrasta netika!");
            return;
        case LoginOutcome::DatabaseInUse:
            // The user may pick another database; the dialog stays open.
            widgets::Dialogs::error(
                this, "Datu bāze\n" + location +
                          "\njau ir atvērta citā programmā šajā datorā, un vienlaikus to var "
                          "atvērt tikai viena programma.\n\n"
                          "Lai ar vienu datu bāzi strādātu vairākas programmas vai darbstacijas, "
                          "datu bāzei jāatrodas Firebird serverī, un katrā darbstacijā "
                          "iestatījumu sadaļā \"Bazes\" jānorāda tās vieta formā serveris:ceļš "
                          "(sk. README, \"Several workstations on one database\").\n\n"
                          "Aizveriet otru programmu vai izvēlieties citu datu bāzi.");
            BasesBox->setFocus();
            return;
        case LoginOutcome::DatabaseTooNew:
            // Another database may be an older one; the dialog stays open.
            widgets::Dialogs::error(this, attempt.errorText);
            BasesBox->setFocus();
            return;
        // The dialog is closed first and the message is then shown over its parent; the advice,
        // when there is any, is shown instead of the raw error text.
        case LoginOutcome::ConnectFailed:
            m_loginResult = -1;
            done(QDialog::Rejected);
            if (attempt.advice.isEmpty())
                widgets::Dialogs::systemError(parentWidget(), attempt.errorText);
            else
                widgets::Dialogs::error(parentWidget(), attempt.advice);
            return;
        // A wrong name or password is told in the status line only, and the dialog stays open for
        // another try, with focus on the field to correct.
        case LoginOutcome::UnknownUser:
            StatusBar1->showMessage("Šāds lietotājs nav reģistrēts sistēmā !!!");
            shLietotajs->setFocus();
            return;
        case LoginOutcome::WrongPassword:
            StatusBar1->showMessage("Nav ievadīta pareiza parole !!!");
            Password->setFocus();
            return;
        case LoginOutcome::LoggedIn:
            settings::WriteSettingString(user, "LastUser", kPasswordSection);
            m_loginResult = 1;
            done(QDialog::Accepted);
            return;
    }
}

void TInitialForm::BitBtn2Click() {
    // Cancel, like closing by the frame, leaves the result 0, so LogIn shows no message.
    m_loginResult = 0;
    done(QDialog::Rejected);
}

}  // namespace dx::shell
