#pragma once

#include <QDialog>

class QDateEdit;
class QRadioButton;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::planning {

class TLaikaGrafiksPrew;

/// "Laika grafiks": the period, an optional client and executor and the kind
/// (planned or real time); "Atskaite" opens a new chart window each time.
/// Kept by the main window; the client and executor are remembered in the
/// settings section "GanttReport".
class TLaikaGrafiks : public QDialog {
    Q_OBJECT
public:
    TLaikaGrafiks(core::TData& app, const kit::Navigation& navigation, QWidget* parent = nullptr);

    /// "Atskaite": builds and shows a chart; nullptr when none was shown.
    TLaikaGrafiksPrew* GoCreate();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    core::TData& m_app;
    const kit::Navigation& m_navigation;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    widgets::DbLookupBox* m_client = nullptr;
    widgets::DbLookupBox* m_agent = nullptr;
    QRadioButton* m_planned = nullptr;
    QRadioButton* m_real = nullptr;
};

}  // namespace dx::planning
