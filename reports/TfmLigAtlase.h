#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;

namespace dx::core {
class TData;
}

namespace dx::reports {

struct ContractChoices;

/// "Atlase": the contracts report's period, client, goods, goods group and
/// order, remembered in the settings store; "Atskaite" stores them and shows
/// the contracts whose term ends in the period.
class TfmLigAtlase : public QDialog {
    Q_OBJECT
public:
    explicit TfmLigAtlase(core::TData& app, QWidget* parent = nullptr);

    ContractChoices Choices() const;
    bool AtskaiteClick();
    /// Reads the three lists again, keeping the chosen keys.
    void ReloadLists();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& m_app;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_client;
    QComboBox* m_goods;
    QComboBox* m_group;
    QButtonGroup* m_sort;
};

}  // namespace dx::reports
