#pragma once

#include <memory>

#include "kit/RegisterWindow.h"

class QAction;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::serials {

class SerialList;
class SerialPage;
class TIzrakstisana;
class TSanForm;
class TSerialNrData;

/// "Seriālo Nr uzskaite": the serial-numbered items, a list with the editing
/// panel above it. Created once and kept; the first showing opens the list
/// of every item, "Atlasīt" narrows it through "Preču atlase".
class TSerialNr : public kit::RegisterWindow {
    Q_OBJECT
public:
    /// `navigation` (may be null) reaches the client register.
    TSerialNr(TSerialNrData& data, core::TData& app, const kit::Navigation* navigation,
              QWidget* parent = nullptr);
    ~TSerialNr() override;

    SerialList& Commands() const { return *m_list; }
    SerialPage& Page() const { return *m_page; }
    /// Lets "No saraksta" be used while editing (the main window's command).
    void SwitchOnGoodsPicker();
    /// "uzst. klienta lig.": the item's contract number to its supplier.
    void btnKlientaLigClick();
    /// "Saņemts": the receive window, created on first use and kept.
    TSanForm& ReceiveWindow();
    /// "Izrakstīšana": the write-out window, created on first use and kept.
    TIzrakstisana& WriteOutWindow();
    /// "Apkope": the maintenance plans of the current item, modal.
    void tbApkopeClick();

protected:
    void UpdateOwnCommands() override;
    void FormShow() override;

private:
    void btnKlientiClick();

    TSerialNrData& m_data;
    core::TData& m_app;
    const kit::Navigation* m_navigation;
    SerialPage* m_page;
    std::unique_ptr<SerialList> m_list;
    TSanForm* m_receive = nullptr;
    TIzrakstisana* m_writeOut = nullptr;
    QAction* tbSanemts;
    QAction* tbIzrakstisana;
    QAction* tbKlienti;
    QAction* tbApkope;
    QAction* tbClose;
};

}  // namespace dx::serials
