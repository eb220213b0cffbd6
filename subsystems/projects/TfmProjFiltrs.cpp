/*
 * Builds the project filter dialog and moves the choices between its widgets, a ProjectFilter and
 * the settings table from ProjectFilterChoices. Restore starts from the current month's default
 * and lays stored values over it. Choices reads the widgets back, and BuildWhere turns that into
 * the SQL fragment. PresetFilter lets the projects window narrow the list to a period without
 * storing anything.
 */
#include "projects/TfmProjFiltrs.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "projects/TProjektiData.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"
#include "widgets/FieldLink.h"

namespace dx::projects {

TfmProjFiltrs::TfmProjFiltrs(TProjektiData& data, QWidget* parent)
    : kit::FilterDialog("TfmProjFiltrs", "Projektu atlase", parent), m_data(data) {
    ReadAgainWhenShown({&m_data.ibqKlienti, &m_data.ibqAgenti});
    const kit::FormBuilder make(this);
    deNo = make.Date("deNo");
    deLidz = make.Date("deLidz");
    dblcbKlients = make.Choice("dblcbKlients", m_data.ibqKlienti);
    DelPietSpeedButton = make.ClearButton("DelPietSpeedButton", "Nodzēst pieteicēja altasi");
    dblcbPieteicejs = make.Choice("dblcbPieteicejs", m_data.ibqAgenti);
    sbDelPieteicejs = make.ClearButton("sbDelPieteicejs", "Nodzēst pieteicēja altasi");
    dblcbIzpilditajs = make.Choice("dblcbIzpilditajs", m_data.ibqAgenti);
    sbDelIzpilditajs = make.ClearButton("sbDelIzpilditajs", "Nodzēst pieteicēja altasi");
    rgStatuss = make.Radios("rgStatuss", "Statuss",
                            {"Visi", "Nepabeigtie", "Pabeigtie", "Nenoraidītie", "Noraidītitie"});

    auto* form = new QFormLayout;
    auto* dates = new QHBoxLayout;
    dates->addWidget(deNo);
    dates->addWidget(deLidz);
    form->addRow("Datums:", dates);
    // Each row pairs a lookup with its clear button. A click empties the lookup, and Choices then
    // reports -1 for it, so the filter drops that condition.
    for (auto [caption, box, clear] : {std::tuple{"Klients:", dblcbKlients, DelPietSpeedButton},
                                       {"Pieteicejs:", dblcbPieteicejs, sbDelPieteicejs},
                                       {"Izpildītajs:", dblcbIzpilditajs, sbDelIzpilditajs}}) {
        box->setMinimumWidth(260);
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(clear);
        form->addRow(caption, row);
        connect(clear, &QToolButton::clicked, box, [box] { box->clearChoice(); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rgStatuss.box);
    layout->addLayout(ButtonRow());

    // The lookups are opened inside TryDataAction, so a database failure here is reported rather
    // than ending construction, and Restore still runs afterwards.
    widgets::TryDataAction(this, [&] {
        for (data::Dataset* list : {&m_data.ibqKlienti, &m_data.ibqAgenti}) list->open();
    });
    Restore();
}

// Restore runs on every show, so edits left unapplied at the last visit are overwritten by the
// stored choices.
void TfmProjFiltrs::showEvent(QShowEvent* event) {
    Restore();
    kit::FilterDialog::showEvent(event);
}

void TfmProjFiltrs::Store() { ProjectFilterChoices().Store(Choices()); }

void TfmProjFiltrs::Restore() {
    ProjectFilter f = DefaultProjectFilter(util::Clock::today());
    ProjectFilterChoices().Restore(f);
    ShowChoices(f);
}

void TfmProjFiltrs::ShowDefaults() { ShowChoices(DefaultProjectFilter(util::Clock::today())); }

ProjectFilter TfmProjFiltrs::Choices() const {
    // An empty or non-numeric key fails toInt, and zero or a negative key is rejected as well. All
    // of these become -1, which BuildProjectFilter skips because it only adds key conditions for
    // values above 0.
    auto key = [](const widgets::DbLookupBox* box) {
        bool ok = false;
        const int k = box->keyValue().toInt(&ok);
        return ok && k > 0 ? k : -1;
    };
    ProjectFilter f;
    f.from = deNo->date();
    f.to = deLidz->date();
    f.client = key(dblcbKlients);
    f.requester = key(dblcbPieteicejs);
    f.executor = key(dblcbIzpilditajs);
    // When no radio item is checked, the negative result is clamped to 0 ("Visi"), which adds no
    // status condition.
    f.status = std::max(rgStatuss.Checked(), 0);
    return f;
}

void TfmProjFiltrs::ShowChoices(const ProjectFilter& f) {
    deNo->setDate(f.from);
    deLidz->setDate(f.to);
    dblcbKlients->setKeyValue(f.client);
    dblcbPieteicejs->setKeyValue(f.requester);
    dblcbIzpilditajs->setKeyValue(f.executor);
    rgStatuss.Check(f.status);
}

void TfmProjFiltrs::PresetFilter(const QDate& from, const QDate& to) {
    // Starts from the current widgets, so the requester and executor carry over while the dates,
    // client and status are replaced.
    ProjectFilter f = Choices();
    f.from = from;
    f.to = to;
    f.client = -1;
    f.status = 0;
    ShowChoices(f);
    // Build applies the preset without Store, so the stored choices stay as they were and
    // WindowClosing's Restore brings them back.
    Build();
}

}  // namespace dx::projects
