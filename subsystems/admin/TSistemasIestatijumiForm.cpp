/*
 * A modal dialog for system settings with four tabs: header and footer lines with bold marks, two
 * mail texts, the upcoming-work mail with the notice about missing sheets, and the organisation's
 * details with the range of years. Reload reads three structures together: m_settings (a
 * column-to-value map), m_upcoming and m_details. ShowValues copies them into the controls and
 * TakeValues copies the controls back. Edit reads them again and unlocks the controls, Save checks
 * and writes them, Cancel redraws from them, and every close goes through reject, which asks when
 * Changed finds a difference. The password box below the tabs changes the database at once, apart
 * from any edit, and the last backup notice is shown only to the administrator.
 */
#include "admin/TSistemasIestatijumiForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/logic/Users.h"
#include "core/Passwords.h"
#include "core/TData.h"
#include "kit/Checks.h"
#include "kit/FormBuilder.h"
#include "kit/LeaveEdited.h"
#include "kit/RegisterPage.h"
#include "schema/OwnObjects.h"
#include "schema/OwnSettings.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::admin {
namespace {

// These placeholders are listed as help under both mail tabs; the upcoming-work tab adds two more
// of its own.
const char* const kLegend[] = {"<ORGNOS> - firmas nosaukums", "<NUMURS> - pieteikuma numurs",
                               "<PLAN_ILGUMS> - plānojuma laiks",
                               "<PIETEICEJA_EMAIL> - pieteiceja e-mail adrese",
                               "<PIEZIMES> - piezimes"};

// The stored template counts as the default one the window shows while
// the settings hold none.
bool UpcomingChanged(const upcoming::UpcomingSettings& before,
                     const upcoming::UpcomingSettings& now) {
    // An empty stored template is compared as the default. So with an empty template, the default
    // still in the field and the same days, no change is reported.
    const QString stored =
        before.mailTemplate.isEmpty() ? upcoming::kDefaultDueMailTemplate : before.mailTemplate;
    return now.mailTemplate != stored || now.missingNotice != before.missingNotice ||
           now.missingDays != before.missingDays;
}

void SetBold(QPlainTextEdit* edit, bool bold) {
    // Only the font weight changes, so a line's look follows its mark box.
    QFont font = edit->font();
    font.setBold(bold);
    edit->setFont(font);
}

}  // namespace

TSistemasIestatijumiForm::TSistemasIestatijumiForm(core::TData& app, QWidget* parent)
    : QDialog(parent), m_app(app) {
    setObjectName("TSistemasIestatijumiForm");
    setWindowTitle(QString::fromUtf8("Sistēmas iestādīšanas"));
    setModal(true);
    kit::FormBuilder f(this);

    PageControl1 = f.Make<QTabWidget>("PageControl1");
    auto* lines = new QWidget;
    auto* grid = new QGridLayout(lines);
    kit::FormBuilder onLines = f.In(lines);
    for (int h = 0; h < 2; ++h) {
        const bool header = h == 0;
        for (int i = 0; i < 5; ++i) {
            // h 0 is the header, h 1 the footer. The grid row is h*5+i, so h=1, i=2 lands on row
            // 7, labelled "Kājene nr. 3".
            const int row = h * 5 + i;
            QPlainTextEdit* edit =
                onLines.Make<QPlainTextEdit>(SystemSettings::Line(header, i + 1));
            edit->setFixedHeight(44);
            QCheckBox* mark = onLines.Check(SystemSettings::Mark(header, i + 1), "Izcelt");
            // A toggled mark re-renders its line. The edit is the receiver, so the connection ends
            // with the edit.
            connect(mark, &QCheckBox::toggled, edit, [edit](bool on) { SetBold(edit, on); });
            m_lines[h][i] = edit;
            m_marks[h][i] = mark;
            grid->addWidget(
                new QLabel(
                    QString::fromUtf8(header ? "Galvene nr. %1:" : "Kājene nr. %1:").arg(i + 1)),
                row, 0);
            grid->addWidget(edit, row, 1);
            grid->addWidget(mark, row, 2);
        }
    }
    PageControl1->addTab(lines, QString::fromUtf8("Galvenes/Kājenes"));

    auto* mails = new QWidget;
    auto* mailLayout = new QVBoxLayout(mails);
    kit::FormBuilder onMails = f.In(mails);
    MailApkalp = onMails.Make<QPlainTextEdit>("MAIL_TEXT_APKALP_KLIENTAM");
    MailUztur = onMails.Make<QPlainTextEdit>("MAIL_TEXT_UZTUR_KLIENTAM");
    // Without wrapping, the mail text keeps its lines as typed.
    for (QPlainTextEdit* e : {MailApkalp, MailUztur}) e->setLineWrapMode(QPlainTextEdit::NoWrap);
    mailLayout->addWidget(
        new QLabel(QString::fromUtf8("Vēstule par izliet. stundam apkalpošanai:")));
    mailLayout->addWidget(MailApkalp);
    mailLayout->addWidget(
        new QLabel(QString::fromUtf8("Vēstule par izliet. stundam uzturēšanai:")));
    mailLayout->addWidget(MailUztur);
    auto* legend = new QGroupBox(QString::fromUtf8("Vadības simboli"));
    auto* legendLayout = new QVBoxLayout(legend);
    for (const char* line : kLegend) legendLayout->addWidget(new QLabel(QString::fromUtf8(line)));
    mailLayout->addWidget(legend);
    PageControl1->addTab(mails, QString::fromUtf8("Vēstules noteikšana par apk. un uztur."));

    auto* upcoming = new QWidget;
    auto* upcomingLayout = new QVBoxLayout(upcoming);
    kit::FormBuilder onUpcoming = f.In(upcoming);
    MailBeigas = onUpcoming.Make<QPlainTextEdit>("MAIL_TEXT_BEIGAS");
    MailBeigas->setLineWrapMode(QPlainTextEdit::NoWrap);
    upcomingLayout->addWidget(new QLabel(
        QString::fromUtf8("Vēstule klientam par līguma, garantijas beigām vai apkopi:")));
    upcomingLayout->addWidget(MailBeigas);
    auto* upcomingLegend = new QGroupBox(QString::fromUtf8("Vadības simboli"));
    auto* upcomingLegendLayout = new QVBoxLayout(upcomingLegend);
    for (const char* line : kLegend)
        upcomingLegendLayout->addWidget(new QLabel(QString::fromUtf8(line)));
    // These two placeholders appear only on the upcoming-work tab.
    upcomingLegendLayout->addWidget(new QLabel(QString::fromUtf8("<IEKARTA> - iekārta un S/N")));
    upcomingLegendLayout->addWidget(
        new QLabel(QString::fromUtf8("<BEIGU_DATUMS> - beigu vai apkopes datums")));
    upcomingLayout->addWidget(upcomingLegend);
    cbTrukstRadit =
        onUpcoming.Check("cbTrukstRadit", "Pēc pieslēgšanās rādīt darba dienas bez izpildes lapām");
    seTrukstDienas = onUpcoming.Make<QSpinBox>("seTrukstDienas");
    // The number of last days is held between 1 and 92.
    seTrukstDienas->setRange(1, 92);
    auto* missingRow = new QHBoxLayout;
    missingRow->addWidget(cbTrukstRadit);
    missingRow->addWidget(new QLabel(QString::fromUtf8("pēdējās dienās:")));
    missingRow->addWidget(seTrukstDienas);
    missingRow->addStretch();
    upcomingLayout->addLayout(missingRow);
    PageControl1->addTab(upcoming, QString::fromUtf8("Gaidāmie darbi"));

    // The organisation's details and currency the printouts show.
    auto* details = new QWidget;
    auto* detailsForm = new QFormLayout(details);
    kit::FormBuilder onDetails = f.In(details);
    const auto line = [&](const char* name, const char* caption) {
        auto* edit = onDetails.Make<QLineEdit>(name);
        // Every details field is limited to kOwnSettingWidth characters; the currency field is
        // then cut to 10.
        edit->setMaxLength(schema::kOwnSettingWidth);
        detailsForm->addRow(QString::fromUtf8(caption), edit);
        return edit;
    };
    edValuta = line("edValuta", "Valūta:");
    edValuta->setMaxLength(10);
    edValuta->setToolTip(QString::fromUtf8("Valūtas nosaukums izdrukās, piem., EUR"));
    edRegNr = line("edRegNr", "Reģistrācijas Nr.:");
    edPvnKods = line("edPvnKods", "Nodokļu maksātāja kods:");
    edBanka = line("edBanka", "Banka:");
    edKonts = line("edKonts", "Konts:");
    // The years a typed date may fall in, for every user of the database.
    const auto year = [&](const char* name) {
        auto* box = onDetails.Make<QSpinBox>(name);
        // Both year boxes accept 1900 to 2999.
        box->setRange(1900, 2999);
        return box;
    };
    seGadiNo = year("seGadiNo");
    seGadiLidz = year("seGadiLidz");
    auto* yearsRow = new QHBoxLayout;
    yearsRow->addWidget(seGadiNo);
    yearsRow->addWidget(new QLabel(QString::fromUtf8("līdz")));
    yearsRow->addWidget(seGadiLidz);
    yearsRow->addStretch();
    detailsForm->addRow(QString::fromUtf8("Ievadāmo datumu gadi no:"), yearsRow);
    PageControl1->addTab(details, QString::fromUtf8("Rekvizīti"));

    auto button = [&](const char* name, const char* caption) {
        auto* b = f.Make<QPushButton>(name);
        b->setText(QString::fromUtf8(caption));
        b->setAutoDefault(false);
        return b;
    };
    // The "&" in a caption gives that button an Alt shortcut.
    btLabot = button("btLabot", "&Labot");
    btSaglabat = button("btSaglabat", "&Saglabāt");
    btAtcelt = button("btAtcelt", "Atcelt");
    btAizvert = button("btAizvert", "Aiz&vērt");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btLabot, btSaglabat, btAtcelt, btAizvert}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addWidget(PageControl1);
    cbNoliktavasParoles =
        new QCheckBox(QString::fromUtf8("Noliktavas programma lasa lietotāju paroles"), this);
    cbNoliktavasParoles->setObjectName("cbNoliktavasParoles");
    top->addWidget(cbNoliktavasParoles);
    lbPedejaKopija = new QLabel(this);
    lbPedejaKopija->setObjectName("lbPedejaKopija");
    lbPedejaKopija->setWordWrap(true);
    top->addWidget(lbPedejaKopija);
    // Wired to clicked, not toggled, so ShowPasswordSetting can set the box without calling
    // SwitchPasswordSetting.
    connect(cbNoliktavasParoles, &QCheckBox::clicked, this,
            &TSistemasIestatijumiForm::SwitchPasswordSetting);
    top->addLayout(buttons);

    connect(btLabot, &QPushButton::clicked, this, &TSistemasIestatijumiForm::Edit);
    connect(btSaglabat, &QPushButton::clicked, this, [this] { Save(); });
    connect(btAtcelt, &QPushButton::clicked, this, &TSistemasIestatijumiForm::Cancel);
    connect(btAizvert, &QPushButton::clicked, this, &QWidget::close);
    // The controls start locked; showEvent loads the values.
    SetControls();
}

void TSistemasIestatijumiForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_editing) {
        // Each showing starts on the first tab and reads the data again, unless an edit is open.
        PageControl1->setCurrentIndex(0);
        Reload();
    }
}

void TSistemasIestatijumiForm::Reload() {
    widgets::TryDataAction(this, [&] {
        // When a read fails, that structure and any not yet read keep their previous values, yet
        // the edit flag is still cleared and the controls redrawn below.
        m_settings = ReadSystemSettings(m_app.Database());
        m_upcoming = upcoming::ReadUpcomingSettings(m_app.Database());
        m_details = ReadOrganisationDetails(m_app.Database());
    });
    // Reload always ends an edit, so Edit must set m_editing after calling it.
    m_editing = false;
    ShowValues();
    SetControls();
    ShowPasswordSetting();
    ShowLastBackup();
}

void TSistemasIestatijumiForm::ShowLastBackup() {
    // The backups are the administrator's business; others see nothing.
    const bool administrator = CanAdminister(m_app.session());
    // Other users get a hidden label and no database read.
    lbPedejaKopija->setVisible(administrator);
    if (!administrator) return;
    std::optional<schema::LastBackup> last;
    widgets::TryDataAction(this, [&] { last = schema::ReadLastBackup(m_app.Database()); });
    // When the read fails, `last` stays empty and is passed on as such.
    const BackupNotice notice = LastBackupNotice(last, util::Clock::now());
    lbPedejaKopija->setText(notice.text);
    QPalette palette = lbPedejaKopija->palette();
    // A warning paints the text red; otherwise the dialog's own text colour is used, which also
    // clears an earlier red.
    palette.setColor(QPalette::WindowText, notice.warning
                                               ? QColor(Qt::red)
                                               : this->palette().color(QPalette::WindowText));
    lbPedejaKopija->setPalette(palette);
}

void TSistemasIestatijumiForm::ShowPasswordSetting() {
    schema::OwnObjects objects;
    const bool read = widgets::TryDataAction(
        this, [&] { objects = schema::ReadOwnObjects(m_app.Database()); });
    // After a failed read `objects` keeps its default values and the box is disabled.
    cbNoliktavasParoles->setChecked(objects.codedPasswords);
    cbNoliktavasParoles->setEnabled(read && objects.prepared());
    // When the database is prepared the tooltip explains the two states; otherwise it shows the
    // text from PrepareCommandText.
    cbNoliktavasParoles->setToolTip(
        objects.prepared()
            ? QString::fromUtf8("Ieslēgts: O_USERS.PASWORD glabā kodētu paroli noliktavas "
                                "programmai. Izslēgts: tikai šīs programmas paroļu jaucējvērtības.")
            : schema::PrepareCommandText());
}

void TSistemasIestatijumiForm::SwitchPasswordSetting(bool on) {
    if (!kit::RequireRight(CanAdminister(m_app.session()), this)) {
        // Without the right, the box is set again from the database, which undoes the click.
        ShowPasswordSetting();
        return;
    }
    // Only turning the setting off asks first, since it deletes the coded passwords; turning it on
    // goes ahead at once.
    if (!on && !widgets::Dialogs::askYesNo(
                   this, QString::fromUtf8("Kodētās paroles no O_USERS.PASWORD tiks izdzēstas, "
                                           "un noliktavas programma tās vairs nevarēs nolasīt. "
                                           "Turpināt?"))) {
        // A refusal puts the mark back without touching the database.
        cbNoliktavasParoles->setChecked(true);
        return;
    }
    widgets::TryDataAction(this, [&] { core::SetCodedPasswords(m_app.Database(), on); });
    // The box is read again so it shows what the database holds, also after a failed write.
    ShowPasswordSetting();
}

void TSistemasIestatijumiForm::ShowValues() {
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 5; ++i) {
            // A column missing from the map reads as empty text.
            m_lines[h][i]->setPlainText(
                m_settings.values.value(SystemSettings::Line(h == 0, i + 1)).toString());
            m_marks[h][i]->setChecked(m_settings.Bold(h == 0, i + 1));
            // SetBold is called directly as well, since setChecked emits toggled only when the
            // state changes.
            SetBold(m_lines[h][i], m_marks[h][i]->isChecked());
        }
    MailApkalp->setPlainText(m_settings.values.value("MAIL_TEXT_APKALP_KLIENTAM").toString());
    MailUztur->setPlainText(m_settings.values.value("MAIL_TEXT_UZTUR_KLIENTAM").toString());
    // An empty template shows the default text, the same rule UpcomingChanged applies.
    MailBeigas->setPlainText(m_upcoming.mailTemplate.isEmpty() ? upcoming::kDefaultDueMailTemplate
                                                               : m_upcoming.mailTemplate);
    cbTrukstRadit->setChecked(m_upcoming.missingNotice);
    seTrukstDienas->setValue(m_upcoming.missingDays);
    edValuta->setText(m_details.currency);
    edRegNr->setText(m_details.regNr);
    edPvnKods->setText(m_details.vatNr);
    edBanka->setText(m_details.bank);
    edKonts->setText(m_details.account);
    seGadiNo->setValue(m_details.years.first);
    seGadiLidz->setValue(m_details.years.last);
}

void TSistemasIestatijumiForm::TakeValues() {
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 5; ++i) {
            m_settings.values[SystemSettings::Line(h == 0, i + 1)] = m_lines[h][i]->toPlainText();
            // Marks are stored as "1" or "0".
            m_settings.values[SystemSettings::Mark(h == 0, i + 1)] =
                m_marks[h][i]->isChecked() ? "1" : "0";
        }
    m_settings.values["MAIL_TEXT_APKALP_KLIENTAM"] = MailApkalp->toPlainText();
    m_settings.values["MAIL_TEXT_UZTUR_KLIENTAM"] = MailUztur->toPlainText();
    m_upcoming.mailTemplate = MailBeigas->toPlainText();
    m_upcoming.missingNotice = cbTrukstRadit->isChecked();
    m_upcoming.missingDays = seTrukstDienas->value();
    // The brace list follows the order in which ShowValues reads these fields, with the years last
    // as first and last.
    m_details = {edValuta->text().trimmed(),
                 edRegNr->text().trimmed(),
                 edPvnKods->text().trimmed(),
                 edBanka->text().trimmed(),
                 edKonts->text().trimmed(),
                 {seGadiNo->value(), seGadiLidz->value()}};
}

bool TSistemasIestatijumiForm::Changed() {
    // Changed takes the controls into the members, compares them with copies, and then puts the
    // copies back, so the members are unchanged afterwards.
    const SystemSettings before = m_settings;
    const upcoming::UpcomingSettings upcomingBefore = m_upcoming;
    const OrganisationDetails detailsBefore = m_details;
    TakeValues();
    const bool upcomingChanged = UpcomingChanged(upcomingBefore, m_upcoming);
    const bool detailsChanged = m_details != detailsBefore;
    const auto normal = [](const SystemSettings& s) {
        QStringList out;
        for (const QString& c : SystemSettings::Columns()) {
            QString v = s.values.value(c).toString();
            // Any mark other than "1" counts as "0", so a mark stored empty and an unchecked box
            // compare equal.
            if (c.endsWith("_IZCELT") && v != "1") v = "0";
            out << v;
        }
        return out;
    };
    // Only the columns SystemSettings::Columns lists are compared; other keys in the map are
    // ignored.
    const bool changed = upcomingChanged || detailsChanged || normal(before) != normal(m_settings);
    m_settings = before;
    m_upcoming = upcomingBefore;
    m_details = detailsBefore;
    return changed;
}

void TSistemasIestatijumiForm::SetControls() {
    btLabot->setEnabled(!m_editing);
    btSaglabat->setEnabled(m_editing);
    btAtcelt->setEnabled(m_editing);
    // Enter (outside the mail texts) edits, and saves while editing.
    btLabot->setDefault(!m_editing);
    btSaglabat->setDefault(m_editing);
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 5; ++i) {
            // Read-only rather than disabled keeps the text selectable while the controls are
            // locked.
            m_lines[h][i]->setReadOnly(!m_editing);
            m_marks[h][i]->setEnabled(m_editing);
        }
    MailApkalp->setReadOnly(!m_editing);
    MailUztur->setReadOnly(!m_editing);
    MailBeigas->setReadOnly(!m_editing);
    cbTrukstRadit->setEnabled(m_editing);
    seTrukstDienas->setEnabled(m_editing);
    for (QLineEdit* e : {edValuta, edRegNr, edPvnKods, edBanka, edKonts})
        e->setReadOnly(!m_editing);
    for (QSpinBox* s : {seGadiNo, seGadiLidz}) s->setReadOnly(!m_editing);
}

void TSistemasIestatijumiForm::Edit() {
    // An edit needs the administer right; Reload drops whatever is shown and reads the stored
    // values before the controls unlock.
    if (!kit::RequireRight(CanAdminister(m_app.session()), this)) return;
    Reload();  // an edit starts from the stored row
    m_editing = true;
    SetControls();
}

bool TSistemasIestatijumiForm::Save() {
    if (!m_editing) return false;
    if (!kit::RequireRight(CanAdminister(m_app.session()), this)) return false;
    // Copies taken before TakeValues, so a refused or failed save can put the members back.
    const SystemSettings before = m_settings;
    const upcoming::UpcomingSettings upcomingBefore = m_upcoming;
    const OrganisationDetails detailsBefore = m_details;
    TakeValues();
    // On a refusal the typed values stay in the fields; a settings row
    // already written keeps what it was written with.
    bool rowSaved = false;
    const auto restore = [&] {
        // Upcoming work and details always go back to their copies. After a failed later write,
        // the next Save compares against the old values again, finds the change and rewrites it.
        if (!rowSaved) m_settings = before;
        m_upcoming = upcomingBefore;
        m_details = detailsBefore;
    };
    if (const util::CheckResult check = CheckOrganisationDetails(m_details); !check.ok()) {
        // The details tab is the currency field's parent, so a failed check opens that tab before
        // showing its message; nothing is written.
        PageControl1->setCurrentWidget(edValuta->parentWidget());
        kit::ShowCheck(this, check);
        restore();
        return false;
    }
    // Each row in its own commit (the upcoming work's and the details only
    // when changed, so a database not prepared keeps saving the rest); a
    // failure of a later one leaves the window in editing, and saving again
    // writes them all.
    const bool upcomingChanged = UpcomingChanged(upcomingBefore, m_upcoming);
    const bool detailsChanged = m_details != detailsBefore;
    // `saved` is false when any of the writes fails.
    const bool saved = widgets::TryDataAction(this, [&] {
        SaveSystemSettings(m_app.Database(), m_settings);
        rowSaved = true;
        if (upcomingChanged) upcoming::WriteUpcomingSettings(m_app.Database(), m_upcoming);
        if (detailsChanged) SaveOrganisationDetails(m_app.Database(), m_details);
    });
    if (!saved) {
        restore();
        return false;
    }
    // After success the members hold the written values, so Cancel and Changed work from them.
    m_editing = false;
    SetControls();
    return true;
}

void TSistemasIestatijumiForm::Cancel() {
    // Cancel redraws from the members without reading the database; after a failed Save they were
    // put back to their values from before it.
    m_editing = false;
    ShowValues();
    SetControls();
}

// Every way out ("Aiz&vērt", Escape, the window's close) comes here: the
// dialog's close event rejects it.
void TSistemasIestatijumiForm::reject() {
    // Changed runs only while editing. LeaveEdited is given Save and Cancel; when it returns
    // false, for example after a failed save, the dialog stays open.
    if (m_editing && !kit::LeaveEdited(
                         this, Changed(),
                         QString::fromUtf8("Sistēmas iestatījumi ir mainīti. Saglabāt izmaiņas?"),
                         [this] { return Save(); }, [this] { Cancel(); }))
        return;
    QDialog::reject();
}

}  // namespace dx::admin
