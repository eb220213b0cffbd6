#pragma once

#include "kit/FilterDialog.h"
#include "upcoming/logic/UpcomingList.h"

class QCheckBox;
class QSpinBox;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::upcoming {

class TGaidamieDati;

/// "Gaidāmo darbu atlase": the kinds (maintenance, contracts, warranties),
/// the next days, one client and one executor; the choices live in section
/// "GaidamieDarbi" and the list shows only the agents the user may see.
class TGaidamieFiltrs : public kit::FilterDialog {
    Q_OBJECT
public:
    TGaidamieFiltrs(TGaidamieDati& data, QString allowedAgents, QWidget* parent = nullptr);

    void Store() override;
    void Restore() override;
    void ShowDefaults() override;

    UpcomingFilter Choices() const;
    void ShowChoices(const UpcomingFilter& filter);

protected:
    data::SqlFragment BuildWhere() const override;
    void showEvent(QShowEvent* event) override;

private:
    TGaidamieDati& m_data;
    QString m_allowedAgents;
    QCheckBox* cbApkopes;
    QCheckBox* cbLigumi;
    QCheckBox* cbGarantijas;
    QSpinBox* seDienas;
    widgets::DbLookupBox* dblcbKlients;
    widgets::DbLookupBox* dblcbIzpilditajs;
};

}  // namespace dx::upcoming
