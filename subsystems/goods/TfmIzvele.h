#pragma once

#include <QDialog>
#include <vector>

#include "data/Dataset.h"
#include "goods/logic/GroupTree.h"
#include "kit/Navigation.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dx::db {
class Database;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::goods {

class TNumuruIzvele;

/// "Preču izvēle": the goods catalogue browser. The goods groups as a
/// tree; the goods of the chosen group with their stock, serial numbers and
/// base price (read in the list's own statement); a search by article
/// number, a department filter, and a serial number search that opens the
/// group of the item found. In serial mode choosing goods that have serial
/// numbers asks which one ("Seriāla numura izvele").
///
/// Created on first use and kept; Execute() runs it modally and returns the
/// choice. Shown without Execute (the main window's goods list) it only
/// browses, "&Izvēlēties" closing it.
class TfmIzvele : public QDialog {
    Q_OBJECT
public:
    explicit TfmIzvele(db::Database& db, QWidget* parent = nullptr);
    ~TfmIzvele() override;

    /// Runs the dialog modally on `department` (0: every department).
    kit::GoodsChoice Execute(bool serialMode, int department);
    const kit::GoodsChoice& Choice() const { return m_choice; }
    data::Dataset& Goods() { return m_goods; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void tvGrupasChange(QTreeWidgetItem* item);
    void ShowGroupInCaption(const QTreeWidgetItem* item);
    void edArtikulsChange(const QString& text);
    void edSerialaisReturn();
    void cbNodalaChange(int index);
    void btnDzestNodaluClick();
    void btnIzveletiesClick();
    void btnAizvertClick();

private:
    void Prepare();
    void LoadDepartments();
    void SetDepartment(int department);
    void OpenGoods();
    int Group() const;

    db::Database& m_db;
    data::Dataset m_goods;
    std::vector<GroupRow> m_groups;
    kit::GoodsChoice m_choice;
    bool m_serialMode = false;
    bool m_running = false;
    int m_department = 0;
    TNumuruIzvele* m_numbers = nullptr;

    QTreeWidget* tvGrupas;
    widgets::DbGrid* dbgPreces;
    QLineEdit* edArtikuls;
    QComboBox* cbNodala;
    QToolButton* btnDzestNodalu;
    QLineEdit* edSerialais;
    QPushButton* btnIzveleties;
    QPushButton* btnAizvert;
};

}  // namespace dx::goods
