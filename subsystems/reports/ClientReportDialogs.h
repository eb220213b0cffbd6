#pragma once

// The dialogs of the client reports. Each is kept by the main window once
// made, so its choices last while the program runs; none is modal.
#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace dx::core {
class TData;
}

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::reports {

class TAtlaseAtsk;

/// "Klientu personu atskaite": the clients' contact persons whose birthday
/// falls in a day-and-month window.
class TKl_IntAtlAtsk : public QDialog {
    Q_OBJECT
public:
    explicit TKl_IntAtlAtsk(core::TData& app, QWidget* parent = nullptr);
    /// Reads the clients and the hobbies again.
    void Reload();
    /// "Veidot": false when the report did not show.
    bool VeidotClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& m_app;
    QDateEdit* m_from;
    QDateEdit* m_to;
    widgets::DbLookupBox* m_client;
    widgets::DbLookupBox* m_hobby;
    QButtonGroup* m_sort;
};

/// "Atskaite par pasīviem klientiem": clients without a sales entry in the
/// last days.
class TPasKlAtlaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TPasKlAtlaseForm(core::TData& app, QWidget* parent = nullptr);
    bool AtskaiteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& m_app;
    QDateEdit* m_to;
    QLineEdit* m_days;
    widgets::DbLookupBox* m_agent;
};

/// "Atskaite par klientu": the service and sales activities with one client.
class TAtskKlients : public QDialog {
    Q_OBJECT
public:
    explicit TAtskKlients(core::TData& app, QWidget* parent = nullptr);
    void Reload();
    bool AtskaiteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& m_app;
    widgets::DbLookupBox* m_client;
    widgets::DbLookupBox* m_agent;
    QDateEdit* m_from;
    QDateEdit* m_to;
};

/// "Klienti ar aģentiem": the clients of the builder's selection with their
/// primary and secondary agents.
class TfmKlAgenti : public QDialog {
    Q_OBJECT
public:
    TfmKlAgenti(core::TData& app, std::function<TAtlaseAtsk&()> builder, QWidget* parent = nullptr);
    void AtlaseClick();
    bool AtskaiteClick();

private:
    core::TData& m_app;
    std::function<TAtlaseAtsk&()> m_builder;
};

}  // namespace dx::reports
