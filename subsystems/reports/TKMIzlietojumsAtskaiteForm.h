#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;

namespace dx::core {
class TData;
}

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::reports {

/// The kilometre report's dialog "Atskaite": the period and, optionally, one
/// client; "Atskaite" shows kilometres per client and month. Kept by the
/// main window, so its choices last while the program runs.
class TKMIzlietojumsAtskaiteForm : public QDialog {
    Q_OBJECT
public:
    explicit TKMIzlietojumsAtskaiteForm(core::TData& app, QWidget* parent = nullptr);

    /// Reads the clients again (those added meanwhile appear).
    void ReloadClients();
    /// "Atskaite": false when the report did not show.
    bool AtskaiteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& m_app;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    widgets::DbLookupBox* m_client = nullptr;
    QLabel* m_periodNote = nullptr;
};

}  // namespace dx::reports
