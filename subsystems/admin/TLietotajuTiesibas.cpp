/*
 * Administers the program's users. The left list holds the users and the middle shows the selected
 * one's fields. A group list with four check boxes shows one group of the rights matrix kept in
 * m_rights. Three flags drive the window: m_editing (an edit is open), m_isNew (the edit creates a
 * user) and m_changed (something was changed since it began); SetControls enables the controls
 * from these flags and the session's administer right. ShowUser, NewUser and both ways of closing
 * first settle an open edit through LeaveEdit, while saving copies the fields into m_user through
 * TakeFields, checks and writes them, then passes the record to RefreshSessionFrom.
 */
#include "admin/TLietotajuTiesibas.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "clients/TAgentList.h"
#include "core/TData.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "kit/Checks.h"
#include "kit/FormBuilder.h"
#include "kit/LeaveEdited.h"
#include "kit/RegisterPage.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::admin {
namespace {

using widgets::Dialogs;

// The row of each group in ListBox1 is the group index used in the rights matrix; index 3 relabels
// the four boxes with kGroup3Captions.
const char* const kGroups[] = {"Serviss",
                               "Realizācija",
                               "Seriālo numuru uzskaie",
                               "Atskaites,  iestādījumiem, aģentu maiņa, preces",
                               "Klientu saraksts",
                               "Aģentu saraksts",
                               "Dokumenti",
                               "Projekti",
                               "Konsultācijas veidi"};
// For every index i, kFlagNames gives the object name and kFlagCaptions the usual caption of the
// box whose flag is i in Right/setRight.
const char* const kFlagNames[] = {"Skatit", "Labot", "Jauns", "Dzest"};
const char* const kFlagCaptions[] = {"Skatīt", "Labot", "Jauns", "Dzēst"};
const char* const kGroup3Captions[] = {"Atsk.", "Iestād.", "Aģenti", "Preces"};

// The login turns what is typed to upper case; so do the name and password here.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases the whole input on every change and accepts anything, so "abc" becomes "ABC".
    // Length is limited by setMaxLength, not here.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

TLietotajuTiesibas::TLietotajuTiesibas(core::TData& app, QWidget* parent)
    : QDialog(parent), m_app(app) {
    setObjectName("TLietotajuTiesibas");
    setWindowTitle(QString::fromUtf8("Lietotāju tiesības"));
    kit::FormBuilder f(this);

    DBLookupListBox1 = f.Make<QListWidget>("DBLookupListBox1");
    VardsEd = f.Make<QLineEdit>("VardsEd");
    VardsEd->setMaxLength(kNameWidth);
    VardsEd->setValidator(new UpperCase(VardsEd));
    ParoleEd = f.Make<QLineEdit>("ParoleEd");
    ParoleEd->setEchoMode(QLineEdit::Password);
    ParoleEd->setMaxLength(kPasswordWidth);
    ParoleEd->setValidator(new UpperCase(ParoleEd));
    AgentiBt = f.Make<QPushButton>("AgentiBt");
    AgentiBt->setText(QString::fromUtf8("Aģenti"));
    btCenas = f.Make<QPushButton>("btCenas");
    btCenas->setText("Cenas");
    dblcbAgenti = f.Make<QComboBox>("dblcbAgenti");
    cbShowDisabled = f.Check("cbShowDisabled", QString::fromUtf8("Rādīt nepieejamās iespējas"));
    ListBox1 = f.Make<QListWidget>("ListBox1");
    for (const char* g : kGroups) ListBox1->addItem(QString::fromUtf8(g));
    for (int i = 0; i < 4; ++i) {
        m_flags[i] = f.Check(kFlagNames[i], QString::fromUtf8(kFlagCaptions[i]));
        // Each box reports its own index i, so FlagClicked knows which of the four flags was
        // clicked.
        connect(m_flags[i], &QCheckBox::clicked, this, [this, i](bool on) { FlagClicked(i, on); });
    }
    auto button = [&](const char* name, const char* caption) {
        auto* b = f.Make<QPushButton>(name);
        b->setText(QString::fromUtf8(caption));
        // With auto-default off, Enter in a text field presses none of the buttons.
        b->setAutoDefault(false);
        return b;
    };
    btSaglabat = button("btSaglabat", "Saglabāt lietotāju");
    btJauns = button("btJauns", "Jauns lietotājs");
    btLabot = button("btLabot", "Labot lietotāju");
    btDzest = button("btDzest", "Dzēst lietotāju");
    btAizvert = button("btAizvert", "Aizvērt");
    AgentiBt->setAutoDefault(false);
    btCenas->setAutoDefault(false);

    auto* copy = new QAction(QString::fromUtf8("Kopēt tiesības atmiņā"), ListBox1);
    copy->setObjectName("KopetTiesibas");
    auto* give = new QAction(QString::fromUtf8("Piešķirt tiesības no atmiņas"), ListBox1);
    give->setObjectName("PieskirtTiesibas");
    ListBox1->addAction(copy);
    ListBox1->addAction(give);
    // The two actions form the group list's context menu; SetControls enables them by object name.
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8("Lietotāja vārds:"), this), 0, 0);
    grid->addWidget(VardsEd, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Lietotāja parole:"), this), 1, 0);
    grid->addWidget(ParoleEd, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Aģents:"), this), 2, 0);
    grid->addWidget(dblcbAgenti, 2, 1, 1, 2);
    grid->addWidget(cbShowDisabled, 3, 0, 1, 3);
    grid->addWidget(AgentiBt, 4, 1);
    grid->addWidget(btCenas, 4, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Lietotāja tiesības:"), this), 5, 0, 1, 3);
    grid->addWidget(ListBox1, 6, 0, 1, 3);
    auto* flags = new QHBoxLayout;
    for (QCheckBox* box : m_flags) flags->addWidget(box);
    grid->addLayout(flags, 7, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btSaglabat, btJauns, btLabot, btDzest}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btAizvert);
    auto* top = new QHBoxLayout(this);
    top->addWidget(DBLookupListBox1, 1);
    top->addLayout(grid, 2);
    top->addLayout(buttons);

    connect(DBLookupListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowUser(item->data(Qt::UserRole).toInt()); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 (a cleared list) is skipped, so SelectGroup never gets a negative group.
        if (row >= 0) SelectGroup(row);
    });
    // Typing marks the record changed only while an edit is open; outside an edit m_changed stays
    // false.
    auto changed = [this] { m_changed = m_editing; };
    connect(VardsEd, &QLineEdit::textEdited, this, changed);
    connect(ParoleEd, &QLineEdit::textEdited, this, changed);
    connect(dblcbAgenti, &QComboBox::activated, this, changed);
    connect(cbShowDisabled, &QCheckBox::clicked, this, changed);
    connect(btSaglabat, &QPushButton::clicked, this, [this] { SaveUser(); });
    connect(btJauns, &QPushButton::clicked, this, &TLietotajuTiesibas::NewUser);
    connect(btLabot, &QPushButton::clicked, this, &TLietotajuTiesibas::EditUser);
    connect(btDzest, &QPushButton::clicked, this, &TLietotajuTiesibas::DeleteUser);
    connect(btAizvert, &QPushButton::clicked, this, &QWidget::close);
    connect(AgentiBt, &QPushButton::clicked, this, &TLietotajuTiesibas::ChooseAgents);
    connect(btCenas, &QPushButton::clicked, this, &TLietotajuTiesibas::ChoosePrices);
    connect(copy, &QAction::triggered, this, &TLietotajuTiesibas::CopyRights);
    connect(give, &QAction::triggered, this, &TLietotajuTiesibas::GiveRights);
    // Sets the starting enabled state before any data is read; showEvent loads the users.
    SetControls();
}

void TLietotajuTiesibas::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing reads the data again, except while an edit is open, so the edit is not lost.
    if (!m_editing) Reload();
}

void TLietotajuTiesibas::Reload() {
    widgets::TryDataAction(this, [&] {
        FillAgents();
        const QList<UserEntry> users = ListUsers(m_app.Database());
        // The first listed user becomes current; with no users, ISN 0 gives an empty record.
        const int first = users.isEmpty() ? 0 : users.first().isn;
        // The flags are cleared before ShowUser, so ShowUser does not ask about an edit that this
        // reload throws away.
        m_editing = m_isNew = m_changed = false;
        m_user = first ? ReadUser(m_app.Database(), first) : UserRecord();
        FillUserList(m_user.isn);
        ShowUser(m_user.isn);
    });
}

void TLietotajuTiesibas::FillAgents() {
    dblcbAgenti->clear();
    // An empty first item with null data stands for "no agent"; ShowUser falls back to it when a
    // user's agent is not in the list.
    dblcbAgenti->addItem(QString(), QVariant());
    db::Statement agents(m_app.Database(),
                         "SELECT ISN, GNOS FROM N_AGENTS ORDER BY " + db::LatvianOrder("GNOS"));
    agents.execute();
    while (agents.next()) dblcbAgenti->addItem(agents.value(1).toString(), agents.value(0));
}

void TLietotajuTiesibas::FillUserList(int current) {
    DBLookupListBox1->clear();
    for (const UserEntry& u : ListUsers(m_app.Database())) {
        auto* item = new QListWidgetItem(u.name, DBLookupListBox1);
        item->setData(Qt::UserRole, u.isn);
        // The item whose ISN equals `current` becomes the selection; when none matches, nothing is
        // selected.
        if (u.isn == current) DBLookupListBox1->setCurrentItem(item);
    }
}

void TLietotajuTiesibas::ShowUser(int isn) {
    // When the user will not leave the edit, the list is refilled with the edited user selected,
    // which undoes the click's selection.
    if (m_editing && !LeaveEdit()) {
        FillUserList(m_user.isn);
        return;
    }
    widgets::TryDataAction(this, [&] {
        m_user = isn ? ReadUser(m_app.Database(), isn) : UserRecord();
        m_editing = m_isNew = m_changed = false;
        VardsEd->setText(m_user.name);
        ParoleEd->clear();  // a stored password is never shown
        // findData returns -1 for an agent not in the list, and max(0, …) turns that into the
        // empty first item.
        dblcbAgenti->setCurrentIndex(std::max(0, dblcbAgenti->findData(m_user.agent)));
        cbShowDisabled->setChecked(m_user.showDisabled);
        // The matrix is parsed again from the stored text, which drops any unsaved rights changes.
        m_rights.ParseRights(m_user.rights, false);
        // Every user shown starts at group 0.
        SelectGroup(0);
        SetControls();
    });
}

void TLietotajuTiesibas::SelectGroup(int group) {
    m_group = group;
    if (ListBox1->currentRow() != group) {
        // The blocker keeps setCurrentRow from calling SelectGroup again through
        // currentRowChanged.
        const QSignalBlocker block(ListBox1);
        ListBox1->setCurrentRow(group);
    }
    for (int i = 0; i < 4; ++i)
        m_flags[i]->setText(QString::fromUtf8(group == 3 ? kGroup3Captions[i] : kFlagCaptions[i]));
    ShowFlags();
}

void TLietotajuTiesibas::ShowFlags() {
    for (int i = 0; i < 4; ++i) {
        // Signals are blocked while the boxes are set from the matrix, so these changes reach no
        // receiver.
        const QSignalBlocker block(m_flags[i]);
        m_flags[i]->setChecked(m_rights.Right(m_group, i));
    }
}

void TLietotajuTiesibas::FlagClicked(int flag, bool checked) {
    if (!m_editing) {
        // Outside an edit the click is undone by redrawing the boxes from the matrix, and then the
        // message is shown.
        ShowFlags();
        Dialogs::information(
            this, QString::fromUtf8("Lai izmanītu tiesības jānospiežot pogas 'Labot lietotāju'!"));
        return;
    }
    // Only the window's own matrix changes; nothing reaches the database until SaveUser builds the
    // rights text in TakeFields.
    m_rights.setRight(m_group, flag, checked);
    m_changed = true;
}

void TLietotajuTiesibas::SetControls() {
    const bool allowed = CanAdminister(m_app.session());
    // The name can be edited for a new user, or for an existing one whose name NameEditable
    // accepts; the other fields follow m_editing alone.
    VardsEd->setEnabled(m_editing && (m_isNew || NameEditable(m_user.name)));
    ParoleEd->setEnabled(m_editing);
    dblcbAgenti->setEnabled(m_editing);
    cbShowDisabled->setEnabled(m_editing);
    btSaglabat->setEnabled(m_editing);
    btJauns->setEnabled(!m_editing && allowed);
    btLabot->setEnabled(!m_editing && allowed);
    btDzest->setEnabled(!m_editing && allowed);
    for (QAction* a : ListBox1->actions())
        a->setEnabled(!m_editing && (a->objectName() == "KopetTiesibas" || allowed));
}

bool TLietotajuTiesibas::Allowed() {
    return kit::RequireRight(CanAdminister(m_app.session()), this);
}

void TLietotajuTiesibas::NewUser() {
    // An open edit must be saved or given up first; a refusal keeps it open.
    if (m_editing && !LeaveEdit()) return;
    if (!Allowed()) return;
    // Qualified with admin:: to reach the free function that makes a new record, not this member
    // of the same name.
    m_user = admin::NewUser();
    m_rights.ParseRights(m_user.rights, false);
    VardsEd->clear();
    ParoleEd->clear();
    dblcbAgenti->setCurrentIndex(0);
    cbShowDisabled->setChecked(false);
    m_editing = m_isNew = true;
    // m_changed starts false, so leaving a new user untouched asks nothing.
    m_changed = false;
    // No list entry stays marked while a user not yet stored is edited.
    DBLookupListBox1->clearSelection();
    SelectGroup(0);
    SetControls();
    VardsEd->setFocus();
}

void TLietotajuTiesibas::EditUser() {
    // Both a name and a stored ISN are needed, so a new user with ISN 0 cannot be edited.
    if (VardsEd->text().isEmpty() || m_user.isn == 0) {
        Dialogs::information(this, QString::fromUtf8("Nav izvēlēts lietotājs."));
        return;
    }
    if (!Allowed()) return;
    const int isn = m_user.isn;
    // ShowUser may ask about an open edit and then reads the row again; the check below keeps the
    // edit from starting when a different user ends up current.
    ShowUser(isn);  // an edit starts from the stored row
    if (m_user.isn != isn) return;
    // These flags are set after ShowUser, because ShowUser clears them.
    m_editing = true;
    m_isNew = false;
    SetControls();
}

void TLietotajuTiesibas::TakeFields() {
    // Only the name is trimmed; the password is never put in m_user and is read from its field at
    // save time.
    m_user.name = VardsEd->text().trimmed();
    m_user.agent = dblcbAgenti->currentData();
    m_user.showDisabled = cbShowDisabled->isChecked();
    m_user.rights = m_rights.BuildRights();
}

bool TLietotajuTiesibas::SaveUser() {
    if (!m_editing) return false;
    if (!Allowed()) return false;
    // The old name is kept for RefreshSessionFrom; a new user has none, so an empty text is
    // passed.
    const QString previousName = m_isNew ? QString() : m_user.name;
    TakeFields();
    bool saved = false;
    widgets::TryDataAction(this, [&] {
        const util::CheckResult check = CheckSave(m_app.Database(), m_user, ParoleEd->text());
        // A failed check shows its message and leaves `saved` false.
        if (!kit::ShowCheck(this, check)) return;
        admin::SaveUser(m_app.Database(), m_user, ParoleEd->text());
        saved = true;
    });
    // After any failure the edit stays open with the typed values still in place.
    if (!saved) return false;
    RefreshSessionFrom(m_app.session(), previousName, m_user);
    m_editing = m_isNew = m_changed = false;
    ParoleEd->clear();
    VardsEd->setText(m_user.name);
    // The list is refilled with the saved user selected.
    widgets::TryDataAction(this, [&] { FillUserList(m_user.isn); });
    SetControls();
    return true;
}

void TLietotajuTiesibas::DeleteUser() {
    const util::CheckResult check =
        CanDelete(m_user.isn ? VardsEd->text() : QString(), m_app.session().UserName);
    if (!check.ok()) {
        Dialogs::information(this, check.message);
        return;
    }
    // The administer right is checked only after CanDelete passes.
    if (!Allowed()) return;
    // Asked first: the user's row is the warehouse program's too, and goes at
    // once with the login, rights and password in both programs.
    if (!Dialogs::askYesNo(this, QString::fromUtf8("Dzēst lietotāju?"))) return;
    bool deleted = false;
    widgets::TryDataAction(this, [&] {
        admin::DeleteUser(m_app.Database(), m_user.isn);
        deleted = true;
    });
    // A successful delete reloads, which shows the first remaining user.
    if (deleted) Reload();
}

void TLietotajuTiesibas::ChooseAgents() {
    clients::TAgentList list(m_app.Database(), this);
    list.SetMode(clients::TAgentList::Mode::agenti);
    list.SetAgents(m_user.agents);
    // Outside an edit the list only shows the agents and cannot change them.
    list.SetReadOnly(!m_editing);
    widgets::TryDataAction(this, [&] { list.Execute(); });
    // The choice is taken only during an edit and only when it differs, so opening and closing
    // without a change leaves m_changed as it was.
    if (m_editing && list.Agents() != m_user.agents) {
        m_user.agents = list.Agents();
        m_changed = true;
    }
}

void TLietotajuTiesibas::ChoosePrices() {
    clients::TAgentList list(m_app.Database(), this);
    list.SetMode(clients::TAgentList::Mode::cenas);
    // As for agents: prices are taken only in an edit and only when changed.
    list.SetPrices(m_user.prices);
    list.SetReadOnly(!m_editing);
    widgets::TryDataAction(this, [&] { list.Execute(); });
    if (m_editing && list.Prices() != m_user.prices) {
        m_user.prices = list.Prices();
        m_changed = true;
    }
}

void TLietotajuTiesibas::CopyRights() {
    // Copying needs a stored user. It takes the rights and agents as last read or saved, since the
    // action is disabled during an edit.
    if (m_user.isn == 0) return;
    m_memoryRights = m_user.rights;
    m_memoryAgents = m_user.agents;
    // The memory is kept when the shown user changes, so one copy can be given to several users in
    // turn for as long as this window object lives.
    m_memoryFilled = true;
}

void TLietotajuTiesibas::GiveRights() {
    // Nothing happens during an edit, for a user not stored, or before anything was copied.
    if (m_editing || m_user.isn == 0 || !m_memoryFilled) return;
    if (!Allowed()) return;
    const QString previousName = m_user.name;
    bool given = false;
    widgets::TryDataAction(this, [&] {
        admin::GiveRights(m_app.Database(), m_user.isn, m_memoryRights, m_memoryAgents);
        given = true;
    });
    if (!given) return;
    const int isn = m_user.isn;
    // ShowUser reads the row again so the window shows the given rights; the session refresh then
    // gets the name from before.
    ShowUser(isn);
    RefreshSessionFrom(m_app.session(), previousName, m_user);
}

bool TLietotajuTiesibas::LeaveEdit() {
    // The question is asked only when an open edit has changes; the first lambda saves, and the
    // second drops the edit flags without reading the row again.
    return kit::LeaveEdited(
        this, m_editing && m_changed,
        QString::fromUtf8("Lietotāja dati ir mainīti. Saglabāt izmaiņas?"),
        [this] { return SaveUser(); },
        [this] {
            m_editing = m_isNew = m_changed = false;
            SetControls();
        });
}

void TLietotajuTiesibas::closeEvent(QCloseEvent* event) {
    if (m_editing && !LeaveEdit()) {
        // Ignoring the event keeps the window open when the user will not leave the edit.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TLietotajuTiesibas::reject() {
    // Escape reaches reject directly. When a close event has already settled the edit, m_editing
    // is false here and nothing is asked again.
    if (m_editing && !LeaveEdit()) return;
    QDialog::reject();
}

}  // namespace dx::admin
