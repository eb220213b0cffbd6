#pragma once

#include <functional>
#include <vector>

#include "sales/logic/GoodsLines.h"

class QWidget;

namespace dx::data {
class Dataset;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::sales {

struct GoodsControls;

/// The goods-line commands of one page: add and edit through the line
/// dialog (Navigation::goodsLine), delete after asking, and (on the sheet
/// page) move up and down. Each change commits its own work; a deleted line
/// is remembered until the next save of the page's record, so that
/// "&Atcelt" puts it back in its place.
class GoodsLineCommands {
public:
    /// `record` is the request or sheet list, `lines` its goods lines.
    /// Changing lines is changing the record: only with `mayEdit` (the
    /// "Labot" right), checked by each command.
    GoodsLineCommands(LineOwner owner, data::Dataset& record, data::Dataset& lines,
                      GoodsControls& controls, const kit::Navigation* navigation, bool mayEdit,
                      QWidget* window);

    /// "Jauns": lines from the dialog until it is left without saving.
    void Add();
    /// The edit button on the selected line.
    void Edit();
    /// "Dzēst no saraksta" after asking.
    void Delete();
    /// The arrows (sheet page): the selected line exchanges its place with
    /// its neighbour's.
    void Move(bool up);

    /// Puts the lines deleted since the last save back (for "&Atcelt").
    void RestoreDeleted();
    /// The deletions stay: the record was saved.
    void ForgetDeleted() { m_deleted.clear(); }
    bool HasDeleted() const { return !m_deleted.empty(); }

    /// Enables the buttons: line commands only while `browsing`; add and
    /// edit only with the line dialog.
    void UpdateButtons(bool browsing);

    /// The lines read again.
    void Reopen();

private:
    int ownerIsn();
    bool allowed();
    bool dialogExists() const;

    LineOwner m_owner;
    data::Dataset& m_record;
    data::Dataset& m_lines;
    GoodsControls& m_controls;
    const kit::Navigation* m_navigation;
    bool m_mayEdit;
    QWidget* m_window;
    std::vector<StoredGoodsLine> m_deleted;
};

}  // namespace dx::sales
