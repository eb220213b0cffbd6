/*
 * Browses the goods catalogue through a group tree, a department combo and a goods grid. The
 * grid's dataset is reopened with the current group and department whenever either changes.
 * Execute sets the mode and department, prepares the lists and runs modally, returning m_choice;
 * when the dialog is shown any other way, showEvent prepares it instead, and m_running tells the
 * two cases apart. The article field moves the grid to the first matching row, and the serial
 * field jumps to the group and row of a serial number found. In serial mode, choosing goods that
 * have serial numbers first runs the serial item dialog.
 */
#include "goods/TfmIzvele.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "goods/GroupTreeView.h"
#include "goods/TNumuruIzvele.h"
#include "goods/logic/Catalogue.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::goods {

TfmIzvele::TfmIzvele(db::Database& db, QWidget* parent)
    : QDialog(parent), m_db(db), m_goods(db, "N_KLPREC") {
    setObjectName("TfmIzvele");
    setWindowTitle("Preču izvēle");
    m_goods.setSelectSql(GoodsListSql());
    m_goods.setKeyFields({"ISPRECE"});
    // Zero parameters before any open; OpenGoods sets the real values.
    m_goods.setParam("ISPRGRUPA", 0);
    m_goods.setParam("ISNODALA", 0);
    m_goods.setDisplayFormat("TEKATLIK", "#0");
    m_goods.setDisplayFormat("PARDCENA1", "#0.00");

    edArtikuls = new QLineEdit(this);
    edArtikuls->setObjectName("edArtikuls");
    cbNodala = new QComboBox(this);
    cbNodala->setObjectName("cbNodala");
    btnDzestNodalu = new QToolButton(this);
    btnDzestNodalu->setObjectName("btnDzestNodalu");
    btnDzestNodalu->setText("X");
    btnDzestNodalu->setToolTip("Dzēst nodaļas filtru");
    edSerialais = new QLineEdit(this);
    edSerialais->setObjectName("edSerialais");
    edSerialais->setToolTip("Enter lai meklētu");
    edSerialais->setMaxLength(30);  // the serial number's column

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Artikuls:", this));
    search->addWidget(edArtikuls);
    search->addWidget(new QLabel("Nodaļa:", this));
    search->addWidget(cbNodala, 1);
    search->addWidget(btnDzestNodalu);
    search->addWidget(new QLabel("Seriālais nr.:", this));
    search->addWidget(edSerialais);
    // The group tree, goods grid and the choose and close buttons come from BuildGroupBrowser,
    // which is given the search row.
    const GroupBrowser browser = BuildGroupBrowser(this, search);
    tvGrupas = browser.groups;
    dbgPreces = browser.goods;
    btnIzveleties = browser.choose;
    btnAizvert = browser.close;
    dbgPreces->setTitledColumns({{"ARTIKULS", "Artikuls"},
                                 {"GNOS", "Nosaukums"},
                                 {"TEKATLIK", "Atlikums"},
                                 {"SN", "Seriālie Nr."},
                                 {"PARDCENA1", "Cena"}});
    dbgPreces->setDataset(&m_goods);
    resize(900, 560);

    connect(tvGrupas, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { tvGrupasChange(item); });
    connect(edArtikuls, &QLineEdit::textChanged, this, &TfmIzvele::edArtikulsChange);
    connect(edSerialais, &QLineEdit::returnPressed, this, &TfmIzvele::edSerialaisReturn);
    connect(cbNodala, &QComboBox::activated, this, &TfmIzvele::cbNodalaChange);
    connect(btnDzestNodalu, &QToolButton::clicked, this, &TfmIzvele::btnDzestNodaluClick);
    connect(btnIzveleties, &QPushButton::clicked, this, &TfmIzvele::btnIzveletiesClick);
    connect(btnAizvert, &QPushButton::clicked, this, &TfmIzvele::btnAizvertClick);
}

TfmIzvele::~TfmIzvele() = default;

kit::GoodsChoice TfmIzvele::Execute(bool serialMode, int department) {
    // Cleared first, so closing without a choice returns an empty one.
    m_choice = {};
    m_serialMode = serialMode;
    m_department = department;
    Prepare();
    setResult(QDialog::Rejected);
    // Set around exec so showEvent does not prepare a second time after Prepare has already run.
    m_running = true;
    widgets::Dialogs::exec(*this);
    m_running = false;
    return m_choice;
}

void TfmIzvele::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown on its own (the main window's goods list) it prepares itself.
    if (!m_running) Prepare();
}

void TfmIzvele::Prepare() {
    // -1 marks no serial item chosen.
    m_choice.serialItem = -1;
    edArtikuls->clear();
    edSerialais->clear();
    widgets::TryDataAction(this, [&] {
        LoadDepartments();
        m_groups = ReadGroups(m_db);
        // Tree signals are blocked while refilling so the inserted items do not each reopen the
        // goods; OpenGoods then opens once.
        const QSignalBlocker quiet(tvGrupas);
        FillGroupTree(tvGrupas, m_groups);
        OpenGoods();
    });
}

void TfmIzvele::LoadDepartments() {
    const QSignalBlocker quiet(cbNodala);
    cbNodala->clear();
    // The blank entry with key 0 means every department.
    cbNodala->addItem(QString(), 0);
    db::Statement s(m_db, QStringLiteral("SELECT ISN, GNOS FROM N_DEPART ORDER BY ") +
                              db::LatvianOrder("GNOS"));
    s.execute();
    while (s.next()) cbNodala->addItem(s.value(1).toString(), s.value(0).toInt());
    // The current department is selected again after the refill; a key not in the list falls back
    // to the blank entry.
    cbNodala->setCurrentIndex(std::max(cbNodala->findData(m_department), 0));
}

int TfmIzvele::Group() const { return GroupOf(tvGrupas->currentItem()); }

// The dataset is closed before its parameters change, then reopened with the tree's current group
// and m_department.
void TfmIzvele::OpenGoods() {
    m_goods.close();
    m_goods.setParam("ISPRGRUPA", Group());
    m_goods.setParam("ISNODALA", m_department);
    m_goods.open();
}

void TfmIzvele::ShowGroupInCaption(const QTreeWidgetItem* item) {
    // The group by its name: its keys mean nothing to a user.
    setWindowTitle(QStringLiteral("Preču izvēle - %1").arg(item->text(0)));
}

void TfmIzvele::tvGrupasChange(QTreeWidgetItem* item) {
    // item can be null, and the caption then keeps its last group.
    if (item) ShowGroupInCaption(item);
    widgets::TryDataAction(this, [&] { OpenGoods(); });
}

void TfmIzvele::edArtikulsChange(const QString& text) {
    // fetchAll loads every row so that a match past the fetched rows is found; the first article
    // starting with the text, ignoring case, becomes current, and with no match the current row
    // stays.
    if (!m_goods.isOpen()) return;
    m_goods.fetchAll();
    for (int row = 0; row < m_goods.rowCount(); ++row)
        if (m_goods.value(row, "ARTIKULS").toString().startsWith(text, Qt::CaseInsensitive)) {
            m_goods.setCurrentRow(row);
            return;
        }
}

void TfmIzvele::SetDepartment(int department) {
    m_department = department;
    // Signals are blocked so setting the combo does not reopen the goods; callers call OpenGoods
    // themselves.
    const QSignalBlocker quiet(cbNodala);
    cbNodala->setCurrentIndex(std::max(cbNodala->findData(department), 0));
}

void TfmIzvele::edSerialaisReturn() {
    const QString typed = edSerialais->text();
    widgets::TryDataAction(this, [&] {
        const std::optional<SerialPlace> place = FindSerial(m_db, typed);
        // A serial number that is not found changes nothing.
        if (!place) return;
        SetDepartment(place->department);
        QTreeWidgetItem* item = GroupItem(tvGrupas, GroupPath(m_groups, place->group));
        if (item) {
            // The ancestors are expanded so that the found group is visible.
            for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
            // Blocked so the tree change does not open the goods; OpenGoods below opens them once
            // with the new group and department.
            const QSignalBlocker quiet(tvGrupas);
            tvGrupas->setCurrentItem(item);
            tvGrupas->scrollToItem(item);
            ShowGroupInCaption(item);
        }
        OpenGoods();
        const QString wanted = typed.trimmed();
        m_goods.fetchAll();
        // The first row whose SN text contains the typed number, ignoring case, becomes current.
        for (int row = 0; row < m_goods.rowCount(); ++row)
            if (m_goods.value(row, "SN").toString().contains(wanted, Qt::CaseInsensitive)) {
                m_goods.setCurrentRow(row);
                break;
            }
    });
}

void TfmIzvele::cbNodalaChange(int index) {
    // The item data is the department key, 0 for the blank entry.
    m_department = cbNodala->itemData(index).toInt();
    widgets::TryDataAction(this, [&] { OpenGoods(); });
}

void TfmIzvele::btnDzestNodaluClick() {
    SetDepartment(0);
    widgets::TryDataAction(this, [&] { OpenGoods(); });
}

void TfmIzvele::btnIzveletiesClick() {
    if (!m_goods.isOpen() || m_goods.currentRow() < 0) return;
    const int goods = m_goods.value("ISPRECE").toInt();
    // A serial item is asked for only in serial mode and only when the item has serial numbers;
    // cancelling the serial dialog keeps this dialog open.
    if (m_serialMode) {
        int serials = 0;
        // A failed count keeps the dialog open with nothing chosen.
        if (!widgets::TryDataAction(this, [&] { serials = CountSerials(m_db, goods); })) return;
        if (serials > 0) {
            if (!m_numbers) m_numbers = new TNumuruIzvele(m_db, this);
            if (!m_numbers->Execute(goods)) return;
            m_choice.serialItem = m_numbers->SerialItem();
            m_choice.buyer = m_numbers->Buyer();
        }
    }
    m_choice.goods = goods;
    accept();
}

void TfmIzvele::btnAizvertClick() {
    // Closing drops any choice, so Execute returns an empty one.
    m_choice = {};
    reject();
}

}  // namespace dx::goods
