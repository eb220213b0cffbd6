/*
 * Builds the selection dialog for the execution-sheet list and moves its choices between the
 * controls and a SheetFilter value. Choices reads every control into a SheetFilter and ShowChoices
 * writes one back, so loading, restoring, defaults and presets all pass through that pair.
 * BuildWhere turns Choices into the WHERE fragment. Load lays the stored filter over what the
 * controls show, clears choices whose rows are gone and shows the result. Each clear button
 * empties one lookup or one time pair and leaves the rest untouched.
 */
#include "service/TServisaIzpFiltrs.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <span>

#include "db/DbError.h"
#include "service/TServisaPietDati.h"
#include "service/logic/TimeText.h"
#include "util/Clock.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::service {
namespace {

// The object names of the four time pairs, as (from, to). Their row order matches kTimeCaptions
// and kClearTimeHints, and index i is shared with m_timeFrom, m_timeTo, m_clearTimes and
// SheetFilter::times.
const char* const kTimeNames[4][2] = {{"meNormNo", "meNormLidz"},
                                      {"meCelaNo", "meCelaLidz"},
                                      {"meVirsNo", "meVirsLidz"},
                                      {"meVirsCelaNo", "meVirsCelaLidz"}};
const char* const kTimeCaptions[4] = {
    "Norm. laiks:", "Ceļa laiks:", "Virsst. laiks:", "Virsst. ceļa laiks:"};
const char* const kClearTimeHints[4] = {"Nodzēst norm. laika periodu", "Nodzēst ceļa laika periodu",
                                        "Nodzēst virsst. laika periodu",
                                        "Nodzēst virsst. ceļa laika periodu"};

// A masked time shows "__:__" when blank; its text is then ":" and is kept
// as no time at all.
QString timeText(const QLineEdit* edit) {
    return IsEmptyTime(edit->text()) ? QString() : edit->text();
}

}  // namespace

TServisaIzpFiltrs::TServisaIzpFiltrs(TServisaPietDati& data, QWidget* parent)
    : kit::FilterDialog("TServisaIzpFiltrs", "Servisa izpildes lapu atlase", parent), m_data(data) {
    // This must run before the connects, which use the buttons it creates, and before Load, which
    // writes into the controls.
    buildControls();
    connect(sbNodzestVeidu, &QToolButton::clicked, this, &TServisaIzpFiltrs::sbNodzestVeiduClick);
    connect(sbNodzestDarbinieku, &QToolButton::clicked, this,
            &TServisaIzpFiltrs::sbNodzestDarbiniekuClick);
    connect(sbNodzestKlientu, &QToolButton::clicked, this,
            &TServisaIzpFiltrs::sbNodzestKlientuClick);
    // All four time clear buttons share one slot, which finds its pair through sender().
    for (QToolButton* button : m_clearTimes)
        connect(button, &QToolButton::clicked, this, &TServisaIzpFiltrs::sbNodzestLaikuClick);

    // The stored choices are shown as soon as the dialog exists.
    Load();
}

void TServisaIzpFiltrs::buildControls() {
    const kit::FormBuilder make(this);
    deDatumsNo = make.Date("deDatumsNo");
    deDatumsLidz = make.Date("deDatumsLidz");
    // The three lookups list rows of the data module's datasets; the dialog does not own these.
    dblcbLapasVeids = make.Choice("dblcbLapasVeids", m_data.N_VEIDI);
    dblcbDarbinieks = make.Choice("dblcbDarbinieks", m_data.N_AGENTS);
    dblcbKlients = make.Choice("dblcbKlients", m_data.N_KLIENT);
    sbNodzestVeidu = make.ClearButton("sbNodzestVeidu", "Nodzēst lapas veida atlasi");
    sbNodzestDarbinieku = make.ClearButton("sbNodzestDarbinieku", "Nodzēst darbinieka altasi");
    sbNodzestKlientu = make.ClearButton("sbNodzestKlientu", "Nodzēst klienta altasi");

    // Grid columns: 0 holds the caption, 1 and 2 hold a from/to pair or a lookup spanning both,
    // and 3 holds the clear button. The row advances after each line.
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel("Periods:", this), row, 0);
    grid->addWidget(deDatumsNo, row, 1);
    grid->addWidget(deDatumsLidz, row, 2);
    ++row;
    // Each lookup sits beside its own clear button. The rows appear in the order of this table.
    const std::pair<const char*, std::pair<widgets::DbLookupBox*, QToolButton*>> lists[] = {
        {"Lapas veids:", {dblcbLapasVeids, sbNodzestVeidu}},
        {"Darbinieks:", {dblcbDarbinieks, sbNodzestDarbinieku}},
        {"Klients:", {dblcbKlients, sbNodzestKlientu}}};
    for (const auto& [caption, controls] : lists) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(controls.first, row, 1, 1, 2);
        grid->addWidget(controls.second, row, 3);
        ++row;
    }
    for (int i = 0; i < 4; ++i) {
        m_timeFrom[size_t(i)] = make.Make<QLineEdit>(kTimeNames[i][0]);
        m_timeTo[size_t(i)] = make.Make<QLineEdit>(kTimeNames[i][1]);
        // In the Qt mask, 9 is an optional digit and 0 a required one, with "_" shown for blanks.
        // A blank field's text is then ":", which timeText reads as no time.
        for (QLineEdit* edit : {m_timeFrom[size_t(i)], m_timeTo[size_t(i)]})
            edit->setInputMask("90:00;_");
        // The buttons are named sbNodzestLaiku0 to sbNodzestLaiku3 by index.
        m_clearTimes[size_t(i)] =
            make.ClearButton(QString("sbNodzestLaiku%1").arg(i), kClearTimeHints[i]);
        grid->addWidget(new QLabel(kTimeCaptions[i], this), row, 0);
        grid->addWidget(m_timeFrom[size_t(i)], row, 1);
        grid->addWidget(m_timeTo[size_t(i)], row, 2);
        grid->addWidget(m_clearTimes[size_t(i)], row, 3);
        ++row;
    }
    cbIzrFiltrs = make.Check("cbIzrFiltrs", "Izrakstīšanas filtrs");
    cbPasFiltrs = make.Check("cbPasFiltrs", "Pasutījuma filtrs");
    grid->addWidget(cbIzrFiltrs, row, 0, 1, 2);
    grid->addWidget(cbPasFiltrs, row, 2, 1, 2);
    ++row;
    edPasutNr = make.Make<QLineEdit>("edPasutNr");
    grid->addWidget(new QLabel("Pasut. nr.:", this), row, 0);
    grid->addWidget(edPasutNr, row, 1, 1, 2);
    ++row;

    // Captions and object names are paired index by index.
    m_checkState = make.Radios("rgParbaudesAtlase", " Pārbaudes atlase ",
                               {"Visi", "Nav pārbaudītie", "Ir pārbaudītie"},
                               {"rbParbaude0", "rbParbaude1", "rbParbaude2"});
    auto* periodGroup = new QGroupBox(" Pārbaudes periods ", this);
    // inPeriod creates the check-period controls inside periodGroup rather than in the dialog
    // itself.
    const kit::FormBuilder inPeriod = make.In(periodGroup);
    deParbNo = inPeriod.Date("deParbNo");
    deParbLidz = inPeriod.Date("deParbLidz");
    cbIzmantotParbAtlasi = inPeriod.Check("cbIzmantotParbAtlasi", "Izmantot šo atlasi");
    auto* periodLayout = new QVBoxLayout(periodGroup);
    periodLayout->addWidget(deParbNo);
    periodLayout->addWidget(deParbLidz);
    periodLayout->addWidget(cbIzmantotParbAtlasi);
    m_dayMarks = make.Radios("rgLaikaIeraksti", "Laika ieraksti", {"Rādīt", "Nerādīt"},
                             {"rbLaikaIeraksti0", "rbLaikaIeraksti1"});
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_checkState.box);
    groups->addWidget(periodGroup);
    groups->addWidget(m_dayMarks.box);

    // These are the starting selections until Load or ShowChoices replaces them.
    m_checkState.Check(CheckAll);
    m_dayMarks.Check(DayMarksHide);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(groups);
    // ButtonRow comes from the FilterDialog base.
    layout->addLayout(ButtonRow());
}

// What is stored is what the controls show now, not the last built filter.
void TServisaIzpFiltrs::Store() { StoreSheetFilter(Choices()); }

void TServisaIzpFiltrs::Load() {
    SheetFilter filter = Choices();
    // The stored values are laid over the current choices, with today's date passed in.
    LoadSheetFilter(filter, util::Clock::today());
    try {
        // The stored keys are checked against the database reached through N_AGENTS. On a database
        // error the message is shown and the filter is still displayed with its keys unchecked.
        ClearMissingChoices(filter, m_data.N_AGENTS.database());
    } catch (const db::DbError& e) {
        widgets::Dialogs::databaseError(this, e);
    }
    ShowChoices(filter);
}

void TServisaIzpFiltrs::Restore() {
    // The defaults are shown first, so Load lays the stored choices over them rather than over the
    // current choices.
    ShowDefaults();
    Load();
}

void TServisaIzpFiltrs::ShowDefaults() { ShowChoices(DefaultSheetFilter(util::Clock::today())); }

void TServisaIzpFiltrs::Preset(int client, int agent, int kind, const QDate& from,
                               const QDate& to) {
    // PresetSheetFilter starts from the current choices, which is how the time pairs stay. Build
    // then applies the filter at once.
    ShowChoices(PresetSheetFilter(Choices(), client, agent, kind, from, to));
    Build();
}

SheetFilter TServisaIzpFiltrs::Choices() const {
    SheetFilter f;
    f.dateFrom = deDatumsNo->date();
    f.dateTo = deDatumsLidz->date();
    // Any negative key becomes -1, the value the clear buttons set, so keys of -5 and -1 both read
    // as no choice.
    auto key = [](const widgets::DbLookupBox* box) {
        const int k = box->keyValue().toInt();
        return k >= 0 ? k : -1;
    };
    f.kind = key(dblcbLapasVeids);
    f.agent = key(dblcbDarbinieks);
    f.client = key(dblcbKlients);
    // Each field passes through timeText, so a blank masked field is kept as an empty string, not
    // ":".
    for (size_t i = 0; i < 4; ++i) f.times[i] = {timeText(m_timeFrom[i]), timeText(m_timeTo[i])};
    f.writeOutsOnly = cbIzrFiltrs->isChecked();
    f.ordersOnly = cbPasFiltrs->isChecked();
    f.orderNumber = edPasutNr->text();
    f.checkState = m_checkState.Checked();
    f.useCheckPeriod = cbIzmantotParbAtlasi->isChecked();
    f.checkFrom = deParbNo->date();
    f.checkTo = deParbLidz->date();
    f.dayMarks = m_dayMarks.Checked();
    return f;
}

void TServisaIzpFiltrs::ShowChoices(const SheetFilter& f) {
    deDatumsNo->setDate(f.dateFrom);
    deDatumsLidz->setDate(f.dateTo);
    dblcbLapasVeids->setKeyValue(f.kind);
    dblcbDarbinieks->setKeyValue(f.agent);
    dblcbKlients->setKeyValue(f.client);
    for (size_t i = 0; i < 4; ++i) {
        m_timeFrom[i]->setText(f.times[i].from);
        m_timeTo[i]->setText(f.times[i].to);
    }
    cbIzrFiltrs->setChecked(f.writeOutsOnly);
    cbPasFiltrs->setChecked(f.ordersOnly);
    edPasutNr->setText(f.orderNumber);
    m_checkState.Check(f.checkState);
    cbIzmantotParbAtlasi->setChecked(f.useCheckPeriod);
    deParbNo->setDate(f.checkFrom);
    deParbLidz->setDate(f.checkTo);
    m_dayMarks.Check(f.dayMarks);
}

// -1 is the key Choices reads as no choice.
void TServisaIzpFiltrs::sbNodzestVeiduClick() { dblcbLapasVeids->setKeyValue(-1); }

void TServisaIzpFiltrs::sbNodzestDarbiniekuClick() { dblcbDarbinieks->setKeyValue(-1); }

void TServisaIzpFiltrs::sbNodzestKlientuClick() { dblcbKlients->setKeyValue(-1); }

// Compares the sender with each of the four buttons; only the matching pair is cleared.
void TServisaIzpFiltrs::sbNodzestLaikuClick() {
    for (size_t i = 0; i < 4; ++i)
        if (sender() == m_clearTimes[i]) {
            m_timeFrom[i]->clear();
            m_timeTo[i]->clear();
        }
}

}  // namespace dx::service
