#pragma once

#include <QMainWindow>

namespace dx::core {

/// The main window. Creating it sets the process's text conventions and
/// places it; StartSession runs the login.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kVersion = "2.58.10.07";

    explicit TfmMain(QWidget* parent = nullptr);

    /// Shows the login modally and acts on its result: -1 shows "Nevaru
    /// atvert datu bāzi." and returns false; 0 returns false without a
    /// message; 1 applies the user's rights and returns true. False means the
    /// program ends.
    bool StartSession();

protected:
    /// Called once after a successful login; later stages gate the commands
    /// by the user's rights here.
    virtual void AfterLogin() {}
};

}  // namespace dx::core
