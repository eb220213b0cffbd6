/*
 * Provides the consultation-types register window and its add/edit dialog. TfmVeidi lists the
 * N_VEIDI rows with a key above 2 in a grid, where four mail-flag columns are shown through
 * calculated text columns. The toolbar's commands reach AddKind, EditKind and DeleteKind through
 * the Page adapter. Each command checks its session right, then hands the work to the dialog or to
 * the logic's DeleteKind. Reopen then reloads the dataset, moves to the affected key, calls the
 * changed callback and refreshes the commands. The dialog checks the name with CheckKindName,
 * stores it with StoreKind, and reports back through m_lastAdded or m_stored.
 */
#include "clients/TfmVeidi.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "data/Dataset.h"
#include "kit/CommandLooks.h"
#include "kit/FormBuilder.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::clients {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

// --- The dialog ---------------------------------------------------------------------

TKonsVeidiAddEditForm::TKonsVeidiAddEditForm(db::Database& db, QWidget* parent)
    : QDialog(parent), m_db(db) {
    setObjectName("TKonsVeidiAddEditForm");
    const kit::FormBuilder make(this);
    eNosaukums = make.Make<QLineEdit>("eNosaukums");
    eNosaukums->setMaxLength(kKindNameLength);
    cbNeedMailKlientam = make.Check("cbNeedMailKlientam", "Vēstule klientam?");
    cbNeedMailIzpilditajam = make.Check("cbNeedMailIzpilditajam", "Vēstule izpilditājam?");
    cbNeedMailPieteicejam = make.Check("cbNeedMailPieteicejam", "Vēstule pieteicējam?");
    cbNeedMailAgentiem = make.Check("cbNeedMailAgentiem", "Vēstule aģentiem?");
    bbAddEdit = make.Button("bbAddEdit", "Pievienot");
    // As the default button, bbAddEdit is pressed by Enter in the name field.
    bbAddEdit->setDefault(true);
    bbAtcelt = make.Button("bbAtcelt", "Atcelt");
    auto* form = new QFormLayout;
    form->addRow("Nosaukums:", eNosaukums);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbAddEdit);
    buttons->addWidget(bbAtcelt);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox* box :
         {cbNeedMailKlientam, cbNeedMailIzpilditajam, cbNeedMailPieteicejam, cbNeedMailAgentiem})
        layout->addWidget(box);
    layout->addLayout(buttons);
    connect(bbAddEdit, &QPushButton::clicked, this, &TKonsVeidiAddEditForm::bbAddEditClick);
    connect(bbAtcelt, &QPushButton::clicked, this, &QDialog::reject);
}

Kind TKonsVeidiAddEditForm::Shown() const {
    // The Kind carries m_isn, which is 0 for an addition and the row's key for an edit; this is
    // the same value bbAddEditClick tests to tell the two apart.
    return {m_isn,
            eNosaukums->text(),
            cbNeedMailKlientam->isChecked(),
            cbNeedMailIzpilditajam->isChecked(),
            cbNeedMailPieteicejam->isChecked(),
            cbNeedMailAgentiem->isChecked()};
}

void TKonsVeidiAddEditForm::Show(const Kind& kind) {
    eNosaukums->setText(kind.name);
    cbNeedMailKlientam->setChecked(kind.mailClient);
    cbNeedMailIzpilditajam->setChecked(kind.mailExecutor);
    cbNeedMailPieteicejam->setChecked(kind.mailRequester);
    cbNeedMailAgentiem->setChecked(kind.mailAgents);
}

int TKonsVeidiAddEditForm::Add() {
    setWindowTitle("Pievienot konsultācijas veidu");
    bbAddEdit->setText("Pievienot");
    // A key of 0 marks an addition for bbAddEditClick. Clearing m_lastAdded makes an immediate
    // "Atcelt" return 0.
    m_isn = 0;
    m_lastAdded = 0;
    // The length is reset here because Edit may have widened it for a long stored name.
    eNosaukums->setMaxLength(kKindNameLength);
    // The ticks stay as they were last.
    eNosaukums->clear();
    eNosaukums->setFocus();
    Dialogs::exec(*this);
    return m_lastAdded;
}

bool TKonsVeidiAddEditForm::Edit(const Kind& kind) {
    setWindowTitle("Labot konsultācijas veidu");
    bbAddEdit->setText("Labot");
    m_isn = kind.isn;
    // Cleared so that "Atcelt" or closing the dialog returns false.
    m_stored = false;
    // A longer name stored by another program is shown whole, not cut.
    eNosaukums->setMaxLength(std::max<int>(kKindNameLength, kind.name.size()));
    Show(kind);
    Dialogs::exec(*this);
    return m_stored;
}

void TKonsVeidiAddEditForm::bbAddEditClick() {
    // The trimmed text is written back, so the check, the stored name and the field all see the
    // same text.
    eNosaukums->setText(eNosaukums->text().trimmed());
    const Kind kind = Shown();
    Check check;
    // When the data action fails, the dialog stays open and nothing is stored.
    if (!TryDataAction(this, [&] { check = CheckKindName(m_db, kind); })) return;
    if (check.kind == Check::Kind::Error) {
        Dialogs::error(this, check.message);
        eNosaukums->setFocus();
        return;
    }
    // An Ask result lets the store go ahead only on Yes. An Error result, above, always stops it.
    if (check.kind == Check::Kind::Ask &&
        !Dialogs::askYesNo(this, check.message, QStringLiteral("Brīdinājums"))) {
        eNosaukums->setFocus();
        return;
    }
    int isn = 0;
    if (!TryDataAction(this, [&] { isn = StoreKind(m_db, kind); })) return;
    // An edit makes one store and closes the dialog.
    if (m_isn > 0) {
        m_stored = true;
        accept();
        return;
    }
    // This is updated on each addition, so after several additions in one run Add returns the key
    // of the last one.
    m_lastAdded = isn;
    if (Dialogs::askYesNo(this, "Konsultācijas veids tika pievienots!!! Turpināt?",
                          QStringLiteral("Informācija"))) {
        eNosaukums->clear();
        eNosaukums->setFocus();
        return;
    }
    accept();
}

// --- The list -------------------------------------------------------------------------

class TfmVeidi::Page : public kit::RegisterPage {
public:
    // Adapts RegisterWindow's page interface: List gives the grid's dataset, Offers names the
    // three commands, and Run dispatches each command to the window's method.
    explicit Page(TfmVeidi& window) : m_window(window) {}
    data::Dataset& List() override { return *m_window.N_VEIDI; }
    bool Offers(Command command) const override {
        return command == Command::New || command == Command::Edit || command == Command::Reject;
    }
    void Run(Command command) override {
        if (command == Command::New) m_window.AddKind();
        if (command == Command::Edit) m_window.EditKind();
        if (command == Command::Reject) m_window.DeleteKind();
    }

private:
    TfmVeidi& m_window;
};

namespace {

kit::CommandRights KindRights(const core::Session& s) {
    return {s.RtKonsVeidiJauns(), s.RtKonsVeidiLabot(), s.RtKonsVeidiDzest()};
}

// The order matters: EditKind maps kFlags[0] to [3] onto mailClient, mailExecutor, mailRequester
// and mailAgents, so reordering this array would mix those flags up.
const char* const kFlags[] = {"NEED_SEND_MAIL_KLIENTAM", "NEED_SEND_MAIL_IZPILDITAJAM",
                              "NEED_SEND_MAIL_PIETEICEJAM", "NEED_SEND_MAIL_AGENTIEM"};

}  // namespace

TfmVeidi::TfmVeidi(core::TData& app, std::function<void()> changed, QWidget* parent)
    : kit::RegisterWindow("TfmVeidi", "Konsultācijas veidi", KindRights(app.session()), parent),
      m_app(app),
      m_changed(std::move(changed)) {
    N_VEIDI = new data::Dataset(app.Database(), "N_VEIDI", this);
    // Only rows with a key above 2 are listed.
    N_VEIDI->setSelectSql("SELECT *\n FROM N_VEIDI\nWHERE ISN>2");
    N_VEIDI->setKeyFields({"ISN"});
    for (const char* flag : kFlags)
        N_VEIDI->addCalculatedField(QString(flag) + "_VIEW", db::FieldType::Text, 5);
    N_VEIDI->setCalcHandler([](data::Dataset& ds, const std::vector<int>& rows) {
        // Only the rows passed in are recomputed, each through FlagView of its raw flag value.
        for (int r : rows)
            for (const char* flag : kFlags)
                ds.setCalcValue(r, QString(flag) + "_VIEW", FlagView(ds.value(r, flag)));
    });
    for (const char* flag : kFlags)
        N_VEIDI->setAlignment(QString(flag) + "_VIEW", Qt::AlignCenter);

    BuildToolbar({
        {Command::New, "tbNew", "Pievienot", "Pievienot konsultācijas veidu"},
        {Command::Edit, "tbEdit", "Labot", "Labot konsultācijas veidu"},
        {Command::Reject, "tbDelete", "Dzēst", "Dzēst konsultācijas veidu"},
    });
    tbClose = AddToolbarAction("tbClose", "Aizvērt", "Aizvērt logu", kit::looks::Close(), true);
    connect(tbClose, &QAction::triggered, this, &QWidget::close);

    auto* page = new QWidget(this);
    dbgVeidi = kit::FormBuilder(page).Make<widgets::DbGrid>("dbgVeidi");
    dbgVeidi->setDataset(N_VEIDI);
    dbgVeidi->setColumns({"GNOS", "NEED_SEND_MAIL_KLIENTAM_VIEW",
                          "NEED_SEND_MAIL_IZPILDITAJAM_VIEW", "NEED_SEND_MAIL_PIETEICEJAM_VIEW",
                          "NEED_SEND_MAIL_AGENTIEM_VIEW"});
    dbgVeidi->setColumnTitle("GNOS", "Nosaukums");
    // The default width of 170 applies to every column, the name column included.
    dbgVeidi->horizontalHeader()->setDefaultSectionSize(170);
    dbgVeidi->setColumnTitle("NEED_SEND_MAIL_KLIENTAM_VIEW", "Vēstule klientam?");
    dbgVeidi->setColumnTitle("NEED_SEND_MAIL_IZPILDITAJAM_VIEW", "Vēstule izpilditājam?");
    dbgVeidi->setColumnTitle("NEED_SEND_MAIL_PIETEICEJAM_VIEW", "Vēstule pieteicējam?");
    dbgVeidi->setColumnTitle("NEED_SEND_MAIL_AGENTIEM_VIEW", "Vēstule aģentiem?");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(dbgVeidi);
    m_page = std::make_unique<Page>(*this);
    AddPage(page, *m_page, "Konsultācijas veidi");
    RememberLayout(dbgVeidi);
    m_form = new TKonsVeidiAddEditForm(app.Database(), this);
    // A failed open is caught by TryDataAction; FinishSetup still runs, and the window is built
    // with an empty list.
    TryDataAction(this, [&] { N_VEIDI->open(); });
    FinishSetup();
}

// The dataset is a child that is deleted only after this destructor ends. Disconnecting it first
// keeps its signals from reaching a window already being destroyed.
TfmVeidi::~TfmVeidi() { N_VEIDI->disconnect(this); }

void TfmVeidi::FormShow() { UpdateCommands(); }

// Closing and opening again re-runs the select, so rows stored by the dialog or the logic are
// shown. With an isn of 0 no row is sought. The callback and the command update run whether or not
// the reload succeeded, and also after a cancelled dialog.
void TfmVeidi::Reopen(int isn) {
    TryDataAction(this, [&] {
        N_VEIDI->close();
        N_VEIDI->open();
        if (isn > 0) N_VEIDI->locate("ISN", isn);
    });
    if (m_changed) m_changed();
    UpdateCommands();
}

void TfmVeidi::AddKind() {
    if (!kit::RequireRight(m_app.session().RtKonsVeidiJauns(), this)) return;
    const int last = m_form->Add();
    // Add returns 0 when nothing was added, so Reopen then reloads without seeking a row.
    Reopen(last);
}

void TfmVeidi::EditKind() {
    if (N_VEIDI->currentRow() < 0) return;
    if (!kit::RequireRight(m_app.session().RtKonsVeidiLabot(), this)) return;
    Kind kind;
    kind.isn = N_VEIDI->value("ISN").toInt();
    // Kinds up to kLastReservedKind cannot be edited even if such a row is listed.
    if (kind.isn <= kLastReservedKind) return;
    kind.name = N_VEIDI->value("GNOS").toString();
    // A flag is ticked only when its value is "T"; any other value, null included, leaves it
    // unticked.
    kind.mailClient = N_VEIDI->value(kFlags[0]).toString() == "T";
    kind.mailExecutor = N_VEIDI->value(kFlags[1]).toString() == "T";
    kind.mailRequester = N_VEIDI->value(kFlags[2]).toString() == "T";
    kind.mailAgents = N_VEIDI->value(kFlags[3]).toString() == "T";
    // The result of Edit is not used; the list is reloaded either way.
    m_form->Edit(kind);
    Reopen(kind.isn);
}

void TfmVeidi::DeleteKind() {
    if (N_VEIDI->currentRow() < 0) return;
    if (!kit::RequireRight(m_app.session().RtKonsVeidiDzest(), this)) return;
    const int isn = N_VEIDI->value("ISN").toInt();
    bool deleted = false;
    // The call is qualified so that it reaches the logic's free function rather than this member.
    // A false result means the logic refused the deletion, which is reported below.
    if (!TryDataAction(this, [&] { deleted = clients::DeleteKind(N_VEIDI->database(), isn); }))
        return;
    if (!deleted) {
        Dialogs::error(this, CannotDeleteKindText());
        return;
    }
    Reopen(0);
}

}  // namespace dx::clients
