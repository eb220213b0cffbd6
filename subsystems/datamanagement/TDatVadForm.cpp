/*
 * Builds and drives the data management window: filter boxes above, the list of records in a grid,
 * and a tree of the current row's children beside it. Choices() reads the boxes into a DataFilter
 * and ShowChoices writes one back. BitBtn1Click turns the filter and the sort into a statement
 * through DataListSql and reopens the list. Each change of the current row rebuilds the tree and
 * the button states, except while the list is being reread. The window opens either from the menu
 * (LoadManual: stored choices, no focus record) or through ShowDocument (a focus record that
 * Pielikt attaches rows under).
 */
#include "datamanagement/TDatVadForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/DatasetModel.h"
#include "data/ListQuery.h"
#include "datamanagement/TDatVadData.h"
#include "kit/Navigation.h"
#include "kit/RegisterPage.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "util/Optional.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/WindowSettings.h"

namespace dx::datamanagement {
namespace {

const QString kSection = QStringLiteral("DatuVadiba");

// The colour for a kind flag, shared by the list rows, the tree nodes and the legend; the invalid
// QColor for RI means the default colour stays, and any flag outside the six gives yellow.
QColor KindColour(const QString& flag) {
    if (flag == "DR") return Qt::red;
    if (flag == "SP") return Qt::gray;
    if (flag == "SI") return Qt::blue;
    if (flag == "RP") return Qt::darkGreen;
    if (flag == "RI") return QColor();  // the window's text colour
    if (flag == "PR") return QColor(128, 0, 128);
    return Qt::yellow;
}

// The caption of the kind, or an empty text for a flag KindOf does not know.
const char* KindText(const QString& flag) {
    if (const RecordKind* kind = KindOf(flag)) return kind->caption;
    return "";
}

}  // namespace

TDatVadForm::TDatVadForm(TDatVadData& data, const kit::Navigation& navigation,
                         const core::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_data(data), m_navigation(navigation), m_session(session) {
    setObjectName("TDatVadForm");
    setWindowTitle("Datu vadība");
    const kit::FormBuilder make(this);

    cbPeriods = make.Check("cbPeriods", "Periods:");
    dePeriodsNo = make.Date("dePeriodsNo");
    dePeriodsLidz = make.Date("dePeriodsLidz");
    cbIzpTermins = make.Check("cbIzpTermins", "Izpildes termiņš:");
    deIzpTerminsNo = make.Date("deIzpTerminsNo");
    deIzpTerminsLidz = make.Date("deIzpTerminsLidz");

    auto* gbVeidi = make.Group("gbDokVeidi", "Dokumentu veidi");
    const kit::FormBuilder inKinds = make.In(gbVeidi);
    cbDokumenti = inKinds.Check("cbDokumenti", "Dokumenti");
    cbServisaPiet = inKinds.Check("cbServisaPiet", "Servisa pieteikumi");
    cbServisaIzpLapas = inKinds.Check("cbServisaIzpLapas", "Servisa izpildes lapas");
    cbRealizPiet = inKinds.Check("cbRealizPiet", "Realizācijas pieteikumi");
    cbRealizIzpLapas = inKinds.Check("cbRealizIzpLapas", "Realizācijas izpildes lapas");
    cbProjekti = inKinds.Check("cbProjekti", "Projekti");
    {
        auto* g = new QGridLayout(gbVeidi);
        g->addWidget(cbDokumenti, 0, 0);
        g->addWidget(cbServisaPiet, 1, 0);
        g->addWidget(cbServisaIzpLapas, 2, 0);
        g->addWidget(cbRealizPiet, 0, 1);
        g->addWidget(cbRealizIzpLapas, 1, 1);
        g->addWidget(cbProjekti, 2, 1);
    }
    rgStavoklis = make.Radios("rgStavoklis", "Stāvoklis", {"Visi", "Izpildītie", "Neizpildītie"});

    cbKlienti = make.Check("cbKlienti", "Klienti:");
    dblcbKlienti = make.Choice("dblcbKlienti", m_data.ibqKlienti);
    cbIzpilditaji = make.Check("cbIzpilditaji", "Izpildītāji:");
    // The executor box here and the requester box below both choose from the same agents dataset.
    dblcbIzpilditaji = make.Choice("dblcbIzpilditaji", m_data.ibqAgenti);
    cbPieteiceji = make.Check("cbPieteiceji", "Pieteicēji:");
    dblcbPieteiceji = make.Choice("dblcbPieteiceji", m_data.ibqAgenti);

    BitBtn1 = make.Button("BitBtn1", "Atlasīt");
    BitBtn2 = make.Button("BitBtn2", "Pielikt");
    BitBtn3 = make.Button("BitBtn3", "Nonemt");
    btnAtvert = make.Button("btnAtvert", "Atvērt");
    BitBtn2->setToolTip("Pielikt izvēlēto ierakstu pie dokumenta, kuram logs atvērts");
    BitBtn3->setToolTip("Noņemt koka izvēlēto ierakstu no tā vecāka");
    lbFokuss = make.Make<QLabel>("lbFokuss");

    auto* gbLegend = make.Group("gbApzimejumi", "Apzīmējumi");
    {
        auto* l = new QVBoxLayout(gbLegend);
        // One legend line per record kind, coloured as that kind's rows are in the grid and the
        // tree.
        for (const RecordKind& kind : RecordKinds()) {
            auto* label = new QLabel(kind.legend, gbLegend);
            const QColor colour = KindColour(kind.flag);
            if (colour.isValid())
                label->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
            l->addWidget(label);
        }
    }

    dbgDokumenti = make.Make<widgets::DbGrid>("dbgDokumenti");
    dbgDokumenti->setTitledColumns({{"NUMURS", "Numurs"},
                                    {"DATUMS", "Datums"},
                                    {"LAIKS", "Laiks/laika ilgums"},
                                    {"KLIENTS", "Klients"},
                                    {"DOK_NOS", "Dokumeta tips/Piezimes/Komentars"},
                                    {"TERMINS", "Termins"},
                                    {"FLAG", "Tips"},
                                    {"PIETEICEJS", "Pieteicējs"},
                                    {"IZPILDITAJS", "Izpildītajs"}});
    dbgDokumenti->setDataset(&m_data.ibqDatVad);
    // Colours each grid row by its FLAG; an invalid colour leaves the foreground as it is.
    dbgDokumenti->setRowStyler([this](int row, data::RowStyle& style) {
        const QColor colour = KindColour(m_data.ibqDatVad.value(row, "FLAG").toString().trimmed());
        if (colour.isValid()) style.foreground = colour;
    });

    tvDokumenti = make.Make<QTreeWidget>("tvDokumenti");
    tvDokumenti->setHeaderHidden(true);

    // Layout: the filters above, the list with the tree beside it below.
    auto* filters = new QGridLayout;
    filters->addWidget(cbPeriods, 0, 0);
    filters->addWidget(dePeriodsNo, 0, 1);
    filters->addWidget(dePeriodsLidz, 0, 2);
    filters->addWidget(cbIzpTermins, 1, 0);
    filters->addWidget(deIzpTerminsNo, 1, 1);
    filters->addWidget(deIzpTerminsLidz, 1, 2);
    filters->addWidget(cbKlienti, 2, 0);
    filters->addWidget(dblcbKlienti, 2, 1, 1, 2);
    filters->addWidget(cbIzpilditaji, 3, 0);
    filters->addWidget(dblcbIzpilditaji, 3, 1, 1, 2);
    filters->addWidget(cbPieteiceji, 4, 0);
    filters->addWidget(dblcbPieteiceji, 4, 1, 1, 2);
    for (auto* box : {dblcbKlienti, dblcbIzpilditaji, dblcbPieteiceji}) box->setMinimumWidth(240);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, btnAtvert}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(filters);
    top->addWidget(gbVeidi);
    top->addWidget(rgStavoklis.box);
    top->addWidget(gbLegend);
    top->addLayout(buttons);
    top->addStretch(1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(dbgDokumenti);
    split->addWidget(tvDokumenti);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lbFokuss);
    layout->addWidget(split, 1);
    resize(1200, 700);

    // Ticking or clearing a filter box enables or disables the editors beside it.
    for (QCheckBox* c : {cbPeriods, cbIzpTermins, cbKlienti, cbIzpilditaji, cbPieteiceji})
        connect(c, &QCheckBox::toggled, this, &TDatVadForm::EnableChoices);
    connect(BitBtn1, &QPushButton::clicked, this, &TDatVadForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TDatVadForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TDatVadForm::BitBtn3Click);
    // Atvērt acts as a double click on the current row.
    connect(btnAtvert, &QPushButton::clicked, this, &TDatVadForm::dbgDokumentiDblClick);
    connect(dbgDokumenti, &widgets::DbGrid::titleClicked, this,
            [this](const QString& field) { dbgDokumentiTitleClick(field); });
    connect(dbgDokumenti, &QAbstractItemView::doubleClicked, this,
            &TDatVadForm::dbgDokumentiDblClick);
    // The tree of the current row's children, read again when the row
    // changes; while the list is read anew, once at its end.
    const auto rowShown = [this] {
        // BitBtn1Click sets m_readingList around opening and locating and then builds the tree
        // itself, so a fresh list does not read children for every row it passes through.
        if (m_readingList) return;
        BuildTree();
        UpdateButtons();
    };
    connect(&m_data.ibqDatVad, &data::Dataset::currentRowChanged, this, rowShown);
    connect(&m_data.ibqDatVad, &data::Dataset::resetDone, this, rowShown);

    widgets::RestoreWindowPlacement(*this, true);
    widgets::RestoreGridLayout(*dbgDokumenti);
    // The boxes start on the current month's dates until LoadManual or ShowDocument fills them;
    // the list is not read here.
    ShowChoices(DefaultDataFilter(util::Clock::today()));
    UpdateButtons();
}

// Rereads the client and agent lists, so the choice boxes offer the names as they are now.
void TDatVadForm::ReopenLookups() {
    widgets::TryDataAction(this, [&] {
        for (data::Dataset* list : {&m_data.ibqKlienti, &m_data.ibqAgenti}) list->reopen();
    });
}

void TDatVadForm::ShowManual() {
    // show() on a window that is already visible sends no show event, so showEvent would not
    // reload; the choices are loaded here instead.
    if (isVisible()) LoadManual();
    show();
    raise();
    activateWindow();
}

void TDatVadForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window,
    // and keep the list as it is; during ShowDocument the flag keeps the stored choices from
    // replacing the document's filter.
    if (!m_showingDocument && !event->spontaneous()) LoadManual();
}

void TDatVadForm::LoadManual() {
    // No focus record: Pielikt then only tells the user there is nothing to attach to, and closing
    // stores the choices.
    m_focus = {};
    ReopenLookups();
    DataFilter filter = DefaultDataFilter(util::Clock::today());
    // The stored choices are laid over the month defaults.
    DataFilterChoices().Restore(filter);
    ShowChoices(filter);
    // An unreadable stored order gives the empty sort, which makes the list unsorted and
    // unbounded.
    m_sort = RestoreSort(settings::ReadSettingString("sql_order", kSection));
    dbgDokumenti->datasetModel()->setBoldTitle(m_sort.BoldField());
    BitBtn1Click();
}

void TDatVadForm::ShowDocument(const RecordKey& record, const QDate& from, const QDate& to) {
    m_focus = record;
    ReopenLookups();
    // Starts from the default filter, turns on the period with the given dates and ticks the
    // record's kind; the current sort is kept.
    DataFilter filter = DefaultDataFilter(util::Clock::today());
    filter.periodCheck = true;
    filter.periodFrom = from;
    filter.periodTo = to;
    filter.Tick(record.flag, true);
    ShowChoices(filter);
    BitBtn1Click();
    // Made current after the read, so the tree shows the focus record's children when it is
    // listed.
    LocateRow(record);
    // Guards showEvent, which would otherwise reload the stored choices over this filter.
    m_showingDocument = true;
    show();
    m_showingDocument = false;
    raise();
    activateWindow();
}

DataFilter TDatVadForm::Choices() const {
    DataFilter f;
    f.periodCheck = cbPeriods->isChecked();
    f.periodFrom = dePeriodsNo->date();
    f.periodTo = dePeriodsLidz->date();
    f.dueCheck = cbIzpTermins->isChecked();
    f.dueFrom = deIzpTerminsNo->date();
    f.dueTo = deIzpTerminsLidz->date();
    f.documents = cbDokumenti->isChecked();
    f.serviceRequests = cbServisaPiet->isChecked();
    f.serviceSheets = cbServisaIzpLapas->isChecked();
    f.salesRequests = cbRealizPiet->isChecked();
    f.salesSheets = cbRealizIzpLapas->isChecked();
    f.projects = cbProjekti->isChecked();
    // A negative Checked() result, meaning no button is chosen, counts as 0, all states.
    f.state = std::max(rgStavoklis.Checked(), 0);
    f.clientCheck = cbKlienti->isChecked();
    // An empty choice box gives -1, which DataListSql ignores, as it filters only on keys above 0.
    f.client = util::OptionalKey(dblcbKlienti->keyValue()).value_or(-1);
    f.executorCheck = cbIzpilditaji->isChecked();
    f.executor = util::OptionalKey(dblcbIzpilditaji->keyValue()).value_or(-1);
    f.requesterCheck = cbPieteiceji->isChecked();
    f.requester = util::OptionalKey(dblcbPieteiceji->keyValue()).value_or(-1);
    return f;
}

void TDatVadForm::ShowChoices(const DataFilter& f) {
    cbPeriods->setChecked(f.periodCheck);
    dePeriodsNo->setDate(f.periodFrom);
    dePeriodsLidz->setDate(f.periodTo);
    cbIzpTermins->setChecked(f.dueCheck);
    deIzpTerminsNo->setDate(f.dueFrom);
    deIzpTerminsLidz->setDate(f.dueTo);
    cbDokumenti->setChecked(f.documents);
    cbServisaPiet->setChecked(f.serviceRequests);
    cbServisaIzpLapas->setChecked(f.serviceSheets);
    cbRealizPiet->setChecked(f.salesRequests);
    cbRealizIzpLapas->setChecked(f.salesSheets);
    cbProjekti->setChecked(f.projects);
    rgStavoklis.Check(f.state);
    cbKlienti->setChecked(f.clientCheck);
    cbIzpilditaji->setChecked(f.executorCheck);
    cbPieteiceji->setChecked(f.requesterCheck);
    dblcbKlienti->setKeyValue(f.client);
    dblcbIzpilditaji->setKeyValue(f.executor);
    dblcbPieteiceji->setKeyValue(f.requester);
    // setChecked emits toggled only on a change, so the editors' enabled state is set here in
    // every case.
    EnableChoices();
}

void TDatVadForm::EnableChoices() {
    dePeriodsNo->setEnabled(cbPeriods->isChecked());
    dePeriodsLidz->setEnabled(cbPeriods->isChecked());
    deIzpTerminsNo->setEnabled(cbIzpTermins->isChecked());
    deIzpTerminsLidz->setEnabled(cbIzpTermins->isChecked());
    dblcbKlienti->setEnabled(cbKlienti->isChecked());
    dblcbIzpilditaji->setEnabled(cbIzpilditaji->isChecked());
    dblcbPieteiceji->setEnabled(cbPieteiceji->isChecked());
}

void TDatVadForm::BitBtn1Click() {
    // Gaps in the keys of the names table, needed only when the sort is on a name; a failed read
    // leaves the list untouched.
    KeyRanges missingNames;
    if (!widgets::TryDataAction(
            this, [&] { missingNames = MissingNameKeys(m_data.database(), m_sort.text); }))
        return;
    const data::SqlFragment statement = DataListSql(Choices(), m_sort.text, missingNames);
    // Empty when no kind is ticked: the list keeps its rows.
    if (statement.text.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Taken before reopening, while the old list is still open.
    const RecordKey current = CurrentRow();
    m_readingList = true;
    widgets::TryDataAction(this, [&] {
        m_data.SetListStatement(statement);
        m_data.ibqDatVad.open();
    });
    // Back on the row the user was on, when it is still listed near the top
    // (in a new order it may stand anywhere, and finding it reads every row
    // before it); otherwise on the first row. The grid follows the dataset's
    // current row.
    if (current.isn != -1)
        widgets::TryDataAction(this, [&] {
            m_data.ibqDatVad.locateKey({current.isn, current.flag}, data::kNearRows);
        });
    m_readingList = false;
    QApplication::restoreOverrideCursor();
    // The one tree build for the reread list, on whichever row ended up current.
    BuildTree();
    UpdateButtons();
}

RecordKey TDatVadForm::CurrentRow() const {
    data::Dataset& d = m_data.ibqDatVad;
    if (!d.isOpen() || d.currentRow() < 0) return {};
    // FLAG is trimmed so keys compare equal to the plain two-letter flags.
    return {d.value("ISN").toInt(), d.value("FLAG").toString().trimmed()};
}

bool TDatVadForm::LocateRow(const RecordKey& key) {
    data::Dataset& d = m_data.ibqDatVad;
    if (!d.isOpen()) return false;
    bool found = false;
    // False also when the search fails inside TryDataAction.
    widgets::TryDataAction(this, [&] { found = d.locateKey({key.isn, key.flag}); });
    return found;
}

void TDatVadForm::dbgDokumentiTitleClick(const QString& field) {
    // No sort for a column that cannot be sorted (ISN, LAIKS, DOK_NOS); a click on such a title
    // changes nothing.
    const std::optional<DataSort> sort = ClickedSort(m_sort, field);
    if (!sort) return;
    m_sort = *sort;
    // Stored at once, so the order survives even when a window with a focus record is closed and
    // SaveChoices does not run.
    settings::WriteSettingString(m_sort.text, "sql_order", kSection);
    settings::WriteSettingString(m_sort.field, "sql_order_field", kSection);
    dbgDokumenti->datasetModel()->setBoldTitle(m_sort.BoldField());
    BitBtn1Click();
}

void TDatVadForm::BitBtn2Click() {
    const RecordKey row = CurrentRow();
    // The focus check comes before the row check, so without a focus record the user is told even
    // when the list is empty.
    if (m_focus.isn == -1) {
        widgets::Dialogs::information(this, kNoFocus);
        return;
    }
    if (row.isn == -1) return;
    // The right is checked for the kind of the row being attached.
    if (!kit::RequireRight(MayChangeLinks(m_session, row.flag), this)) return;
    QString refusal;
    // An empty refusal from Attach is taken as success.
    if (!widgets::TryDataAction(this, [&] { refusal = Attach(m_data.database(), row, m_focus); }))
        return;
    if (!refusal.isEmpty()) {
        widgets::Dialogs::information(this, refusal);
        return;
    }
    // Back on the record the window was opened on, whose tree now shows the
    // new child (when it is listed).
    if (!LocateRow(m_focus)) BuildTree();
}

void TDatVadForm::BitBtn3Click() {
    QTreeWidgetItem* item = tvDokumenti->currentItem();
    if (!item) {
        widgets::Dialogs::information(this, kNothingChosen);
        return;
    }
    // AddNodes stores each node's isn under UserRole and its flag under UserRole + 1.
    const RecordKey child{item->data(0, Qt::UserRole).toInt(),
                          item->data(0, Qt::UserRole + 1).toString()};
    if (!kit::RequireRight(MayChangeLinks(m_session, child.flag), this)) return;
    // A top-level node hangs under the current list row; a deeper node under its parent item.
    RecordKey parent = CurrentRow();
    if (QTreeWidgetItem* up = item->parent())
        parent = {up->data(0, Qt::UserRole).toInt(), up->data(0, Qt::UserRole + 1).toString()};
    widgets::TryDataAction(this, [&] { Detach(m_data.database(), child, parent); });
    // Rebuilt even when Detach fails, so the tree matches the database as read now.
    BuildTree();
}

bool TDatVadForm::CanOpen(const QString& flag) const {
    const kit::Navigation& n = m_navigation;
    // A kind can be opened only when its navigation callback is set; an unknown flag never can.
    if (flag == "DR") return bool(n.registeredDocument);
    if (flag == "SP") return bool(n.serviceRequest);
    if (flag == "SI") return bool(n.serviceSheet);
    if (flag == "RP") return bool(n.salesRequest);
    if (flag == "RI") return bool(n.salesSheet);
    if (flag == "PR") return bool(n.project);
    return false;
}

void TDatVadForm::dbgDokumentiDblClick() {
    const RecordKey row = CurrentRow();
    // CanOpen is checked first, so no empty navigation callback is called.
    if (row.isn == -1 || !CanOpen(row.flag)) return;
    const kit::Navigation& n = m_navigation;
    if (row.flag == "DR") n.registeredDocument(row.isn);
    if (row.flag == "SP") n.serviceRequest(row.isn);
    if (row.flag == "SI") n.serviceSheet(row.isn);
    if (row.flag == "RP") n.salesRequest(row.isn);
    if (row.flag == "RI") n.salesSheet(row.isn);
    if (row.flag == "PR") n.project(row.isn);
}

void TDatVadForm::BuildTree() {
    // Cleared first, so no current row or a failed read leaves an empty tree.
    tvDokumenti->clear();
    const RecordKey row = CurrentRow();
    if (row.isn == -1) return;
    std::vector<ChildNode> nodes;
    // ReadChildren returns the children of row as nested nodes, which AddNodes turns into items
    // level by level.
    if (!widgets::TryDataAction(this, [&] { nodes = ReadChildren(m_data.database(), row); }))
        return;
    AddNodes(nullptr, nodes);
    tvDokumenti->expandAll();
}

void TDatVadForm::AddNodes(QTreeWidgetItem* parent, const std::vector<ChildNode>& nodes) {
    for (const ChildNode& node : nodes) {
        // A null parent puts the item at the top of the tree.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvDokumenti);
        item->setText(0, node.text);
        item->setData(0, Qt::UserRole, node.key.isn);
        item->setData(0, Qt::UserRole + 1, node.key.flag);
        const QColor colour = KindColour(node.key.flag);
        if (colour.isValid()) item->setForeground(0, colour);
        // The recursion is as deep as the nesting ReadChildren returned.
        AddNodes(item, node.children);
    }
}

void TDatVadForm::UpdateButtons() {
    const RecordKey row = CurrentRow();
    // Pielikt stays enabled without a focus record, so its click can explain why nothing is
    // attached.
    BitBtn2->setEnabled(row.isn != -1 && MayChangeLinks(m_session, row.flag));
    btnAtvert->setEnabled(row.isn != -1 && CanOpen(row.flag));
    if (m_focus.isn == -1)
        lbFokuss->setText("Logs atvērts bez dokumenta: pielikt nav kam.");
    else
        lbFokuss->setText(QStringLiteral("Pielikt pie: %1, ISN %2")
                              .arg(QString::fromUtf8(KindText(m_focus.flag)))
                              .arg(m_focus.isn));
}

void TDatVadForm::SaveChoices() {
    // The filter goes under the settings names DataFilterChoices lists, the order beside it in
    // kSection.
    DataFilterChoices().Store(Choices());
    settings::WriteSettingString(m_sort.text, "sql_order", kSection);
    settings::WriteSettingString(m_sort.field, "sql_order_field", kSection);
}

void TDatVadForm::closeEvent(QCloseEvent* event) {
    // Only a window opened from the menu stores its choices, so a ShowDocument filter does not
    // replace the stored ones; placement and column layout are stored every time.
    if (m_focus.isn == -1) SaveChoices();
    widgets::SaveWindowPlacement(*this, true);
    widgets::SaveGridLayout(*dbgDokumenti);
    QWidget::closeEvent(event);
}

}  // namespace dx::datamanagement
