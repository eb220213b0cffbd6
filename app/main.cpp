#include "app/Program.h"
#include "core/TData.h"
#include "shell/Application.h"
#include "shell/TInitialForm.h"
#include "util/LocalTime.h"

int main(int argc, char** argv) {
    dx::util::settleLocalTimeZone();
    // Errors no window handler caught are shown, and the program goes on.
    dx::shell::Application app(argc, argv);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    dx::shell::InstallQtLatvian(app);
    dx::core::TData data;
    return dx::app::RunProgram(data, [](dx::core::TData& d) { return dx::shell::LogIn(d); });
}
