/*
 * Shows receipt invoices picked by a stored date, number and client selection, with the current
 * invoice's goods lines (ibqRindas) and serial items (O_SN) as detail datasets that take :ISPAVADZ
 * from ibqPavadz. "Sadalīt pa precēm" passes the invoice to DistributeReceipt and then rereads the
 * items. Page "Preces dati" edits the current O_SN row in place, and a save runs CheckSerialSave
 * before anything is written. Every way out of an edit goes through LeaveEdit, which offers to
 * save or cancel: leaving page 1, "Atlasīt", distributing and closing. Editing starts only through
 * StartEdit, which checks the edit right.
 */
#include "serials/TSanForm.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/ListQuery.h"
#include "data/RecordWrite.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "kit/LeaveEdited.h"
#include "kit/RegisterPage.h"
#include "serials/TAtlaseForm.h"
#include "serials/logic/ReceiptDistribution.h"
#include "serials/logic/SerialRecord.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::serials {
namespace {

using widgets::Dialogs;
using widgets::TryDataAction;

// Shared head of the item select and refresh statements, so a refreshed row has the same columns
// as a listed one. PR_GRUPA comes through a left join and stays null for goods without a group.
const QString kItems = QStringLiteral(
    "SELECT O_SN.ISN, O_SN.ISKLIENT, O_SN.ISPRECE, O_SN.IEN_SN, O_SN.GAR_SAK, O_SN.GAR_TERM,"
    " N_KLPREC.GNOS PRECE, N_PRGRUP.GNOS PR_GRUPA"
    " FROM O_SN JOIN N_KLPREC ON (O_SN.ISPRECE = N_KLPREC.ISN)"
    " LEFT JOIN N_PRGRUP ON (N_KLPREC.ISPRGRUPA = N_PRGRUP.ISN)");

}  // namespace

// Builds the datasets and widgets but opens nothing; showEvent does the first read. The selection
// starts as the current month and is replaced only through "Atlasīt".
TSanForm::TSanForm(db::Database& db, bool edit, bool remove, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ibqPavadz(db, "ibqPavadz"),
      ibqRindas(db, "ibqRindas"),
      O_SN(db, "O_SN"),
      ibqPreces(db, "ibqPreces"),
      ibqKlienti(db, "ibqKlienti"),
      m_db(db),
      m_edit(edit),
      m_remove(remove) {
    setObjectName("TSanForm");
    setWindowTitle("Preču sadalīšana no saņemšanas pavadzīmēm");

    // ISPAVADZ is the key that ReopenAtCurrent uses to return to the same invoice, and the field
    // the two detail datasets take their parameter from.
    ibqPavadz.setKeyFields({"ISPAVADZ"});
    ibqPavadz.setDisplayFormat("DAT_SANEM", "dd.MM.yyyy");
    ibqRindas.setSelectSql(
        "SELECT N_KLPREC.GNOS, O_PRECE.DAUDZUMS, O_PRECE.ISN FROM O_PRECE, N_KLPREC"
        " WHERE N_KLPREC.ISN = O_PRECE.ISPRECE AND O_PRECE.ISPAVADZ = :ISPAVADZ"
        " ORDER BY O_PRECE.ISN");
    ibqRindas.setKeyFields({"ISN"});
    ibqRindas.setMaster(&ibqPavadz, {"ISPAVADZ"});
    O_SN.setSelectSql(kItems + " WHERE O_SN.ISPAVADZ = :ISPAVADZ ORDER BY O_SN.ISN");
    // Together with refresh-after-post, a saved row is read again by its ISN, so PRECE and
    // PR_GRUPA show the goods named by a changed ISPRECE.
    O_SN.setRefreshSql(kItems + " WHERE O_SN.ISN = :ISN");
    O_SN.setKeyFields({"ISN"});
    // Typing into a field does not start an edit on its own. Only StartEdit does, and StartEdit
    // applies the edit right.
    O_SN.setAutoEdit(false);
    O_SN.setModifySql(
        "UPDATE O_SN SET ISKLIENT = :ISKLIENT, ISPRECE = :ISPRECE, IEN_SN = :IEN_SN,"
        " GAR_SAK = :GAR_SAK, GAR_TERM = :GAR_TERM WHERE ISN = :OLD_ISN");
    O_SN.setDeleteSql("DELETE FROM O_SN WHERE ISN = :OLD_ISN");
    O_SN.setRefreshAfterPost(true);
    // These two columns come from the joins and are not in the modify statement, so they cannot be
    // changed here.
    O_SN.setReadOnly("PRECE");
    O_SN.setReadOnly("PR_GRUPA");
    O_SN.setDisplayFormat("GAR_SAK", "dd.MM.yyyy");
    O_SN.setDisplayLabel("IEN_SN", "S/N");
    O_SN.setDisplayLabel("GAR_TERM", "Garantijas termiņš");
    O_SN.setMaster(&ibqPavadz, {"ISPAVADZ"});
    ibqPreces.setSelectSql("SELECT ISN, GNOS FROM N_KLPREC ORDER BY " + db::LatvianOrder("GNOS"));
    ibqKlienti.setSelectSql("SELECT ISN, GNOS FROM N_KLIENT ORDER BY " +
                            db::LatvianOrder("N_KLIENT.GNOS"));
    ibqPreces.setKeyFields({"ISN"});
    ibqKlienti.setKeyFields({"ISN"});

    // The builder is bound to O_SN, so every field made through it or through make.In(tsDati)
    // edits an O_SN column.
    const kit::FormBuilder make(this, &O_SN);
    dbgPavadzimes = make.Make<widgets::DbGrid>("dbgPavadzimes");
    dbgPavadzimes->setTitledColumns(
        {{"DAT_SANEM", "San.dat."}, {"GNOS", "Klienta nosaukums"}, {"NR_PAVADZ", "Pav. Nr."}});
    dbgPavadzimes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPavadzimes->setDataset(&ibqPavadz);
    dbgRindas = make.Make<widgets::DbGrid>("dbgRindas");
    dbgRindas->setTitledColumns({{"GNOS", "Nosaukums"}, {"DAUDZUMS", "Daudzums"}});
    dbgRindas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRindas->setDataset(&ibqRindas);
    btnAtlasit = make.Button("btnAtlasit", "Atlasīt");
    btnSadalit = make.Button("btnSadalit", "Sadalīt pa precēm");
    btnDzest = make.Button("btnDzest", "Dzēst");
    btnAizvert = make.Button("btnAizvert", "Aizvērt");

    pcPreces = make.Make<QTabWidget>("pcPreces");
    auto* tsPreces = new QWidget;
    tsPreces->setObjectName("tsPreces");
    dbgSN = make.In(tsPreces).Make<widgets::DbGrid>("dbgSN");
    dbgSN->setTitledColumns({{"PR_GRUPA", "Preču grupa"},
                             {"PRECE", "Prece"},
                             {"IEN_SN", "S/N"},
                             {"GAR_SAK", "Gar.sak"},
                             {"GAR_TERM", "Gar.term."}});
    // The grids are for browsing only. Item values change only on page "Preces dati", where
    // LeaveEdit guards the edit.
    dbgSN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSN->setDataset(&O_SN);
    (new QVBoxLayout(tsPreces))->addWidget(dbgSN);
    auto* tsDati = new QWidget;
    tsDati->setObjectName("tsPrecesDati");
    const kit::FormBuilder inDati = make.In(tsDati);
    dblcbPrece = inDati.Lookup("dblcbPrece", "ISPRECE", ibqPreces, 20);
    dblcbPiegadatajs = inDati.Lookup("dblcbPiegadatajs", "ISKLIENT", ibqKlienti, 20);
    dbeSN = inDati.Field<widgets::DbLineEdit>("dbeSN", "IEN_SN");
    dbeGarSak = inDati.Field<widgets::DbDateEdit>("dbeGarSak", "GAR_SAK");
    dbeGarTerm = inDati.Field<widgets::DbLineEdit>("dbeGarTerm", "GAR_TERM");
    btnSaglabat = inDati.Button("btnSaglabat", "&Saglabāt / Nakošā prece");
    {
        auto* f = new QFormLayout(tsDati);
        f->addRow("Preces nosaukums:", dblcbPrece);
        f->addRow("Piegādātājs:", dblcbPiegadatajs);
        f->addRow("S/N:", dbeSN);
        f->addRow("Garantijas sākums:", dbeGarSak);
        f->addRow("Garantijas termiņš:", dbeGarTerm);
        f->addRow(btnSaglabat);
    }
    pcPreces->addTab(tsPreces, "Preces");
    pcPreces->addTab(tsDati, "Preces dati");

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAtlasit, btnSadalit, btnDzest}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnAizvert);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("Pavadzīmes:", this));
    v->addWidget(dbgPavadzimes, 2);
    v->addWidget(dbgRindas, 1);
    v->addLayout(buttons);
    v->addWidget(pcPreces, 3);

    connect(btnAtlasit, &QPushButton::clicked, this, &TSanForm::btnAtlasitClick);
    connect(btnSadalit, &QPushButton::clicked, this, &TSanForm::btnSadalitClick);
    connect(btnDzest, &QPushButton::clicked, this, &TSanForm::btnDzestClick);
    connect(btnAizvert, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSaglabat, &QPushButton::clicked, this, &TSanForm::btnSaglabatClick);
    // Page changes drive the edit state: index 1 starts an edit, and any other index must first
    // leave it.
    connect(pcPreces, &QTabWidget::currentChanged, this, &TSanForm::PageChanged);

    // The current month at first.
    const QDate today = util::Clock::today();
    m_selection.from = util::FirstDayOfMonth(today);
    m_selection.to = util::LastDayOfMonth(today);
    resize(700, 650);
}

// Disconnects every dataset from this form before the members are torn down, so a dataset signal
// sent during destruction cannot reach the form.
TSanForm::~TSanForm() {
    for (data::Dataset* ds : {&ibqPavadz, &ibqRindas, &O_SN, &ibqPreces, &ibqKlienti})
        ds->disconnect(this);
}

// Runs on every showing. It reapplies the rights, which also re-enables "Sadalīt" after an earlier
// distribution disabled it. It then rereads both choice lists and the invoices.
void TSanForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    btnSadalit->setEnabled(m_edit);
    btnDzest->setEnabled(m_remove);
    btnSaglabat->setEnabled(m_edit);
    TryDataAction(this, [&] {
        ibqPreces.reopen();
        ibqKlienti.reopen();
    });
    LoadInvoices();
}

// A refused LeaveEdit keeps the window open. That happens when the user stays in the edit or when
// the save fails its check.
void TSanForm::closeEvent(QCloseEvent* event) {
    if (!LeaveEdit()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Any pending item edit is cancelled without asking, so callers that must ask call LeaveEdit
// first. The invoice list is reopened first, on its current ISPAVADZ, and only then are the goods
// lines and items reopened for that invoice.
void TSanForm::LoadInvoices() {
    TryDataAction(this, [&] {
        if (O_SN.isEditing()) O_SN.cancel();
        data::ReopenAtCurrent(
            ibqPavadz, [&] { data::SetSelect(ibqPavadz, ReceiptInvoiceListSql(m_selection)); },
            "ISPAVADZ");
        ibqRindas.reopen();
        O_SN.reopen();
    });
}

// The selection dialog is created on first use and kept. Its result always replaces the stored
// selection before the list is read again.
void TSanForm::btnAtlasitClick() {
    if (!LeaveEdit()) return;
    if (!m_filter) m_filter = new TAtlaseForm(m_db, this);
    m_selection = m_filter->Execute(InvoiceKind::Receipt);
    LoadInvoices();
}

// Nothing happens without the edit right, with an unresolved edit, or with no current invoice. A
// database failure in DistributeReceipt stops the command after TryDataAction has reported it.
void TSanForm::btnSadalitClick() {
    if (!kit::RequireRight(m_edit, this) || !LeaveEdit()) return;
    if (!ibqPavadz.isOpen() || ibqPavadz.currentRow() < 0) return;
    const int invoice = ibqPavadz.value("ISPAVADZ").toInt();
    Distribution d;
    if (!TryDataAction(this, [&] { d = DistributeReceipt(m_db, invoice); })) return;
    if (d.alreadyDistributed) {
        Dialogs::information(this, kAlreadyDistributed);
        return;
    }
    // Shows one identical message per skipped line. For example, two skipped lines give two
    // dialogs in a row.
    for (int i = 0; i < d.skippedLines; ++i) Dialogs::information(this, kTooManyUnits);
    TryDataAction(this, [&] { O_SN.reopen(); });
    // Stays disabled until the next showEvent, so the same invoice is not distributed twice in one
    // showing.
    btnSadalit->setEnabled(false);
}

// Returns silently without the right, without a current item, or when an edit is already running.
// If edit() fails but leaves the dataset in edit state, that state is cancelled so the form is not
// left half-editing.
void TSanForm::StartEdit() {
    if (!m_edit || !O_SN.isOpen() || O_SN.currentRow() < 0 || O_SN.isEditing()) return;
    if (!TryDataAction(this, [&] { O_SN.edit(); }) && O_SN.isEditing()) O_SN.cancel();
}

// setCurrentIndex(1) emits currentChanged again. m_changingPage makes that nested call return at
// once, so a refused leave does not restart the edit.
void TSanForm::PageChanged(int index) {
    if (m_changingPage) return;
    if (index == 1) {
        StartEdit();
        return;
    }
    if (!LeaveEdit()) {
        m_changingPage = true;
        pcPreces->setCurrentIndex(1);
        m_changingPage = false;
    }
}

// Returns true at once when nothing is being edited. Otherwise it returns whatever LeaveEdited
// decides, with SaveItem as the save step and a plain cancel as the discard step.
bool TSanForm::LeaveEdit() {
    if (!O_SN.isEditing()) return true;
    return kit::LeaveEdited(
        this, O_SN.isModified(), "Ieraksts nav saglabāts. Saglabāt izmaiņas?",
        [this] { return SaveItem(); }, [this] { O_SN.cancel(); });
}

// Returns false without writing if the check itself fails in the database or if CheckSerialSave
// rejects the item's ISN, ISPRECE and IEN_SN. In the rejected case the check's message is shown.
// Only a passed check reaches WriteRecord.
static bool SaveItemChecked(QWidget* parent, db::Database& db, data::Dataset& items) {
    util::CheckResult check;
    if (!TryDataAction(parent, [&] {
            check = CheckSerialSave(db, items.value("ISN").toInt(), items.value("ISPRECE").toInt(),
                                    items.value("IEN_SN").toString());
        }))
        return false;
    if (!check.ok()) {
        Dialogs::error(parent, check.message);
        return false;
    }
    return TryDataAction(parent, [&] { data::WriteRecord(items); });
}

// On a failed save the edit is kept and focus goes to the S/N field, the value the check looks at.
bool TSanForm::SaveItem() {
    if (!O_SN.isEditing()) return true;
    if (!SaveItemChecked(this, m_db, O_SN)) {
        dbeSN->setFocus();
        return false;
    }
    return true;
}

// Moves to the next item even when nothing was being edited. Selecting the whole S/N text lets the
// next serial number be typed over it. If the switch to page 1 already started the edit through
// PageChanged, the explicit StartEdit returns early.
void TSanForm::btnSaglabatClick() {
    if (!kit::RequireRight(m_edit, this)) return;
    if (O_SN.isEditing() && !SaveItem()) return;
    // After the last item the list stays on it, browsing.
    bool moved = false;
    TryDataAction(this, [&] { moved = O_SN.next(); });
    if (!moved) return;
    pcPreces->setCurrentIndex(1);
    StartEdit();
    dbeSN->setFocus();
    dbeSN->selectAll();
}

// A running edit is dropped without asking before the delete is confirmed. If the delete or its
// commit fails, the list is read again so it matches the database.
void TSanForm::btnDzestClick() {
    if (!kit::RequireRight(m_remove, this)) return;
    if (!O_SN.isOpen() || O_SN.currentRow() < 0) return;
    if (O_SN.isEditing()) O_SN.cancel();
    // Asked first: the item goes with its typed serial number and warranty.
    if (!Dialogs::askYesNo(this, "Dzēst ierakstu?")) return;
    if (!TryDataAction(this, [&] { data::WriteAndCommit(m_db, [&] { O_SN.remove(); }); }))
        TryDataAction(this, [&] { O_SN.reopen(); });
}

}  // namespace dx::serials
