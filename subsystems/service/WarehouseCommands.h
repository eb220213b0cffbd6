#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace dx::core {
class TData;
}

namespace dx::goods {
class TIzvelePrecePavadzimeiForm;
}

namespace dx::service {

class TServisaPietDati;
class TServisaPzUnPreceForm;

/// The service window's bulk commands, each one commit of its own (all of
/// it written or nothing):
/// - on the request grid's menu "Kopēt šo pieteikumu uz visu līguma
///   periodu" (copies of the request at its device contract's interval, to
///   the contract's end, each with the request's devices) and "Izveidot
///   pasūtijumu";
/// - on the sheet grid's menu "Veidot pasūtījumu no Lapām" (a warehouse
///   order of the chosen parts) and "Veidot izrakstīšanu no Lapām" (an
///   outgoing invoice of the chosen parts, with the stock changes).
class WarehouseCommands : public QObject {
    Q_OBJECT
public:
    /// Adds the request commands to the request grid's `requestMenu` and
    /// the sheet commands to the sheet grid's `sheetMenu`.
    WarehouseCommands(TServisaPietDati& data, core::TData& app, QMenu* requestMenu,
                      QMenu* sheetMenu, QWidget* window);

    /// The commands work only while the lists are browsed, not edited.
    void UpdateCommands(bool editing);

    void CopyOverContract();
    void MakeRequestOrder();
    void MakeOrder();
    void MakeWriteOut();

private:
    bool SheetChosen();

    TServisaPietDati& m_data;
    core::TData& m_app;
    QWidget* m_window;
    goods::TIzvelePrecePavadzimeiForm* m_partsForm = nullptr;
    TServisaPzUnPreceForm* m_writeOutForm = nullptr;

    QAction* miKopetLigumaPeriodam;
    QAction* miIzveidotPasutijumu;
    QAction* miVeidotPasutijumu;
    QAction* miVeidotIzrakstisanu;
};

}  // namespace dx::service
