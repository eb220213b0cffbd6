/*
 * Builds and runs the document register's selection dialog. Each section pairs a check box with
 * its controls. EnableChoices ties the controls' enabled state to that box, Choices reads every
 * control into a DocumentFilter, and ShowChoices writes a filter back into the controls. Restore
 * and Store move that filter to and from the settings store, ShowDefaults shows the defaults for
 * today, and BuildWhere turns the current choices into the SQL condition. The client and agent
 * pick lists belong to the data module; they are opened at construction and reopened each time the
 * dialog is shown.
 */
#include "documents/TDokRegAtlaseForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "documents/TDokRegData.h"
#include "kit/FormBuilder.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"
#include "widgets/FieldLink.h"

namespace dx::documents {

TDokRegAtlaseForm::TDokRegAtlaseForm(TDokRegData& data, QWidget* parent)
    : kit::FilterDialog("TDokRegAtlaseForm", "Dokumentu atlase", parent), m_data(data) {
    const kit::FormBuilder make(this);
    cbDatums = make.Check("cbDatums", "Dokumenta datums:");
    deDatumsNo = make.Date("deDatumsNo");
    deDatumsLidz = make.Date("deDatumsLidz");
    cbSanDatums = make.Check("cbSanDatums", "Dokumenta saņ. datums:");
    deSanDatumsNo = make.Date("deSanDatumsNo");
    deSanDatumsLidz = make.Date("deSanDatumsLidz");
    cbKlients = make.Check("cbKlients", "Klients:");
    dblcbAtlKlients = make.Choice("dblcbAtlKlients", m_data.ibqKlients);
    cbNodots = make.Check("cbNodots", "Dokuments nodots:");
    dblcbAtlNodots = make.Choice("dblcbAtlNodots", m_data.ibqAgenti);
    cbSanemejs = make.Check("cbSanemejs", "Saņēmējs:");
    dblcbAtlSanemejs = make.Choice("dblcbAtlSanemejs", m_data.ibqAgenti);
    cbVeids = make.Check("cbVeids", "ienākošais\\izejošajs\\iekšājais");
    cbIenakosais = make.Check("cbIenakosais", "ienākošais");
    cbIzejosais = make.Check("cbIzejosais", "izejošajs");
    cbIeksejais = make.Check("cbIeksejais", "iekšājais");

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(cbDatums, row, 0);
    grid->addWidget(deDatumsNo, row, 1);
    grid->addWidget(deDatumsLidz, row, 2);
    ++row;
    grid->addWidget(cbSanDatums, row, 0);
    grid->addWidget(deSanDatumsNo, row, 1);
    grid->addWidget(deSanDatumsLidz, row, 2);
    ++row;
    for (auto [check, box] : {std::pair{cbKlients, dblcbAtlKlients}, {cbNodots, dblcbAtlNodots},
                              {cbSanemejs, dblcbAtlSanemejs}}) {
        // Each pick list spans both date columns, so its box takes columns 1 and 2 of its row.
        box->setMinimumWidth(260);
        grid->addWidget(check, row, 0);
        grid->addWidget(box, row, 1, 1, 2);
        ++row;
    }
    grid->addWidget(cbVeids, row, 0);
    auto* directions = new QHBoxLayout;
    directions->addWidget(cbIenakosais);
    directions->addWidget(cbIzejosais);
    directions->addWidget(cbIeksejais);
    grid->addLayout(directions, row, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow());

    // Only these six boxes are section switches and re-enable their controls on each toggle; the
    // three direction boxes are controls of the last section.
    for (QCheckBox* check : {cbDatums, cbSanDatums, cbKlients, cbNodots, cbSanemejs, cbVeids})
        connect(check, &QCheckBox::toggled, this, &TDokRegAtlaseForm::EnableChoices);
    // The lists are opened before Restore, so the stored client and agent keys are set into lists
    // that have already been read.
    widgets::TryDataAction(this, [&] {
        for (data::Dataset* list : {&m_data.ibqKlients, &m_data.ibqAgenti}) list->open();
    });
    Restore();
}

void TDokRegAtlaseForm::showEvent(QShowEvent* event) {
    // Reopening picks up clients or agents added since the dialog was made. Restore then shows the
    // stored choices again, which drops anything changed but not stored at the last showing.
    widgets::TryDataAction(this, [&] {
        for (data::Dataset* list : {&m_data.ibqKlients, &m_data.ibqAgenti}) list->reopen();
    });
    Restore();
    kit::FilterDialog::showEvent(event);
}

void TDokRegAtlaseForm::EnableChoices() {
    // Controls are only enabled or disabled, never cleared. An unchecked section keeps its values,
    // and Choices still reads them.
    deDatumsNo->setEnabled(cbDatums->isChecked());
    deDatumsLidz->setEnabled(cbDatums->isChecked());
    deSanDatumsNo->setEnabled(cbSanDatums->isChecked());
    deSanDatumsLidz->setEnabled(cbSanDatums->isChecked());
    dblcbAtlKlients->setEnabled(cbKlients->isChecked());
    dblcbAtlNodots->setEnabled(cbNodots->isChecked());
    dblcbAtlSanemejs->setEnabled(cbSanemejs->isChecked());
    for (QCheckBox* box : {cbIenakosais, cbIzejosais, cbIeksejais})
        box->setEnabled(cbVeids->isChecked());
}

// Writes the shown choices to the settings store, whatever their enabled state.
void TDokRegAtlaseForm::Store() { StoreDocumentFilter(Choices()); }

// Reads the stored filter, passing today's date to the loader, and shows it through ShowChoices,
// which also resets the enabled states.
void TDokRegAtlaseForm::Restore() { ShowChoices(LoadDocumentFilter(util::Clock::today())); }

void TDokRegAtlaseForm::ShowDefaults() {
    ShowChoices(DefaultDocumentFilter(util::Clock::today()));
}

DocumentFilter TDokRegAtlaseForm::Choices() const {
    // A lookup box with no key chosen yields -1. For example, an empty client box gives f.client
    // == -1, while clientCheck may still be true.
    auto key = [](const widgets::DbLookupBox* box) {
        const QVariant k = box->keyValue();
        return k.isNull() ? -1 : k.toInt();
    };
    DocumentFilter f;
    // Every value is read whether or not its section is checked, so the stored filter keeps the
    // dates and keys of switched-off sections.
    f.dateCheck = cbDatums->isChecked();
    f.dateFrom = deDatumsNo->date();
    f.dateTo = deDatumsLidz->date();
    f.receivedCheck = cbSanDatums->isChecked();
    f.receivedFrom = deSanDatumsNo->date();
    f.receivedTo = deSanDatumsLidz->date();
    f.clientCheck = cbKlients->isChecked();
    f.client = key(dblcbAtlKlients);
    f.handedCheck = cbNodots->isChecked();
    f.handedTo = key(dblcbAtlNodots);
    f.receiverCheck = cbSanemejs->isChecked();
    f.receiver = key(dblcbAtlSanemejs);
    f.directionCheck = cbVeids->isChecked();
    f.incoming = cbIenakosais->isChecked();
    f.outgoing = cbIzejosais->isChecked();
    f.internal = cbIeksejais->isChecked();
    return f;
}

void TDokRegAtlaseForm::ShowChoices(const DocumentFilter& f) {
    cbDatums->setChecked(f.dateCheck);
    deDatumsNo->setDate(f.dateFrom);
    deDatumsLidz->setDate(f.dateTo);
    cbSanDatums->setChecked(f.receivedCheck);
    deSanDatumsNo->setDate(f.receivedFrom);
    deSanDatumsLidz->setDate(f.receivedTo);
    cbKlients->setChecked(f.clientCheck);
    dblcbAtlKlients->setKeyValue(f.client);
    cbNodots->setChecked(f.handedCheck);
    dblcbAtlNodots->setKeyValue(f.handedTo);
    cbSanemejs->setChecked(f.receiverCheck);
    dblcbAtlSanemejs->setKeyValue(f.receiver);
    cbVeids->setChecked(f.directionCheck);
    cbIenakosais->setChecked(f.incoming);
    cbIzejosais->setChecked(f.outgoing);
    cbIeksejais->setChecked(f.internal);
    // setChecked emits toggled only when the state actually changes. Without this explicit call, a
    // filter with the same checks as those already shown would leave the enabled states stale.
    EnableChoices();
}

void TDokRegAtlaseForm::PresetDocumentFilter(int client, int handedTo, int receiver,
                                             int direction, const QDate& dateFrom,
                                             const QDate& dateTo, const QDate& receivedFrom,
                                             const QDate& receivedTo) {
    // The preset is shown and built but never passed to Store, so the user's stored selection
    // survives. The next showing runs Restore and replaces the preset.
    ShowChoices(documents::PresetDocumentFilter(client, handedTo, receiver, direction, dateFrom,
                                                dateTo, receivedFrom, receivedTo));
    Build();
}

}  // namespace dx::documents
