/*
 * A dialog that lets the user choose which service execution sheets to list: period, sheet kind,
 * agent, client, four time ranges, write-out and order ticks, an order number, a check state with
 * its own period and whether day marks show. Choices reads the widgets into a SheetFilter and
 * ShowChoices writes one back; every other step goes through these two. Load shows the stored
 * filter with unknown keys cleared; Atlasīt builds the WHERE text into m_where, stores the filter
 * and closes; Execute reports whether a WHERE was built during that run. Preset fills and builds
 * without showing or storing.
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
#include "util/Clock.h"
#include "service/TServisaPietDati.h"
#include "service/logic/TimeText.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::service {
namespace {

// Row i of these three tables goes with index i of m_timeFrom, m_timeTo, m_clearTimes and
// SheetFilter::times.
const char* const kTimeNames[4][2] = {{"meNormNo", "meNormLidz"},
                                      {"meCelaNo", "meCelaLidz"},
                                      {"meVirsNo", "meVirsLidz"},
                                      {"meVirsCelaNo", "meVirsCelaLidz"}};
const char* const kTimeCaptions[4] = {"Norm. laiks:", "Ceļa laiks:", "Virsst. laiks:",
                                      "Virsst. ceļa laiks:"};
const char* const kClearTimeHints[4] = {"Nodzēst norm. laika periodu", "Nodzēst ceļa laika periodu",
                                        "Nodzēst virsst. laika periodu",
                                        "Nodzēst virsst. ceļa laika periodu"};

QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat("dd.MM.yyyy");
    edit->setCalendarPopup(true);
    return edit;
}

QToolButton* clearButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText("X");
    button->setToolTip(hint);
    return button;
}

// A masked time shows "__:__" when blank; its text is then ":" and is kept
// as no time at all.
QString timeText(const QLineEdit* edit) {
    return IsEmptyTime(edit->text()) ? QString() : edit->text();
}

// Exclusivity is turned off so the previously checked button can be unchecked; an index of -1 or
// out of range leaves all unchecked. The buttons must be non-empty and in a group.
void checkOnly(const std::span<QRadioButton* const> buttons, int index) {
    QButtonGroup* group = buttons.front()->group();
    group->setExclusive(false);
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(int(i) == index);
    group->setExclusive(true);
}

// -1 when no button is checked, which checkOnly shows as all unchecked.
int checkedIndex(const std::span<QRadioButton* const> buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return int(i);
    return -1;
}

}  // namespace

// Controls are built and connected before Load, which writes into them.
TServisaIzpFiltrs::TServisaIzpFiltrs(TServisaPietDati& data, QWidget* parent)
    : QDialog(parent), m_data(data) {
    setObjectName("TServisaIzpFiltrs");
    setWindowTitle("Servisa izpildes lapu atlase");
    buildControls();

    connect(bbAtlasit, &QPushButton::clicked, this, &TServisaIzpFiltrs::bbAtlasitClick);
    connect(bbAtlikt, &QPushButton::clicked, this, &TServisaIzpFiltrs::bbAtliktClick);
    connect(sbNodzestVeidu, &QToolButton::clicked, this, &TServisaIzpFiltrs::sbNodzestVeiduClick);
    connect(sbNodzestDarbinieku, &QToolButton::clicked, this,
            &TServisaIzpFiltrs::sbNodzestDarbiniekuClick);
    connect(sbNodzestKlientu, &QToolButton::clicked, this,
            &TServisaIzpFiltrs::sbNodzestKlientuClick);
    // All four clear buttons share one slot, which tells them apart by sender().
    for (QToolButton* button : m_clearTimes)
        connect(button, &QToolButton::clicked, this, &TServisaIzpFiltrs::sbNodzestLaikuClick);
    // While a list is dropped down, Enter picks from it instead of applying.
    for (widgets::DbLookupBox* box : {dblcbLapasVeids, dblcbDarbinieks, dblcbKlients})
        box->view()->window()->installEventFilter(this);

    Load();
}

void TServisaIzpFiltrs::buildControls() {
    deDatumsNo = dateEdit(this, "deDatumsNo");
    deDatumsLidz = dateEdit(this, "deDatumsLidz");
    dblcbLapasVeids = new widgets::DbLookupBox(this);
    dblcbLapasVeids->setObjectName("dblcbLapasVeids");
    dblcbLapasVeids->setList(&m_data.N_VEIDI, "ISN", "GNOS");
    dblcbDarbinieks = new widgets::DbLookupBox(this);
    dblcbDarbinieks->setObjectName("dblcbDarbinieks");
    dblcbDarbinieks->setList(&m_data.N_AGENTS, "ISN", "GNOS");
    dblcbKlients = new widgets::DbLookupBox(this);
    dblcbKlients->setObjectName("dblcbKlients");
    dblcbKlients->setList(&m_data.N_KLIENT, "ISN", "GNOS");
    sbNodzestVeidu = clearButton(this, "sbNodzestVeidu", "Nodzēst lapas veida atlasi");
    sbNodzestDarbinieku = clearButton(this, "sbNodzestDarbinieku", "Nodzēst darbinieka altasi");
    sbNodzestKlientu = clearButton(this, "sbNodzestKlientu", "Nodzēst klienta altasi");

    // Columns: 0 captions, 1 and 2 the fields, 3 the clear buttons.
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel("Periods:", this), row, 0);
    grid->addWidget(deDatumsNo, row, 1);
    grid->addWidget(deDatumsLidz, row, 2);
    ++row;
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
        m_timeFrom[size_t(i)] = new QLineEdit(this);
        m_timeTo[size_t(i)] = new QLineEdit(this);
        m_timeFrom[size_t(i)]->setObjectName(kTimeNames[i][0]);
        m_timeTo[size_t(i)]->setObjectName(kTimeNames[i][1]);
        for (QLineEdit* edit : {m_timeFrom[size_t(i)], m_timeTo[size_t(i)]})
            edit->setInputMask("90:00;_");
        // Named sbNodzestLaiku0 to sbNodzestLaiku3; the name is passed as Latin-1 bytes because
        // clearButton takes a char pointer.
        m_clearTimes[size_t(i)] =
            clearButton(this, QString("sbNodzestLaiku%1").arg(i).toLatin1(), kClearTimeHints[i]);
        grid->addWidget(new QLabel(kTimeCaptions[i], this), row, 0);
        grid->addWidget(m_timeFrom[size_t(i)], row, 1);
        grid->addWidget(m_timeTo[size_t(i)], row, 2);
        grid->addWidget(m_clearTimes[size_t(i)], row, 3);
        ++row;
    }
    cbIzrFiltrs = new QCheckBox("Izrakstīšanas filtrs", this);
    cbIzrFiltrs->setObjectName("cbIzrFiltrs");
    cbPasFiltrs = new QCheckBox("Pasutījuma filtrs", this);
    cbPasFiltrs->setObjectName("cbPasFiltrs");
    grid->addWidget(cbIzrFiltrs, row, 0, 1, 2);
    grid->addWidget(cbPasFiltrs, row, 2, 1, 2);
    ++row;
    edPasutNr = new QLineEdit(this);
    edPasutNr->setObjectName("edPasutNr");
    grid->addWidget(new QLabel("Pasut. nr.:", this), row, 0);
    grid->addWidget(edPasutNr, row, 1, 1, 2);
    ++row;

    auto* checkGroup = new QGroupBox(" Pārbaudes atlase ", this);
    checkGroup->setObjectName("rgParbaudesAtlase");
    auto* checkButtons = new QButtonGroup(checkGroup);
    auto* checkLayout = new QVBoxLayout(checkGroup);
    const char* const checkCaptions[3] = {"Visi", "Nav pārbaudītie", "Ir pārbaudītie"};
    for (int i = 0; i < 3; ++i) {
        m_checkState[size_t(i)] = new QRadioButton(checkCaptions[i], checkGroup);
        m_checkState[size_t(i)]->setObjectName(QString("rbParbaude%1").arg(i));
        // The group id equals the array index, the same number checkedIndex returns.
        checkButtons->addButton(m_checkState[size_t(i)], i);
        checkLayout->addWidget(m_checkState[size_t(i)]);
    }
    auto* periodGroup = new QGroupBox(" Pārbaudes periods ", this);
    deParbNo = dateEdit(periodGroup, "deParbNo");
    deParbLidz = dateEdit(periodGroup, "deParbLidz");
    cbIzmantotParbAtlasi = new QCheckBox("Izmantot šo atlasi", periodGroup);
    cbIzmantotParbAtlasi->setObjectName("cbIzmantotParbAtlasi");
    auto* periodLayout = new QVBoxLayout(periodGroup);
    periodLayout->addWidget(deParbNo);
    periodLayout->addWidget(deParbLidz);
    periodLayout->addWidget(cbIzmantotParbAtlasi);
    auto* marksGroup = new QGroupBox("Laika ieraksti", this);
    marksGroup->setObjectName("rgLaikaIeraksti");
    auto* marksButtons = new QButtonGroup(marksGroup);
    auto* marksLayout = new QVBoxLayout(marksGroup);
    const char* const marksCaptions[2] = {"Rādīt", "Nerādīt"};
    for (int i = 0; i < 2; ++i) {
        m_dayMarks[size_t(i)] = new QRadioButton(marksCaptions[i], marksGroup);
        m_dayMarks[size_t(i)]->setObjectName(QString("rbLaikaIeraksti%1").arg(i));
        marksButtons->addButton(m_dayMarks[size_t(i)], i);
        marksLayout->addWidget(m_dayMarks[size_t(i)]);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(checkGroup);
    groups->addWidget(periodGroup);
    groups->addWidget(marksGroup);

    bbAtlasit = new QPushButton("Atlasīt", this);
    bbAtlasit->setObjectName("bbAtlasit");
    // Enter applies the filter; eventFilter turns this off while a lookup list is open.
    bbAtlasit->setDefault(true);
    bbAtlikt = new QPushButton("Atlikt", this);
    bbAtlikt->setObjectName("bbAtlikt");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbAtlasit);
    buttons->addWidget(bbAtlikt);

    // Defaults shown only until Load replaces every choice through ShowChoices.
    checkOnly(m_checkState, CheckAll);
    checkOnly(m_dayMarks, DayMarksHide);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(groups);
    layout->addLayout(buttons);
}

// Only Build sets m_applied, so Atlikt or closing the window returns false.
bool TServisaIzpFiltrs::Execute() {
    m_applied = false;
    widgets::Dialogs::exec(*this);
    return m_applied;
}

void TServisaIzpFiltrs::Build() {
    m_applied = true;
    m_where = BuildSheetFilter(Choices());
}

void TServisaIzpFiltrs::Store() { StoreSheetFilter(Choices()); }

// Starts from the widgets' current choices and lets LoadSheetFilter overwrite them, with today for
// date defaults.
void TServisaIzpFiltrs::Load() {
    SheetFilter filter = Choices();
    LoadSheetFilter(filter, util::Clock::today());
    try {
        // Uses the agent list's database; a failure shows the error but the loaded choices are
        // still shown, uncleared.
        ClearMissingChoices(filter, m_data.N_AGENTS.database());
    } catch (const db::DbError& e) {
        widgets::Dialogs::systemError(this, e.message());
    }
    ShowChoices(filter);
}

// Builds the WHERE text without Store, so the preset never replaces the saved filter.
void TServisaIzpFiltrs::Preset(int client, int agent, int kind, const QDate& from,
                               const QDate& to) {
    ShowChoices(PresetSheetFilter(Choices(), client, agent, kind, from, to));
    Build();
}

SheetFilter TServisaIzpFiltrs::Choices() const {
    SheetFilter f;
    f.dateFrom = deDatumsNo->date();
    f.dateTo = deDatumsLidz->date();
    // Any negative key becomes -1, the same value the clear buttons set.
    auto key = [](const widgets::DbLookupBox* box) {
        const int k = box->keyValue().toInt();
        return k >= 0 ? k : -1;
    };
    f.kind = key(dblcbLapasVeids);
    f.agent = key(dblcbDarbinieks);
    f.client = key(dblcbKlients);
    for (size_t i = 0; i < 4; ++i)
        f.times[i] = {timeText(m_timeFrom[i]), timeText(m_timeTo[i])};
    f.writeOutsOnly = cbIzrFiltrs->isChecked();
    f.ordersOnly = cbPasFiltrs->isChecked();
    f.orderNumber = edPasutNr->text();
    // -1 when no check-state button is checked.
    f.checkState = checkedIndex(m_checkState);
    f.useCheckPeriod = cbIzmantotParbAtlasi->isChecked();
    f.checkFrom = deParbNo->date();
    f.checkTo = deParbLidz->date();
    f.dayMarks = checkedIndex(m_dayMarks);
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
    checkOnly(m_checkState, f.checkState);
    cbIzmantotParbAtlasi->setChecked(f.useCheckPeriod);
    deParbNo->setDate(f.checkFrom);
    deParbLidz->setDate(f.checkTo);
    checkOnly(m_dayMarks, f.dayMarks);
}

void TServisaIzpFiltrs::bbAtlasitClick() {
    // Build comes first so m_applied is true before accept ends Execute.
    Build();
    Store();
    accept();
}

void TServisaIzpFiltrs::bbAtliktClick() { reject(); }

void TServisaIzpFiltrs::sbNodzestVeiduClick() { dblcbLapasVeids->setKeyValue(-1); }

void TServisaIzpFiltrs::sbNodzestDarbiniekuClick() { dblcbDarbinieks->setKeyValue(-1); }

void TServisaIzpFiltrs::sbNodzestKlientuClick() { dblcbKlients->setKeyValue(-1); }

void TServisaIzpFiltrs::sbNodzestLaikuClick() {
    // Every index is compared, so only the pressed button's pair is cleared.
    for (size_t i = 0; i < 4; ++i)
        if (sender() == m_clearTimes[i]) {
            m_timeFrom[i]->clear();
            m_timeTo[i]->clear();
        }
}

// Watches the popup windows of the three lookups: while one is shown Enter picks from it rather
// than pressing Atlasīt. The event is always passed on.
bool TServisaIzpFiltrs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) bbAtlasit->setDefault(false);
    if (event->type() == QEvent::Hide) bbAtlasit->setDefault(true);
    return QDialog::eventFilter(watched, event);
}

}  // namespace dx::service
