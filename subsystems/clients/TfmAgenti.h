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
namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbGrid;
class DbLineEdit;
}  // namespace dx::widgets

namespace dx::clients {

class TApkAgentuMaina;

/// "Aģenti": the agent table. New, edit and delete follow the agent rights;
/// a save writes and commits the agent; "Aģentu maiņa" opens the change of
/// the clients' primary agent. Created once and kept.
class TfmAgenti : public kit::RegisterWindow {
    Q_OBJECT
public:
    /// `navigation` gives "Sūtīt grafiku" (disabled without it).
    TfmAgenti(core::TData& app, const kit::Navigation* navigation = nullptr,
              QWidget* parent = nullptr);
    ~TfmAgenti() override;

    data::Dataset& Agents() { return *N_AGENTI; }

    bool NewAgent();
    bool EditAgent();
    bool SaveAgent();
    void CancelAgent();
    bool DeleteAgent();
    /// The primary agent change window, made on first use.
    TApkAgentuMaina& AgentChange();

protected:
    void FormShow() override;
    void UpdateOwnCommands() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Page;
    bool LeaveEditedAgent();

    core::TData& m_app;
    data::Dataset* N_AGENTI;
    data::Dataset* N_NODALAS;
    std::unique_ptr<Page> m_page;
    widgets::DbGrid* dbgAgenti;
    widgets::DbLineEdit* dbeGnos;
    QAction* tbAgentuMaina;
    QAction* tbSutitGrafiku;
    const kit::Navigation* m_navigation;
    QAction* tbClose;
    TApkAgentuMaina* m_change = nullptr;
};

}  // namespace dx::clients
