/*
 * Builds the project page: a grid of projects on the left and, on the right, a form over the same
 * projects dataset above a grid of related works. The grid, fields and lookups are made through
 * kit::FormBuilder with the projects dataset; the lookups draw from the agents and clients
 * datasets, and splitters arrange the parts. ShowTelephone fills the read-only telephone field
 * from the current project, or from the chosen client's record while the project is being edited.
 */
#include "projects/ProjectPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/FormBuilder.h"
#include "projects/TProjektiData.h"
#include "projects/logic/ProjectLogic.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbMemo.h"
#include "widgets/DbTextCombo.h"

namespace dx::projects {

ProjectPage::ProjectPage(TProjektiData& data, QWidget* parent) : QWidget(parent), m_data(data) {
    data::Dataset& p = m_data.ibqProjekti;
    // The builder gets the page as parent and the projects dataset for the fields and lookups made
    // through it.
    const kit::FormBuilder make(this, &p);

    ProjektiDBGrid = make.Make<widgets::DbGrid>("ProjektiDBGrid");
    ProjektiDBGrid->setColumns({"DATUMS", "KLIENTS", "NOSAUKUMS"});
    ProjektiDBGrid->setColumnTitle("DATUMS", "Datums");
    ProjektiDBGrid->setColumnTitle("KLIENTS", "Klients");
    ProjektiDBGrid->setColumnTitle("NOSAUKUMS", "Nosaukums");
    ProjektiDBGrid->setDataset(&p);

    auto* gbInfo = make.Group("gbInformacija", "Informācija par projektu");
    dbeNosaukums = make.Field<widgets::DbLineEdit>("dbeNosaukums", "NOSAUKUMS");
    dbeDatums = make.Field<widgets::DbDateEdit>("dbeDatums", "DATUMS");
    dbeLaiks = make.Field<widgets::DbLineEdit>("dbeLaiks", "LAIKS");
    cmbStatuss = make.Field<widgets::DbTextCombo>("cmbStatuss", "STATUSS");
    // The status combo offers the three status texts kNotFinished, kFinished and kRejected.
    cmbStatuss->setEntries({kNotFinished, kFinished, kRejected});
    // Both lookups read the same agents dataset, one for the requester column and one for the
    // executor column.
    dblcbPieteicejs = make.Lookup("dblcbPieteicejs", "ISPIETEICEJS", m_data.ibqAgenti, 16);
    dblcbIzpilditajs = make.Lookup("dblcbIzpilditajs", "ISIZPILDITAJS", m_data.ibqAgenti, 16);
    auto* gbKlients = make.Group("gbKlients", "Klients");
    dblcbKlients = make.Lookup("dblcbKlients", "ISKLIENT", m_data.ibqKlienti, 20);
    edTelefons = make.Make<QLineEdit>("edTelefons");
    // The telephone is only shown, never stored; ShowTelephone fills it.
    edTelefons->setReadOnly(true);
    dbmPiezimes = make.Field<widgets::DbMemo>("dbmPiezimes", "PIEZIMES");
    dbmPiezimes->setMinimumHeight(70);
    sbIeskanets = make.Make<QToolButton>("sbIeskanets");
    sbIeskanets->setText("...");
    sbIeskanets->setToolTip("Noskanētais dokuments");
    {
        // A form layout constructed with a widget installs itself on that widget, so the client
        // group box gets its own two-row form.
        auto* f = new QFormLayout(gbKlients);
        f->addRow("Klients:", dblcbKlients);
        f->addRow("Telefons:", edTelefons);
    }
    {
        auto* f = new QFormLayout(gbInfo);
        f->addRow("Nosaukums:", dbeNosaukums);
        auto* when = new QHBoxLayout;
        when->addWidget(dbeDatums);
        when->addWidget(dbeLaiks);
        f->addRow("Datums, laiks:", when);
        f->addRow("Statuss:", cmbStatuss);
        f->addRow("Pieteicejs:", dblcbPieteicejs);
        f->addRow("Izpildītajs:", dblcbIzpilditajs);
        // The client group box becomes a full-width row inside the information form.
        f->addRow(gbKlients);
        f->addRow("Piezīmes:", dbmPiezimes);
        f->addRow("Ieskanētais:", sbIeskanets);
    }

    dbgSaistitie = make.Make<widgets::DbGrid>("dbgSaistitie");
    dbgSaistitie->setTitledColumns({{"NUMURS", "Numurs"},
                                    {"DEP", "S/R"},
                                    {"PIETDATUMS", "Piet. datums"},
                                    {"IZPVARDS", "Izpildītājs"},
                                    {"IZPDAT", "Izp. datums"}});
    // The related works grid reads ibqSaistitie, a dataset separate from the projects.
    dbgSaistitie->setDataset(&m_data.ibqSaistitie);
    auto* works = new QWidget(this);
    auto* worksLayout = new QVBoxLayout(works);
    // Zero margins keep the caption and grid flush with the splitter pane.
    worksLayout->setContentsMargins(0, 0, 0, 0);
    worksLayout->addWidget(new QLabel("Saistītie darbi", works));
    worksLayout->addWidget(dbgSaistitie);

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(gbInfo);
    right->addWidget(works);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(ProjektiDBGrid);
    split->addWidget(right);
    // Equal stretch factors share extra width evenly between the project grid and the right side.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

void ProjectPage::ShowTelephone() {
    data::Dataset& p = m_data.ibqProjekti;
    // With the dataset closed or no current row, the field is cleared.
    if (!p.isOpen() || p.currentRow() < 0) {
        edTelefons->clear();
        return;
    }
    if (!p.isEditing()) {
        // Outside editing, the stored KLIENTTEL column is shown.
        edTelefons->setText(p.value("KLIENTTEL").toString());
        return;
    }
    // While editing: the telephone of the client chosen, from the lookup's list.
    data::Dataset& clients = m_data.ibqKlienti;
    const QVariant client = p.value("ISKLIENT");
    QString phone;
    // The telephone stays empty when no client is chosen, the clients dataset is closed or locate
    // finds no row with that ISN.
    if (!client.isNull() && clients.isOpen() && clients.locate("ISN", client))
        phone = clients.value("TELEFONS").toString();
    edTelefons->setText(phone);
}

}  // namespace dx::projects
