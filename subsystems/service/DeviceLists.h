#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>

class QTabWidget;
class QToolButton;
class QWidget;

namespace dx::core {
class TData;
}
namespace dx::data {
class Dataset;
}
namespace dx::kit {
struct Navigation;
class RegisterWindow;
}  // namespace dx::kit
namespace dx::widgets {
class DbGrid;
}

namespace dx::service {

class RequestPage;
class SheetPage;
class TServisaPietDati;

/// The goods lists of service records, each with its add ("Jauns") and
/// remove ("Dzēst no saraksta") buttons: the devices of a request (beside
/// the request page's device grid), and on the sheet page the tabs
/// "Izmantotās detaļas" (parts with price and quantity, chosen in the line
/// dialog) and "Remontējamās iekārtas" (devices repaired, chosen in the
/// catalogue browser in serial mode). Adding and removing write and commit
/// at once, apart from the record's own save; a record not saved yet
/// takes none.
class DeviceLists : public QObject {
    Q_OBJECT
public:
    /// Builds the buttons and the sheet page's tabs into the pages. After
    /// each change of a list the window's commands and contract panels
    /// follow its current line.
    /// `navigation` (may be null) gives the catalogue browser and the line
    /// dialog; without them the add buttons stay disabled.
    DeviceLists(TServisaPietDati& data, core::TData& app, const kit::Navigation* navigation,
                RequestPage& requests, SheetPage& sheets, kit::RegisterWindow* window);

    /// The buttons work only while the current list is browsed, not edited.
    void UpdateButtons(bool editing);

    void AddDevice();
    void RemoveDevice();
    void AddPart();
    void RemovePart();
    void AddRepaired();
    void RemoveRepaired();

private:
    bool HeaderSaved(data::Dataset& record);
    bool CanEdit();
    void Reopen(data::Dataset& list, int locate = 0);
    /// Before a part of the current sheet is added or removed: the question
    /// for a signed sheet; `clear` tells whether its signature goes with the
    /// change.
    bool ConfirmPartChange(bool& clear);
    void Insert(const QString& sql,
                const std::initializer_list<std::pair<QString, QVariant>>& values,
                data::Dataset& list, const std::function<void()>& also = {});
    void Remove(data::Dataset& list, const std::function<void()>& also = {});

    TServisaPietDati& m_data;
    core::TData& m_app;
    const kit::Navigation* m_navigation;
    kit::RegisterWindow* m_window;

    QToolButton* sbIekartaJauna;
    QToolButton* sbIekartaDzest;
    QTabWidget* pcDetalas;
    widgets::DbGrid* dbgIzpDetalas;
    widgets::DbGrid* dbgRemIekartas;
    QToolButton* sbDetalaJauna;
    QToolButton* sbDetalaDzest;
    QToolButton* sbRemJauna;
    QToolButton* sbRemDzest;
};

}  // namespace dx::service
