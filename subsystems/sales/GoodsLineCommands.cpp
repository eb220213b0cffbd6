/*
 * Carries out a page's goods-line buttons against the database. Each command first checks that the
 * record is being browsed, that a line or owner is chosen, and that the user has the right. It
 * then writes through one WriteAndCommit, reads the lines again and puts the cursor on the
 * affected line. Deleted lines are copied into m_deleted before removal, so RestoreDeleted can
 * write them back and ForgetDeleted can drop them.
 */
#include "sales/GoodsLineCommands.h"

#include <QPushButton>
#include <QToolButton>

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "kit/Navigation.h"
#include "kit/RegisterPage.h"
#include "sales/SalesPages.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::sales {

using widgets::Dialogs;
using widgets::TryDataAction;

GoodsLineCommands::GoodsLineCommands(LineOwner owner, data::Dataset& record, data::Dataset& lines,
                                     GoodsControls& controls, const kit::Navigation* navigation,
                                     bool mayEdit, QWidget* window)
    : m_owner(owner),
      m_record(record),
      m_lines(lines),
      m_controls(controls),
      m_navigation(navigation),
      m_mayEdit(mayEdit),
      m_window(window) {
    // window is the connections' context, so they end when the window is destroyed; the lambdas
    // use this, which must live as long as they can fire.
    QObject::connect(controls.add, &QPushButton::clicked, window, [this] { Add(); });
    QObject::connect(controls.edit, &QPushButton::clicked, window, [this] { Edit(); });
    QObject::connect(controls.remove, &QPushButton::clicked, window, [this] { Delete(); });
    // Only some pages have the arrows; a null button is simply not connected.
    if (controls.up) QObject::connect(controls.up, &QToolButton::clicked, window, [this] { Move(true); });
    if (controls.down)
        QObject::connect(controls.down, &QToolButton::clicked, window, [this] { Move(false); });
}

bool GoodsLineCommands::dialogExists() const { return m_navigation && m_navigation->goodsLine; }

bool GoodsLineCommands::allowed() { return kit::RequireRight(m_mayEdit, m_window); }

// Gives 0 when the record list is closed or has no current row, and the callers treat 0 as no
// owner.
int GoodsLineCommands::ownerIsn() {
    if (!m_record.isOpen() || m_record.currentRow() < 0) return 0;
    return m_record.value("ISN").toInt();
}

void GoodsLineCommands::Reopen() {
    // The lines are attached to their master again before being read again.
    TryDataAction(m_window, [&] {
        m_lines.attachMaster();
        m_lines.reopen();
    });
}

void GoodsLineCommands::Add() {
    // The right check comes last, so it runs only when the dialog exists and the record is not
    // being edited.
    if (!dialogExists() || m_record.isEditing() || !allowed()) return;
    const int owner = ownerIsn();
    if (owner < 1) {
        Dialogs::information(m_window, m_owner == LineOwner::Request
                                           ? "Vajag izvēlēties kādu pieteikumu!!"
                                           : "Vajag izvēlēties kādu izpildes lapu!!!");
        return;
    }
    kit::GoodsLine asked;
    asked.mode = kit::GoodsLine::Mode::New;
    asked.department = m_record.value("ISNODALA").toInt();
    asked.client = m_record.value("ISKLIENT").toInt();
    // The dialog is asked again after each saved line, so several lines can be added in a row; it
    // returns nothing when it is left, and a failed write stops the loop.
    while (const std::optional<kit::GoodsLine> line = m_navigation->goodsLine(asked)) {
        const DialogLine added{line->goods, line->text, line->price, line->quantity, line->bold};
        std::optional<int> isn;
        // Each line commits on its own, so lines already added stay when a later one fails.
        if (!TryDataAction(m_window, [&] {
                data::WriteAndCommit(m_record.database(),
                                     [&] { isn = AddGoodsLine(m_record.database(), m_owner, owner, added); });
            }))
            break;
        Reopen();
        if (isn) m_lines.locate("ISN", *isn);
    }
}

void GoodsLineCommands::Edit() {
    if (!dialogExists() || m_record.isEditing() || !allowed()) return;
    if (!m_lines.isOpen() || m_lines.isEmpty() || m_lines.currentRow() < 0) {
        Dialogs::information(m_window, "Nav izvelēta prece!");
        return;
    }
    const int isn = m_lines.value("ISN").toInt();
    kit::GoodsLine asked;
    asked.department = m_record.value("ISNODALA").toInt();
    asked.client = m_record.value("ISKLIENT").toInt();
    asked.text = m_lines.value("TEXT").toString();
    asked.bold = m_lines.value("IZCELT").toString().trimmed() == QLatin1String("1");
    // A line without PRECE is free text and gets no goods, price or quantity; a null SKAITS gives
    // no quantity rather than 0.
    if (m_lines.value("PRECE").toString().isEmpty()) {
        asked.mode = kit::GoodsLine::Mode::FreeText;
    } else {
        asked.mode = kit::GoodsLine::Mode::Goods;
        asked.goods = m_lines.value("ISPRECE").toInt();
        asked.price = m_lines.value("CENA").toDouble();
        const QVariant quantity = m_lines.value("SKAITS");
        asked.quantity =
            quantity.isNull() ? std::nullopt : std::optional<double>(quantity.toDouble());
    }
    const std::optional<kit::GoodsLine> line = m_navigation->goodsLine(asked);
    if (!line) return;
    const DialogLine edited{line->goods, line->text, line->price, line->quantity, line->bold};
    if (!TryDataAction(m_window, [&] {
            data::WriteAndCommit(m_record.database(), [&] {
                UpdateGoodsLine(m_record.database(), m_owner, isn, edited);
            });
        }))
        return;
    Reopen();
    m_lines.locate("ISN", isn);
}

void GoodsLineCommands::Delete() {
    // Unlike Add and Edit, deleting does not need the line dialog.
    if (m_record.isEditing() || !m_lines.isOpen() || m_lines.currentRow() < 0 || !allowed())
        return;
    if (!Dialogs::askYesNo(m_window, "Vai Jūs patiešām vēlaties izdzēst preci?")) return;
    const int isn = m_lines.value("ISN").toInt();
    if (isn < 1) return;
    std::optional<StoredGoodsLine> kept;
    if (!TryDataAction(m_window, [&] {
            data::WriteAndCommit(m_record.database(), [&] {
                // The line is read in the same commit just before it is deleted, so the kept copy
                // is the row that was removed.
                kept = ReadGoodsLine(m_record.database(), isn);
                DeleteGoodsLine(m_record.database(), isn);
            });
        }))
        return;
    // Only a committed deletion is remembered for RestoreDeleted.
    if (kept) m_deleted.push_back(*kept);
    Reopen();
}

void GoodsLineCommands::Move(bool up) {
    if (m_record.isEditing() || !m_lines.isOpen() || m_lines.currentRow() < 0 || !allowed())
        return;
    const int isn = m_lines.value("ISN").toInt();
    const int owner = ownerIsn();
    std::optional<int> moved;
    if (!TryDataAction(m_window, [&] {
            db::Database& db = m_record.database();
            // Finding the neighbour only reads. At the first or last line there is no neighbour,
            // and nothing is written or read again.
            const std::optional<int> neighbour = GoodsLineNeighbour(db, m_owner, owner, isn, up);
            if (!neighbour) return;
            data::WriteAndCommit(db, [&] { moved = ExchangeGoodsLines(db, isn, *neighbour); });
        }))
        return;
    // ExchangeGoodsLines gives the key to select afterwards; without one, the list is left as it
    // is.
    if (!moved) return;
    Reopen();
    m_lines.locate("ISN", *moved);
}

void GoodsLineCommands::RestoreDeleted() {
    if (m_deleted.empty()) return;
    const bool ok = TryDataAction(m_window, [&] {
        data::WriteAndCommit(m_record.database(), [&] {
            for (const StoredGoodsLine& line : m_deleted) RestoreGoodsLine(m_record.database(), line);
        });
    });
    // The list is kept when the restore fails, so the restore can be tried again; the lines are
    // read again either way.
    if (ok) m_deleted.clear();
    Reopen();
}

void GoodsLineCommands::UpdateButtons(bool browsing) {
    // Delete and the arrows stay enabled without the line dialog; add and edit need it.
    const bool record = browsing && m_mayEdit && ownerIsn() > 0;
    m_controls.add->setEnabled(record && dialogExists());
    m_controls.edit->setEnabled(record && dialogExists());
    m_controls.remove->setEnabled(record);
    if (m_controls.up) m_controls.up->setEnabled(record);
    if (m_controls.down) m_controls.down->setEnabled(record);
}

}  // namespace dx::sales
