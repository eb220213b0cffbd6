/*
 * Builds the register page: three group boxes of data-aware fields bound to ibqDokumenti through
 * FormBuilder, set above the document grid in a vertical splitter. The receipt date and time are
 * plain masked line edits with no binding. ShowReceipt fills them from DAT_SANEM, ShowEditing
 * unlocks them, and the list code writes them back on save. An event filter turns the type combo's
 * focus loss into the typeLeft signal. ShowStatus colours the status line from NOR_STATUS.
 */
#include "documents/DocumentPage.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/TDokRegData.h"
#include "documents/logic/DocumentRecord.h"
#include "kit/FormBuilder.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbMemo.h"
#include "widgets/DbRadioGroup.h"
#include "widgets/DbTextCombo.h"

namespace dx::documents {

DocumentPage::DocumentPage(TDokRegData& data, QWidget* parent) : QWidget(parent), m_data(data) {
    namespace c = controls;
    data::Dataset& d = m_data.ibqDokumenti;
    // Field and Lookup bind a widget to a column of d. Make only creates a named widget, so the
    // grid receives its dataset explicitly below.
    const kit::FormBuilder make(this, &d);

    lbStatuss = make.Make<QLabel>("lbStatuss");
    lbStatuss->setTextFormat(Qt::RichText);

    // "Dokuments saņemts"
    auto* gbSanemts = make.Group("gbSanemts", "Dokuments saņemts");
    dblcbSanemejs = make.Lookup(c::Sanemejs, "ISAGENTS", m_data.ibqAgenti, 16);
    dbeInterNr = make.Field<widgets::DbLineEdit>(c::InterNr, "INTER_NR");
    dbeInterNr->setAlignment(Qt::AlignRight);
    meSanDatums = make.Make<QLineEdit>(c::SanDatums);
    // Digits only, with blanks shown as underscores. This matches the zero-padded dd.MM.yyyy text
    // that ShowReceipt writes.
    meSanDatums->setInputMask("99.99.9999;_");
    meSanLaiks = make.Make<QLineEdit>(c::SanLaiks);
    // Same scheme for the time, matching the hh:mm text from ShowReceipt.
    meSanLaiks->setInputMask("99:99;_");
    dbrgInOut = make.Field<widgets::DbRadioGroup>(c::InOut, "INOUT");
    // Each label stores its paired number in INOUT (0, 1 or 2), which SaveDocument reads back with
    // toInt.
    dbrgInOut->setItems({"ienākošais", "izejošajs", "iekšājais"}, {0, 1, 2});
    {
        auto* f = new QFormLayout(gbSanemts);
        f->addRow("Pieteicējs:", dblcbSanemejs);
        f->addRow("Iekšējais numurs:", dbeInterNr);
        auto* when = new QHBoxLayout;
        when->addWidget(meSanDatums);
        when->addWidget(new QLabel("Saņ. laiks:", gbSanemts));
        when->addWidget(meSanLaiks);
        f->addRow("Saņ. datums:", when);
        f->addRow(dbrgInOut);
    }

    // "Klients"
    auto* gbKlients = make.Group("gbKlients", "Klients");
    dblcbKlients = make.Lookup(c::Klients, "ISKLIENT", m_data.ibqKlients, 20);
    // The address and person combos start with no choices. DocumentList fills them from the chosen
    // client.
    cmbAdrese = make.Field<widgets::DbTextCombo>("cmbAdrese", "ADRESE");
    dbeTelefons = make.Field<widgets::DbLineEdit>(c::Telefons, "TELEFONS");
    cmbPersona = make.Field<widgets::DbTextCombo>(c::Persona, "KAMJAATBILD");
    dbeEpasts = make.Field<widgets::DbLineEdit>("dbeEpasts", "KAMJAATBILDMAIL");
    {
        auto* f = new QFormLayout(gbKlients);
        f->addRow("Klients:", dblcbKlients);
        f->addRow("Adrese:", cmbAdrese);
        f->addRow("Tālrunis:", dbeTelefons);
        f->addRow("Persona:", cmbPersona);
        f->addRow("e-mails:", dbeEpasts);
    }

    // "Dati par dokumentu"
    auto* gbDati = make.Group("gbDati", "Dati par dokumentu");
    dbeDokDatums = make.Field<widgets::DbDateEdit>(c::Datums, "DOK_DATUMS");
    dbeNumurs = make.Field<widgets::DbLineEdit>(c::Numurs, "NUMURS");
    // The type and dispatch combos get their choices from DocumentList::FillPickLists when editing
    // starts.
    cmbDokTips = make.Field<widgets::DbTextCombo>(c::Tips, "DOK_TIPS");
    dbeKasParakstija = make.Field<widgets::DbLineEdit>(c::KasParakstija, "KASPARAKSTIJA");
    dbeTermins = make.Field<widgets::DbDateEdit>("dbeTermins", "TERMINS");
    dbmSaturs = make.Field<widgets::DbMemo>(c::Saturs, "SATURS");
    dbmSaturs->setMinimumHeight(60);
    btnSkanets = make.Make<QToolButton>("btnSkanets");
    btnSkanets->setText("...");
    btnSkanets->setToolTip("Noskanētais dokuments");
    cmbKaNosutits = make.Field<widgets::DbTextCombo>("cmbKaNosutits", "KANOSUTITS");
    dblcbNodala = make.Lookup(c::Nodala, "ISNODALA", m_data.ibqNodalas, 16);
    // The receiver and this lookup draw on the same agent list, ibqAgenti.
    dblcbIzpilditajs = make.Lookup(c::Izpilditajs, "ISIZPILDITAJS", m_data.ibqAgenti, 16);
    {
        auto* grid = new QGridLayout(gbDati);
        auto* left = new QFormLayout;
        left->addRow("Datums:", dbeDokDatums);
        left->addRow("Numurs:", dbeNumurs);
        left->addRow("Tips:", cmbDokTips);
        left->addRow("Kas parakstīja:", dbeKasParakstija);
        left->addRow("Atbildes termiņš:", dbeTermins);
        auto* right = new QFormLayout;
        right->addRow("Saturs:", dbmSaturs);
        right->addRow("Ieskanētais:", btnSkanets);
        right->addRow("Kā nosūtīts:", cmbKaNosutits);
        right->addRow("Nodaļa:", dblcbNodala);
        right->addRow("Dokuments nodots:", dblcbIzpilditajs);
        grid->addLayout(left, 0, 0);
        grid->addLayout(right, 0, 1);
        grid->setColumnStretch(1, 1);
    }

    dbgDokumenti = make.Make<widgets::DbGrid>("dbgDokumenti");
    // Column order and titles of the grid. DocumentList bolds the title of the sort column through
    // the grid's model.
    dbgDokumenti->setTitledColumns({{"INTER_NR", "Numurs"},
                                    {"KLIENTS", "Firmas nosaukums"},
                                    {"DOK_DATUMS", "Dokumenta datums"},
                                    {"DOK_TIPS", "Dokumenta tips"},
                                    {"TERMINS", "Atbildes termiņš"},
                                    {"KAMNODOTS", "Dokuments nodots"}});
    dbgDokumenti->setDataset(&d);

    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel("Statuss:", this));
    status->addWidget(lbStatuss, 1);
    auto* top = new QGridLayout;
    // The status row spans both columns, the receipt and client groups share row 1, and the
    // document data spans row 2.
    top->addLayout(status, 0, 0, 1, 2);
    top->addWidget(gbSanemts, 1, 0);
    top->addWidget(gbKlients, 1, 1);
    top->addWidget(gbDati, 2, 0, 1, 2);
    auto* fields = new QWidget(this);
    fields->setLayout(top);
    // Zero margins keep the fields panel from adding a border of its own inside the splitter.
    top->setContentsMargins(0, 0, 0, 0);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(fields);
    split->addWidget(dbgDokumenti);
    // Extra height goes to the grid, so the fields panel keeps its size when the window grows.
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);

    // The combo's focus loss is watched through this page's event filter. ShowEditing(false)
    // starts the receipt fields read-only.
    cmbDokTips->installEventFilter(this);
    ShowEditing(false);
}

bool DocumentPage::eventFilter(QObject* watched, QEvent* event) {
    // The event is always passed on, so the combo still handles its own focus loss.
    if (watched == cmbDokTips && event->type() == QEvent::FocusOut) emit typeLeft();
    return QWidget::eventFilter(watched, event);
}

void DocumentPage::ShowStatus() {
    data::Dataset& d = m_data.ibqDokumenti;
    // A closed list and an empty one both leave the label blank.
    if (!d.isOpen() || d.currentRow() < 0) {
        lbStatuss->clear();
        return;
    }
    // Only the exact value "T" counts as rejected. Any other value, null included, gets the blue
    // text.
    if (d.value("NOR_STATUS").toString() == "T")
        lbStatuss->setText("<span style=\"color:red\">Noraidīts</span>");
    else
        lbStatuss->setText("<span style=\"color:blue\">Aktuāls</span>");
}

void DocumentPage::ShowReceipt() {
    data::Dataset& d = m_data.ibqDokumenti;
    // The value is invalid when there is no row or DAT_SANEM is null, and then both fields are
    // cleared. Otherwise the date and time are zero-padded so they fill the masks exactly.
    const QDateTime received =
        d.isOpen() && d.currentRow() >= 0 ? d.value("DAT_SANEM").toDateTime() : QDateTime();
    meSanDatums->setText(received.isValid() ? received.date().toString("dd.MM.yyyy") : QString());
    meSanLaiks->setText(received.isValid() ? received.time().toString("hh:mm") : QString());
}

void DocumentPage::ShowEditing(bool editing) {
    meSanDatums->setReadOnly(!editing);
    meSanLaiks->setReadOnly(!editing);
}

}  // namespace dx::documents
