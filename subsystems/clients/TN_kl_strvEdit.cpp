/*
 * A modal dialog that edits the five responsible persons of one unit, the N_kl_strv row whose ISN
 * is m_unit. The constructor builds a single-row dataset, with its update statement taken from the
 * table's own columns, and then five groups of data-bound fields. Execute opens the row for
 * editing, fills the hobby lists and runs the dialog. Saving goes through data::WriteRecord;
 * closing asks whether to save pending changes and ends as accepted only when a save succeeded.
 */
#include "clients/TN_kl_strvEdit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "clients/logic/UnitTree.h"
#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "kit/FormBuilder.h"
#include "kit/LeaveEdited.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbMemo.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Dialogs.h"

namespace dx::clients {

namespace {

// Persons 1, 3 and 5 stand in the upper row, 2 and 4 in the lower one.
struct Place {
    int row, column;
};
// Indexed by person number minus one: person 2 goes to {1, 0}, person 5 to {0, 2}.
constexpr Place kPlaces[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};

}  // namespace

TN_kl_strvEdit::TN_kl_strvEdit(db::Database& db, QWidget* parent) : QDialog(parent) {
    setObjectName("TN_kl_strvEdit");
    setWindowTitle("Dati par struktūrvienību");
    m_record = new data::Dataset(db, "N_kl_strv", this);
    m_record->setSelectSql("SELECT *\n FROM N_kl_strv\n WHERE N_kl_strv.ISN = :ISN");
    m_record->setKeyFields({"ISN"});
    // ISN has a value before prepare; OpenUnit replaces it with m_unit.
    m_record->setParam("ISN", 0);
    // Every column of the unit goes back to its row.
    m_record->prepare();
    // fieldNames() is read after prepare, and ISN is left out of SET. With columns ISN, A and B,
    // this gives "UPDATE N_KL_STRV SET A = :A, B = :B WHERE ISN = :OLD_ISN".
    QStringList sets;
    for (const QString& f : m_record->fieldNames())
        if (f != "ISN") sets << f + " = :" + f;
    m_record->setModifySql("UPDATE N_KL_STRV SET " + sets.join(", ") + " WHERE ISN = :OLD_ISN");
    m_record->setRefreshSql("SELECT * FROM N_KL_STRV WHERE ISN = :ISN");

    auto* tabs = new QTabWidget(this);
    auto* persons = new QWidget(tabs);
    persons->setObjectName("tsAtbildigasPersonas");
    tabs->addTab(persons, "Atbildīgās personas");
    auto* grid = new QGridLayout(persons);
    // Person n's widgets bind to columns ending in n; person 3's phone field, for example, binds
    // to TELEFONS3.
    for (int n = 1; n <= 5; ++n) {
        const QString i = QString::number(n);
        const kit::FormBuilder outer(persons, m_record);
        QGroupBox* box = outer.Group("gbPersona" + i, QString("%1. persona").arg(n));
        const kit::FormBuilder make = outer.In(box);
        auto* f = new QFormLayout(box);
        f->addRow("Vārds, Uzvārds",
                  make.Field<widgets::DbLineEdit>("dbeAtbildPersona" + i, "ATBILDPERSONA" + i));
        f->addRow("Telefons", make.Field<widgets::DbLineEdit>("dbeTelefons" + i, "TELEFONS" + i));
        f->addRow("Fax", make.Field<widgets::DbLineEdit>("dbeFax" + i, "FAX" + i));
        f->addRow("Amats", make.Field<widgets::DbLineEdit>("dbeAmats" + i, "IENEM_AMATS" + i));
        auto* notes = make.Field<widgets::DbMemo>("dbmPiezimes" + i, "PIEZIMES" + i);
        notes->setMaximumHeight(60);
        f->addRow("Piezīmes", notes);
        f->addRow("Dzimš. diena",
                  make.Field<widgets::DbDateEdit>("dbeDzimsDiena" + i, "DZIMS_DIENA" + i));
        f->addRow("e-mail", make.Field<widgets::DbLineEdit>("dbeEMail" + i, "E_MAIL" + i));
        auto* power = make.Field<widgets::DbTextCombo>("cmbLemtspeja" + i, "LEMTSPEJA" + i);
        power->setEntries(DecisionPowers());
        f->addRow("Lemtspēja", power);
        auto* hobby = make.Field<widgets::DbTextCombo>("cmbHobijs" + i, "HOBIJS" + i);
        // The hobby boxes are kept so that FillHobbies can fill them once the row is open. The
        // decision-power entries are fixed and are set here.
        m_hobbies << hobby;
        f->addRow("Hobijs", hobby);
        grid->addWidget(box, kPlaces[n - 1].row, kPlaces[n - 1].column);
    }

    const kit::FormBuilder make(this);
    auto* save = make.Button("BtSave", "&Saglabāt");
    auto* close = make.Button("BtClose", "Ai&zvērt");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TN_kl_strvEdit::BtSaveClick);
    connect(close, &QPushButton::clicked, this, &TN_kl_strvEdit::reject);
}

// Cuts every connection from m_record to this dialog first, because m_record is a child and is
// deleted only after this destructor body.
TN_kl_strvEdit::~TN_kl_strvEdit() { m_record->disconnect(this); }

// The result is TryDataAction's. A missing unit still gives true but leaves the row out of edit
// mode, which Execute checks.
bool TN_kl_strvEdit::OpenUnit() {
    return widgets::TryDataAction(this, [&] {
        m_record->close();
        m_record->setParam("ISN", m_unit);
        m_record->open();
        m_record->fetchAll();
        if (m_record->isEmpty()) return;
        m_record->edit();
    });
}

void TN_kl_strvEdit::FillHobbies() {
    QStringList hobbies;
    if (!widgets::TryDataAction(this, [&] { hobbies = ReadHobbies(m_record->database()); })) return;
    for (widgets::DbTextCombo* box : m_hobbies) box->setEntries(hobbies);
}

bool TN_kl_strvEdit::Execute() {
    // No dialog runs when the open fails or the unit doesn't exist; false is returned then.
    if (!OpenUnit() || !m_record->isEditing()) return false;
    FillHobbies();
    // True whether or not the user saved.
    widgets::Dialogs::exec(*this);
    return true;
}

void TN_kl_strvEdit::BtSaveClick() {
    if (Save()) accept();
}

// Nothing in edit counts as saved; otherwise the result is that of the write.
bool TN_kl_strvEdit::Save() {
    return !m_record->isEditing() ||
           widgets::TryDataAction(this, [&] { data::WriteRecord(*m_record); });
}

void TN_kl_strvEdit::reject() {
    // Set only by the save callback, so the dialog ends accepted only when Save ran and succeeded.
    // A false result from kit::LeaveEdited keeps the dialog open.
    bool saved = false;
    if (!kit::LeaveEdited(
            this, m_record->isEditing() && m_record->isModified(),
            "Dati par personām ir mainīti. Saglabāt izmaiņas?", [&] { return saved = Save(); },
            [&] {
                if (m_record->isEditing()) m_record->cancel();
            }))
        return;
    if (saved)
        accept();
    else
        QDialog::reject();
}

}  // namespace dx::clients
