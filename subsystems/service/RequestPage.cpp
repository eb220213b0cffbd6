/*
 * Builds the request page: three group boxes for the current request's fields, a bottom row with
 * executor, department, status and side buttons, and the request grid under a vertical splitter.
 * FormBuilder binds each field to O_SERVIS_PIET by field name and each lookup to its lookup
 * dataset, and the device grid shows O_DETALAS. Apart from forwarding the focus loss of the client
 * lookup and the search box as signals, the page leaves all wiring to the window. ShowStatus
 * refreshes the status label and the scanned-document button from the current row and must be
 * called whenever the current row changes.
 */
#include "service/RequestPage.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/FormBuilder.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "service/logic/Statuses.h"
#include "util/Clock.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbMemo.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Looks.h"

namespace dx::service {

RequestPage::RequestPage(TServisaPietDati& data, QWidget* parent) : QWidget(parent), m_data(data) {
    namespace c = controls;
    data::Dataset& p = m_data.O_SERVIS_PIET;
    const kit::FormBuilder make(this, &p);

    // " Pieteikums "
    auto* gbPieteikums = make.Group("gbPieteikums", " Pieteikums ");
    dblcbPieteicejs = make.Lookup(c::Pieteicejs, "ISPIETEICEJS", m_data.N_AGENTS, 16);
    dbeNumurs = make.Field<widgets::DbLineEdit>(c::Numurs, "NUMURS");
    dbeNumurs->setAlignment(Qt::AlignRight);
    // Request numbers are whole numbers, stored padded with blanks to 15
    // characters (the save pads them); the field shows and takes the digits.
    dbeNumurs->setTrimmed(true);
    // Up to 15 digits with optional blanks around them, so a blank-padded stored number still
    // passes when edited and an empty field is accepted; for example "  1234" passes and "12a" is
    // rejected.
    dbeNumurs->setValidator(
        new QRegularExpressionValidator(QRegularExpression(" *[0-9]{0,15} *"), dbeNumurs));
    dbeDatums = make.Field<widgets::DbDateEdit>(c::Datums, "DATUMS");
    dbeLaiks = make.Field<widgets::DbTimeEdit>(c::Laiks, "LAIKS");
    // Shows "..." as text until ShowAttached switches it to an icon.
    btnSkanets = make.Make<QToolButton>("btnSkanets");
    btnSkanets->setText("...");
    btnSkanets->setToolTip("Noskanētais dokuments");
    {
        auto* f = new QFormLayout(gbPieteikums);
        f->addRow("Pieteicējs:", dblcbPieteicejs);
        auto* row = new QHBoxLayout;
        row->addWidget(dbeNumurs);
        row->addWidget(btnSkanets);
        f->addRow("Numurs:", row);
        auto* when = new QHBoxLayout;
        when->addWidget(dbeDatums);
        when->addWidget(dbeLaiks);
        f->addRow("Datums, laiks:", when);
    }

    // " Klients "
    auto* gbKlients = make.Group("gbKlients", " Klients ");
    edPietKlientaMekl = make.Make<QLineEdit>(c::PietKlientaMekl);
    dblcbKlients = make.Lookup(c::Klients, "ISKLIENT", m_data.N_KLIENT, 20);
    btnKlientaInfo = make.Make<QToolButton>("btnKlientaInfo");
    btnKlientaInfo->setText("i");
    // Free-text combos bound to ADRESE and PERSONA; their choice lists are filled from the client
    // by RequestCommands::ClientChoice.
    cmbAdrese = make.Field<widgets::DbTextCombo>("cmbAdrese", "ADRESE");
    cmbPersona = make.Field<widgets::DbTextCombo>(c::Persona, "PERSONA");
    dbeTelefons = make.Field<widgets::DbLineEdit>("dbeTelefons", "TELEFONS");
    {
        auto* f = new QFormLayout(gbKlients);
        f->addRow("Klienta mekl.:", edPietKlientaMekl);
        auto* row = new QHBoxLayout;
        // Stretch 1 lets the lookup take the row's width while the info button keeps its own size.
        row->addWidget(dblcbKlients, 1);
        row->addWidget(btnKlientaInfo);
        f->addRow("Klients:", row);
        f->addRow("Adrese:", cmbAdrese);
        f->addRow("Kontaktpersona:", cmbPersona);
        f->addRow("Tālrunis:", dbeTelefons);
    }

    // " Dati par pieteikumu "
    auto* gbDati = make.Group("gbDati", " Dati par pieteikumu ");
    dblcbVeids = make.Lookup(c::Veids, "KONS_VEIDS", m_data.N_VEIDI_PIET, 16);
    dbmPiezimes = make.Field<widgets::DbMemo>(c::Piezimes, "PIEZIMES");
    dbeDetprognoze = make.Field<widgets::DbLineEdit>("dbeDetprognoze", "DETPROGNOZE");
    // Made as a plain control and bound afterwards with bind(&p, "OBLIG_KONT"), because it carries
    // its own caption instead of a form label.
    dbcbObligKont = make.Make<widgets::DbCheckBox>("dbcbObligKont");
    dbcbObligKont->setText("Pirms braukšanas sazvanīties");
    dbcbObligKont->bind(&p, "OBLIG_KONT");
    dbgDetalas = make.Make<widgets::DbGrid>("dbgDetalas");
    dbgDetalas->setColumns({"PRECE", "IEN_SN"});
    dbgDetalas->setColumnTitle("PRECE", "Iekartas nosaukums");
    dbgDetalas->setColumnTitle("IEN_SN", "S/N");
    dbgDetalas->setDataset(&m_data.O_DETALAS);
    {
        auto* f = new QFormLayout;
        f->addRow("Veids:", dblcbVeids);
        f->addRow("Problēmas apraksts", dbmPiezimes);
        f->addRow("Detaļu prognoze:", dbeDetprognoze);
        // The empty label keeps the checkbox in the field column under the other fields.
        f->addRow(QString(), dbcbObligKont);
        // In gbDati the form takes two parts of the width and the device grid one.
        auto* row = new QHBoxLayout(gbDati);
        row->addLayout(f, 2);
        row->addWidget(dbgDetalas, 1);
    }

    dblcbIzpilditajs = make.Lookup(c::Izpilditajs, "ISIZPILDITAJS", m_data.N_AGENTS, 16);
    dblcbNodala = make.Lookup(c::Nodala, "ISNODALA", m_data.N_DEPART, 16);
    lblStatuss = make.Make<QLabel>("lblStatuss");
    // Rich text lets ShowStatus colour the " (Noraidīts)" or " (Aktuāls)" suffix with a span.
    lblStatuss->setTextFormat(Qt::RichText);
    btnKlientaApst = make.Button("btnKlientaApst", "Klienta apstiprinājums");
    btnSistemas = make.Button("btnSistemas", "Sistēmas");
    btnPlanotsIzpildit = make.Button("btnPlanotsIzpildit", "Plānots izpildīt");
    sbMarsrutaLapa = make.Make<QToolButton>("sbMarsrutaLapa");
    sbMarsrutaLapa->setText("M");
    sbMarsrutaLapa->setToolTip("Veidot maršruta lapu");

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Izpildītājs:", this));
    bottom->addWidget(dblcbIzpilditajs, 1);
    bottom->addWidget(new QLabel("Nodaļa:", this));
    bottom->addWidget(dblcbNodala, 1);
    bottom->addWidget(lblStatuss, 1);
    bottom->addWidget(btnKlientaApst);
    bottom->addWidget(btnSistemas);
    bottom->addWidget(btnPlanotsIzpildit);
    bottom->addWidget(sbMarsrutaLapa);

    dbgPiet = make.Make<widgets::DbGrid>("dbgPiet");
    dbgPiet->setTitledColumns({{"NUMURS", "Numurs"},
                               {"DATUMS", "Datums"},
                               {"LAIKS", "Laiks"},
                               {"KLIENTS", "Klients"},
                               {"PLAN_DAT", "Plān.datums"},
                               {"PLAN_LAIKS", "Plān.laiks"},
                               {"IZPILDITAJS", "Izpildītājs"},
                               {"Izp_datums", "Izp.datums"},
                               {"izp_laiks_no", "Izp.laiks"},
                               {"APST_DATUMS", "Klients apstiprināja"}});
    // A request planned before today, or not planned at all, is overdue.
    dbgPiet->setRowStyler([this](int row, data::RowStyle& style) {
        // A null or empty PLAN_DAT converts to an invalid QDate, which is what marks an unplanned
        // row red. A plan dated today is not red; one dated yesterday is.
        const QDate plan = m_data.O_SERVIS_PIET.value(row, "PLAN_DAT").toDate();
        if (!plan.isValid() || plan < util::Clock::today()) style.foreground = Qt::red;
    });
    dbgPiet->setDataset(&p);

    auto* top = new QGridLayout;
    top->addWidget(gbPieteikums, 0, 0);
    top->addWidget(gbKlients, 0, 1);
    top->addWidget(gbDati, 1, 0, 1, 2);

    auto* fields = new QWidget(this);
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->addLayout(top);
    fieldsLayout->addLayout(bottom);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(fields);
    split->addWidget(dbgPiet);
    // Stretch 1 gives extra height to the grid, not the form. The grid's first size is 16 default
    // row heights plus the header, so with 30-pixel rows and a 25-pixel header it asks for 16 × 30
    // + 25 = 505 pixels.
    split->setStretchFactor(1, 1);
    // The form as it needs, the list at least fifteen rows (the window's
    // first size leaves room for both on a usual screen).
    split->setSizes(
        {fields->minimumSizeHint().height(), 16 * dbgPiet->verticalHeader()->defaultSectionSize() +
                                                 dbgPiet->horizontalHeader()->sizeHint().height()});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);

    // The event filters let eventFilter see these two controls lose the focus.
    dblcbKlients->installEventFilter(this);
    edPietKlientaMekl->installEventFilter(this);
}

// The signals are emitted and the event still goes to the base filter, whose result is returned,
// so nothing is consumed.
bool RequestPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == dblcbKlients) emit clientListLeft();
        if (watched == edPietKlientaMekl) emit searchLeft();
    }
    return QWidget::eventFilter(watched, event);
}

// A null QIcon together with the text-only style brings back the bare "..." when a later row has
// no attached documents.
void RequestPage::ShowAttached(bool attached) {
    // A paper clip (the style's document where the icon theme has none) over
    // attached documents; the bare "..." without any.
    QIcon picture;
    if (attached) {
        picture = widgets::ThemeIcon("mail-attachment", "document-open");
        if (picture.isNull()) picture = btnSkanets->style()->standardIcon(QStyle::SP_FileIcon);
    }
    btnSkanets->setIcon(picture);
    btnSkanets->setToolButtonStyle(attached ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
}

// A request counts as having documents only when PIEV_DOK is non-blank after trimming, so "   "
// counts as none. STATUSS is HTML-escaped because the label is rich text, so a "<" shows
// literally. Only NOR_STATUS exactly "T" shows as rejected; any other value, empty included, shows
// as current.
void RequestPage::ShowStatus() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    const bool current = p.isOpen() && p.currentRow() >= 0;
    ShowAttached(current && !p.value("PIEV_DOK").toString().trimmed().isEmpty());
    if (!current) {
        lblStatuss->clear();
        return;
    }
    const QString text = p.value("STATUSS").toString().toHtmlEscaped();
    if (p.value("NOR_STATUS").toString() == "T")
        lblStatuss->setText(text + "<span style=\"color:red\"> (Noraidīts)</span>");
    else
        lblStatuss->setText(text + "<span style=\"color:blue\"> (Aktuāls)</span>");
}

}  // namespace dx::service
