#include "app/Program.h"

#include <QApplication>
#include <memory>

#include "app/Windows.h"
#include "core/TData.h"
#include "shell/EndOnSignals.h"
#include "shell/ProgramEnd.h"
#include "shell/TfmMain.h"

namespace dx::app {

int RunProgram(core::TData& data, const std::function<bool(core::TData&)>& logIn) {
    std::unique_ptr<shell::TfmMain> mainWindow;
    shell::EndOnSignals endOnSignals(
        [&](int) { shell::EndWithoutAsking(mainWindow.get(), data); });
    // The login before the main window is built: a start shows it at once.
    if (!logIn(data) || shell::EndingWithoutAsking()) return 0;
    // The database client set its own handlers at the login's first call
    // (they end the attachments and leave the program running): ours again.
    endOnSignals.install();
    mainWindow = std::make_unique<shell::TfmMain>(data);
    RegisterWindows(data, *mainWindow);
    mainWindow->BeginSession();
    mainWindow->show();
    const int code = QApplication::exec();
    // The windows go before the connection they use.
    mainWindow.reset();
    return code;
}

}  // namespace dx::app
