#pragma once

#include <QDialog>

#include "admin/logic/SystemSettings.h"
#include "upcoming/logic/UpcomingSettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace dx::core {
class TData;
}

namespace dx::admin {

/// "Sistēmas iestādīšanas": the header and footer lines offered for sales
/// offers, each with its bold mark (the field shows the line bold when
/// marked), the two mail templates to clients, and on "Gaidāmie darbi" the
/// template of the mail about an end or a due maintenance and the notice of
/// missing time entries (on or off, days back), and on "Rekvizīti" the
/// currency named on printouts and the organisation's registration and tax
/// numbers, bank and account (the program's own settings). Browsing until "&Labot";
/// "&Saglabāt" writes and commits (making the settings row when the database
/// has none); closing with unsaved changes asks first. Beside them, the
/// database's setting "the warehouse program reads the users' passwords"
/// (`cbNoliktavasParoles`), switched at once (core::SetCodedPasswords),
/// disabled on a database not prepared. The administrator also sees the
/// date of the last backup proven to restore (`lbPedejaKopija`), in the
/// warning colour when it is older than two days or there is none.
class TSistemasIestatijumiForm : public QDialog {
    Q_OBJECT
public:
    explicit TSistemasIestatijumiForm(core::TData& app, QWidget* parent = nullptr);

    /// Reads the row again and shows it, browsing.
    void Reload();
    void Edit();
    bool Save();
    void Cancel();
    bool Editing() const { return m_editing; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ShowValues();
    void TakeValues();
    void SetControls();
    bool Changed();
    void ShowPasswordSetting();
    void SwitchPasswordSetting(bool on);
    void ShowLastBackup();

    core::TData& m_app;
    SystemSettings m_settings;
    upcoming::UpcomingSettings m_upcoming;
    OrganisationDetails m_details;
    bool m_editing = false;

    QTabWidget* PageControl1;
    QPlainTextEdit* m_lines[2][5];
    QCheckBox* m_marks[2][5];
    QPlainTextEdit* MailApkalp;
    QPlainTextEdit* MailUztur;
    QPlainTextEdit* MailBeigas;
    QCheckBox* cbTrukstRadit;
    QSpinBox* seTrukstDienas;
    QLineEdit* edValuta;
    QLineEdit* edRegNr;
    QLineEdit* edPvnKods;
    QLineEdit* edBanka;
    QLineEdit* edKonts;
    QSpinBox* seGadiNo;
    QSpinBox* seGadiLidz;
    QPushButton* btLabot;
    QPushButton* btSaglabat;
    QPushButton* btAtcelt;
    QPushButton* btAizvert;
    QCheckBox* cbNoliktavasParoles;
    QLabel* lbPedejaKopija;
};

}  // namespace dx::admin
