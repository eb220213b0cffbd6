#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "clients/logic/ConsultationKinds.h"
#include "kit/RegisterWindow.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dx::core {
class TData;
}
namespace dx::data {
class Dataset;
}
namespace dx::db {
class Database;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::clients {

/// Adding or editing one consultation type: its name (at most the column's
/// 30 characters) and its four notice flags. A store checks the name first
/// (ConsultationKinds) and commits. After an addition the dialog offers to
/// go on with the next type, keeping the ticks.
class TKonsVeidiAddEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TKonsVeidiAddEditForm(db::Database& db, QWidget* parent = nullptr);

    /// Adds types; returns the key of the last one added (0: none).
    int Add();
    /// Edits `kind`; true when it was stored.
    bool Edit(const Kind& kind);

private slots:
    void bbAddEditClick();

private:
    Kind Shown() const;
    void Show(const Kind& kind);

    db::Database& m_db;
    int m_isn = 0;
    int m_lastAdded = 0;
    bool m_stored = false;

    QLineEdit* eNosaukums;
    QCheckBox* cbNeedMailKlientam;
    QCheckBox* cbNeedMailIzpilditajam;
    QCheckBox* cbNeedMailPieteicejam;
    QCheckBox* cbNeedMailAgentiem;
    QPushButton* bbAddEdit;
    QPushButton* bbAtcelt;
};

/// "Konsultācijas veidi": the consultation types (the reserved day-mark
/// kinds are never listed) with add, edit and delete by the session's
/// rights. `changed` (may be empty) tells the other windows that list the
/// types to read them again.
class TfmVeidi : public kit::RegisterWindow {
    Q_OBJECT
public:
    TfmVeidi(core::TData& app, std::function<void()> changed, QWidget* parent = nullptr);
    ~TfmVeidi() override;

    data::Dataset& Kinds() { return *N_VEIDI; }
    TKonsVeidiAddEditForm& Form() { return *m_form; }

    void AddKind();
    void EditKind();
    void DeleteKind();

protected:
    void FormShow() override;

private:
    class Page;
    void Reopen(int isn);

    core::TData& m_app;
    std::function<void()> m_changed;
    data::Dataset* N_VEIDI;
    std::unique_ptr<Page> m_page;
    widgets::DbGrid* dbgVeidi;
    TKonsVeidiAddEditForm* m_form;
    QAction* tbClose;
};

}  // namespace dx::clients
