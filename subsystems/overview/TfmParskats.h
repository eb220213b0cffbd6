#pragma once

#include <QFutureWatcher>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/Session.h"
#include "overview/logic/Overview.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace dx::core {
class TData;
}
namespace dx::db {
class Database;
}
namespace dx::kit {
struct Navigation;
}
namespace dx::widgets {
class ChartView;
}

namespace dx::overview {

/// Whether the user opens "Pārskats" at login (settings "Parskats", per
/// program user).
bool OpensAtLogin(const QString& user);
void SetOpensAtLogin(const QString& user, bool open);

/// "Pārskats": the service and sales at a glance. Its figures are read on a
/// worker thread over an attachment of its own, at the showing, every minute
/// while it is shown and at once by "Atjaunot", so the window never waits for
/// them. A click on a bar or figure opens the list it counts through the
/// navigation calls; "Drukāt" previews the overview on one A4 landscape page.
class TfmParskats : public QWidget {
    Q_OBJECT
public:
    TfmParskats(core::TData& app, const kit::Navigation& navigation, QWidget* parent = nullptr);
    ~TfmParskats() override;

    /// Reads the figures again (nothing when a reading is under way).
    void Refresh();
    /// The figures last shown; nothing before the first reading.
    const std::optional<Overview>& Figures() const { return m_overview; }
    /// Waits for a reading under way (tests).
    void WaitForReading();

    /// What a click on a tile's bar opens.
    void AgesClicked(int series, int category);
    void SalesClicked(int category);
    void OverdueClicked();

signals:
    /// A reading ended (shown, or its error shown).
    void Read();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* Tile(const QString& name, QWidget* chart, QWidget* figure);
    void Show(const Overview& overview);
    void ReadingDone();
    void Print();

    core::TData& m_app;
    const kit::Navigation& m_navigation;
    core::Session m_session;
    std::unique_ptr<db::Database> m_db;  // the worker's attachment
    QFutureWatcher<Overview> m_reading;
    QString m_error;
    std::optional<Overview> m_overview;

    QTimer* m_timer = nullptr;
    QLabel* m_state = nullptr;
    QPushButton* m_print = nullptr;
    widgets::ChartView* m_ages = nullptr;
    widgets::ChartView* m_hours = nullptr;
    widgets::ChartView* m_sales = nullptr;
    QPushButton* m_overdue = nullptr;
    QLabel* m_offers = nullptr;
    QLabel* m_endings = nullptr;
    QWidget* m_tiles[4] = {};
};

}  // namespace dx::overview
