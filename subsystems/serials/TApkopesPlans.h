#pragma once

#include <QDialog>
#include <vector>

#include "kit/RegisterPage.h"
#include "upcoming/logic/MaintenancePlans.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace dx::db {
class Database;
}
namespace dx::widgets {
class DbLookupBox;
}

namespace dx::serials {

/// "Apkope": the maintenance plans of one serial item (its own, and those on
/// every item of its buyer), each edited below the list, with the item's
/// last visit and next due date of the chosen plan. New, save and delete
/// check the register's rights themselves; each writes in one commit.
class TApkopesPlans : public QDialog {
    Q_OBJECT
public:
    TApkopesPlans(db::Database& db, int item, int buyer, const kit::CommandRights& rights,
                  QWidget* parent = nullptr);

    void NewPlan();
    bool SavePlan();
    bool DeletePlan();
    /// The plans read again, `current` (a key) chosen when listed.
    void ReadPlans(int current = 0);

    QListWidget* lbPlani;
    QSpinBox* seMenesi;
    widgets::DbLookupBox* dblcbVeids;
    widgets::DbLookupBox* dblcbIzpilditajs;
    QDateEdit* deSakums;
    QLineEdit* edPiezimes;
    QCheckBox* cbVisasKlienta;
    QLabel* lbNakama;
    QPushButton* btnJauns;
    QPushButton* btnSaglabat;
    QPushButton* btnDzest;
    QPushButton* btnAizvert;

private:
    void showPlan(int index);
    void showDue();
    upcoming::MaintenancePlan planOfControls() const;

    db::Database& m_db;
    int m_item;
    int m_buyer;
    kit::CommandRights m_rights;
    std::vector<upcoming::MaintenancePlan> m_plans;
    std::vector<upcoming::ItemVisit> m_visits;
    int m_editing = 0;  // the key of the plan shown, 0 for a new one
};

}  // namespace dx::serials
