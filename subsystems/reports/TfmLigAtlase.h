#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::reports {

struct ContractChoices;

/// "Atlase": the contracts report's period, client, goods, goods group and
/// order, remembered in the settings store; "Atskaite" stores them and shows
/// the contracts whose term ends in the period.
class TfmLigAtlase : public QDialog {
    Q_OBJECT
public:
    /// "Iekārta" picks the goods in the catalogue browser of `navigation`;
    /// without one the button is disabled.
    TfmLigAtlase(core::TData& app, const kit::Navigation& navigation, QWidget* parent = nullptr);

    ContractChoices Choices() const;
    bool AtskaiteClick();
    /// Reads the three lists again, keeping the chosen keys.
    void ReloadLists();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PickGoods();

    const kit::Navigation& m_navigation;
    core::TData& m_app;
    QDateEdit* m_from;
    QDateEdit* m_to;
    widgets::DbLookupBox* m_client;
    widgets::DbLookupBox* m_goods;
    widgets::DbLookupBox* m_group;
    QButtonGroup* m_sort;
};

}  // namespace dx::reports
