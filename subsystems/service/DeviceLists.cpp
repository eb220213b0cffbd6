/*
 * Builds and runs the add and remove buttons of three goods lists: a request's devices, a sheet's
 * used parts and a sheet's repaired devices. The constructor places the device buttons beside the
 * request page's grid and inserts a two-tab widget into the sheet page. Each click handler checks
 * that the parent record is saved and that the user has the edit right. It then writes one row
 * (AddRequestDevice, or Insert or Remove on table O_DETALAS) and reopens the list on the changed
 * row. A parts change on a signed sheet can also clear the sheet's signature inside the same
 * WriteAndCommit call.
 */
#include "service/DeviceLists.h"

#include <QBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "data/RecordWrite.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "kit/Navigation.h"
#include "kit/RegisterPage.h"
#include "kit/RegisterWindow.h"
#include "service/RequestPage.h"
#include "service/SheetPage.h"
#include "service/TKlientaParaksts.h"
#include "service/TServisaPietDati.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/Signature.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::service {
namespace {

// Shown by HeaderSaved when the request or sheet has not been written yet.
const QString kNoHeader = QStringLiteral("Sākumā jāizveido pieteikuma/izpildes lapas galva !!!");

// Each button gets a parent, so Qt deletes it with that parent. The caller places and connects it.
QToolButton* ListButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// A grid with its add and remove buttons beside it.
QWidget* WithButtons(QWidget* parent, QWidget* grid, QToolButton* add, QToolButton* remove) {
    // The grid and both buttons are reparented to the box, so whatever takes the box, here a tab,
    // owns them all.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    grid->setParent(box);
    row->addWidget(grid, 1);
    auto* column = new QVBoxLayout;
    add->setParent(box);
    remove->setParent(box);
    column->addWidget(add);
    column->addWidget(remove);
    column->addStretch();
    row->addLayout(column);
    return box;
}

// Each column pair is a field name and its title. The grid shows `list`, which must outlive it.
widgets::DbGrid* Grid(QWidget* parent, const QString& name,
                      const std::initializer_list<std::pair<QString, QString>>& columns,
                      data::Dataset& list) {
    auto* grid = new widgets::DbGrid(parent);
    grid->setObjectName(name);
    grid->setTitledColumns(columns);
    grid->setDataset(&list);
    return grid;
}

}  // namespace

DeviceLists::DeviceLists(TServisaPietDati& data, core::TData& app,
                         const kit::Navigation* navigation, RequestPage& requests,
                         SheetPage& sheets, kit::RegisterWindow* window)
    : QObject(window), m_data(data), m_app(app), m_navigation(navigation), m_window(window) {
    // The request's devices: the buttons go beside the page's device grid.
    widgets::DbGrid* devices = requests.dbgDetalas;
    // The request buttons belong to the widget that holds the page's device grid.
    QWidget* holder = devices->parentWidget();
    sbIekartaJauna = ListButton(holder, "sbIekartaJauna", "+", "Jauns");
    sbIekartaDzest = ListButton(holder, "sbIekartaDzest", "-", "Dzēst no saraksta");
    // The buttons are placed only when the holder has a box layout. They go in a column right
    // after the grid: a grid at index 0 puts the column at 1. With any other layout they exist but
    // are not laid out.
    if (auto* row = qobject_cast<QBoxLayout*>(holder->layout())) {
        auto* column = new QVBoxLayout;
        column->addWidget(sbIekartaJauna);
        column->addWidget(sbIekartaDzest);
        column->addStretch();
        row->insertLayout(row->indexOf(devices) + 1, column);
    }

    // The sheet's parts and repaired devices, on tabs above the sheet list.
    pcDetalas = new QTabWidget(&sheets);
    pcDetalas->setObjectName("pcDetalas");
    dbgIzpDetalas =
        Grid(pcDetalas, "dbgIzpDetalas",
             {{"PRECE", "Nosaukums"}, {"CENA", "Cena"}, {"SKAITS", "Skaits"}}, m_data.O_DET_IZP);
    sbDetalaJauna = ListButton(pcDetalas, "sbDetalaJauna", "+", "Jauns");
    sbDetalaDzest = ListButton(pcDetalas, "sbDetalaDzest", "-", "Dzēst no saraksta");
    dbgRemIekartas = Grid(pcDetalas, "dbgRemIekartas", {{"PRECE", "Nosaukums"}, {"IEN_SN", "S/N"}},
                          m_data.O_DET_REM_IZP);
    sbRemJauna = ListButton(pcDetalas, "sbRemJauna", "+", "Jauns");
    sbRemDzest = ListButton(pcDetalas, "sbRemDzest", "-", "Dzēst no saraksta");
    QWidget* parts = WithButtons(pcDetalas, dbgIzpDetalas, sbDetalaJauna, sbDetalaDzest);
    parts->setObjectName("tsIzmantotasDetalas");
    QWidget* repaired = WithButtons(pcDetalas, dbgRemIekartas, sbRemJauna, sbRemDzest);
    repaired->setObjectName("tsRemontejamasIekartas");
    pcDetalas->addTab(parts, "Izmantotās detaļas");
    pcDetalas->addTab(repaired, "Remontējamās iekārtas");
    pcDetalas->setCurrentIndex(0);
    // The height cap keeps the tabs from squeezing the sheet list below them.
    pcDetalas->setMaximumHeight(150);
    if (auto* column = qobject_cast<QBoxLayout*>(sheets.layout())) {
        const int grid = column->indexOf(sheets.Controls().dbgIzpLapas);
        // If the sheet list grid is not in the layout (indexOf gives -1), the tabs go at the end.
        // Otherwise they take the grid's index, so they sit just above it.
        column->insertWidget(grid < 0 ? column->count() : grid, pcDetalas);
    }

    connect(sbIekartaJauna, &QToolButton::clicked, this, &DeviceLists::AddDevice);
    connect(sbIekartaDzest, &QToolButton::clicked, this, &DeviceLists::RemoveDevice);
    connect(sbDetalaJauna, &QToolButton::clicked, this, &DeviceLists::AddPart);
    connect(sbDetalaDzest, &QToolButton::clicked, this, &DeviceLists::RemovePart);
    connect(sbRemJauna, &QToolButton::clicked, this, &DeviceLists::AddRepaired);
    connect(sbRemDzest, &QToolButton::clicked, this, &DeviceLists::RemoveRepaired);
}

// The device and repaired add buttons need the catalogue callback, and the parts add button needs
// the line dialog callback. The remove buttons need nothing but browsing.
void DeviceLists::UpdateButtons(bool editing) {
    const bool catalogue = m_navigation && bool(m_navigation->goodsCatalogue);
    const bool lineDialog = m_navigation && bool(m_navigation->goodsLine);
    sbIekartaJauna->setEnabled(!editing && catalogue);
    sbRemJauna->setEnabled(!editing && catalogue);
    sbDetalaJauna->setEnabled(!editing && lineDialog);
    for (QToolButton* remove : {sbIekartaDzest, sbDetalaDzest, sbRemDzest})
        remove->setEnabled(!editing);
}

// Saved means a current row, no edit in progress and a positive ISN. A record that was appended
// but not yet posted fails this check, and the error is shown here.
bool DeviceLists::HeaderSaved(data::Dataset& record) {
    const bool saved = record.isOpen() && record.currentRow() >= 0 && !record.isEditing() &&
                       record.value("ISN").toInt() > 0;
    if (!saved) widgets::Dialogs::error(m_window, kNoHeader);
    return saved;
}

bool DeviceLists::CanEdit() {
    return kit::RequireRight(m_app.session().RtServissLabot(), m_window);
}

// Insert passes the returned ISN so the list lands on the new row. Remove passes 0, so there is no
// locate after the reopen. The window's commands are updated even when the reopen failed.
void DeviceLists::Reopen(data::Dataset& list, int locate) {
    widgets::TryDataAction(m_window, [&] {
        list.reopen();
        if (locate > 0) list.locate("ISN", locate);
    });
    m_window->UpdateCommands();
}

bool DeviceLists::ConfirmPartChange(bool& clear) {
    // The question concerns the sheet that is current in O_SERVIS_IZP, identified by its ISN.
    return ConfirmSignedSheetChange(m_window, m_data.O_SERVIS_IZP.database(),
                                    m_data.O_SERVIS_IZP.value("ISN").toInt(), clear);
}

void DeviceLists::Insert(const QString& sql,
                         const std::initializer_list<std::pair<QString, QVariant>>& values,
                         data::Dataset& list, const std::function<void()>& also) {
    // added stays 0 when the insert returns no row, and Reopen then does not locate.
    int added = 0;
    const bool written = widgets::TryDataAction(m_window, [&] {
        data::WriteAndCommit(list.database(), [&] {
            // The key generator is moved past the existing O_DETALAS keys before the insert takes
            // a new ISN.
            db::MoveKeyGeneratorPastKeys(list.database(), QStringLiteral("O_DETALAS"));
            db::Statement insert(list.database(), sql + " RETURNING ISN");
            for (const auto& [name, value] : values) insert.set(name, value);
            insert.execute();
            if (insert.next()) added = insert.value(0).toInt();
            // `also` runs inside the same WriteAndCommit call as the insert, such as the signature
            // clear for parts.
            if (also) also();
        });
    });
    if (written) Reopen(list, added);
}

void DeviceLists::Remove(data::Dataset& list, const std::function<void()>& also) {
    // If there is no current row, or the row has no positive ISN (unsaved or missing), nothing is
    // deleted.
    if (!list.isOpen() || list.currentRow() < 0) return;
    const int key = list.value("ISN").toInt();
    if (key <= 0) return;
    const bool removed = widgets::TryDataAction(m_window, [&] {
        data::WriteAndCommit(list.database(), [&] {
            db::Statement remove(list.database(),
                                 QStringLiteral("DELETE FROM O_DETALAS WHERE ISN = :ISN"));
            remove.set("ISN", key);
            remove.execute();
            if (also) also();
        });
    });
    if (removed) Reopen(list);
}

// HeaderSaved comes before CanEdit, so an unsaved request gets the header message rather than a
// rights check.
void DeviceLists::AddDevice() {
    data::Dataset& request = m_data.O_SERVIS_PIET;
    if (!HeaderSaved(request) || !CanEdit()) return;
    if (!m_navigation || !m_navigation->goodsCatalogue) return;
    const int isn = request.value("ISN").toInt();
    const kit::GoodsChoice choice =
        m_navigation->goodsCatalogue(request.value("ISNODALA").toInt(), true);
    // A goods value of 0 or less means nothing was chosen. A serialItem of 0 or less passes no
    // serial item.
    if (choice.goods <= 0) return;
    int added = 0;
    const bool written = widgets::TryDataAction(m_window, [&] {
        added = AddRequestDevice(
            request.database(), isn, choice.goods,
            choice.serialItem > 0 ? std::optional<int>(choice.serialItem) : std::nullopt);
    });
    if (written) Reopen(m_data.O_DETALAS, added);
}

void DeviceLists::RemoveDevice() {
    data::Dataset& devices = m_data.O_DETALAS;
    if (!devices.isOpen() || devices.currentRow() < 0 || !CanEdit()) return;
    // Devices are confirmed here, parts in RemovePart, and repaired devices are removed without a
    // question.
    if (!widgets::Dialogs::askYesNo(m_window, "Vai Jūs patiešām vēlaties izdzēst preci?")) return;
    Remove(devices);
}

void DeviceLists::AddPart() {
    data::Dataset& sheet = m_data.O_SERVIS_IZP;
    if (!HeaderSaved(sheet) || !CanEdit()) return;
    if (!m_navigation || !m_navigation->goodsLine) return;
    const int isn = sheet.value("ISN").toInt();
    kit::GoodsLine line;
    line.department = sheet.value("ISNODALA").toInt();
    line.client = sheet.value("ISKLIENT").toInt();
    bool clear = false;
    // The signed-sheet question comes before the line dialog, so a refusal opens no dialog.
    if (!ConfirmPartChange(clear)) return;
    const std::optional<kit::GoodsLine> chosen = m_navigation->goodsLine(line);
    if (!chosen || chosen->goods <= 0) return;
    // A missing or zero quantity adds nothing and only reopens the list. A quantity of 3 inserts
    // one row with SKAITS 3.
    if (chosen->quantity && *chosen->quantity > 0) {
        Insert(QStringLiteral("INSERT INTO O_DETALAS (ISSIZP, ISPRECE, CENA, SKAITS) VALUES "
                              "(:ISSIZP, :ISPRECE, :CENA, :SKAITS)"),
               {{"ISSIZP", isn},
                {"ISPRECE", chosen->goods},
                {"CENA", chosen->price},
                {"SKAITS", *chosen->quantity}},
               m_data.O_DET_IZP, [&] {
                   // The signature is cleared in the same WriteAndCommit call as the new part.
                   if (clear) ClearSignature(m_data.O_SERVIS_IZP.database(), isn);
               });
    } else {
        Reopen(m_data.O_DET_IZP);
    }
}

void DeviceLists::RemovePart() {
    data::Dataset& parts = m_data.O_DET_IZP;
    if (!parts.isOpen() || parts.currentRow() < 0 || !CanEdit()) return;
    bool clear = false;
    if (!ConfirmPartChange(clear)) return;
    // When the signature is cleared, the signed-sheet question has already been answered, so no
    // second confirmation is asked.
    if (!clear && !widgets::Dialogs::askYesNo(m_window, "Vai Jūs patiešām vēlaties izdzēst preci?"))
        return;
    // The sheet ISN is read before Remove, whose callback runs later inside the commit.
    const int sheet = m_data.O_SERVIS_IZP.value("ISN").toInt();
    Remove(parts, [&] {
        if (clear) ClearSignature(parts.database(), sheet);
    });
}

void DeviceLists::AddRepaired() {
    data::Dataset& sheet = m_data.O_SERVIS_IZP;
    if (!HeaderSaved(sheet) || !CanEdit()) return;
    if (!m_navigation || !m_navigation->goodsCatalogue) return;
    const int isn = sheet.value("ISN").toInt();
    const kit::GoodsChoice choice =
        m_navigation->goodsCatalogue(sheet.value("ISNODALA").toInt(), true);
    if (choice.goods <= 0) return;
    // ISSN is written as null when the catalogue returned no serial item.
    Insert(QStringLiteral("INSERT INTO O_DETALAS (ISSIZP_REMONTS, ISPRECE, ISSN) VALUES "
                          "(:ISSIZP_REMONTS, :ISPRECE, :ISSN)"),
           {{"ISSIZP_REMONTS", isn},
            {"ISPRECE", choice.goods},
            {"ISSN", choice.serialItem > 0 ? QVariant(choice.serialItem) : QVariant()}},
           m_data.O_DET_REM_IZP);
}

void DeviceLists::RemoveRepaired() {
    data::Dataset& repaired = m_data.O_DET_REM_IZP;
    if (!repaired.isOpen() || repaired.currentRow() < 0 || !CanEdit()) return;
    Remove(repaired);
}

}  // namespace dx::service
