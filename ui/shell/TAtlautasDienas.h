#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace dx::db {
class Database;
}

namespace dx::shell {

/// "Atļautās/Neatļautās dienas": locks and opens days and months by hand,
/// and sets how many recent days stay open at start-up.
class TAtlautasDienas : public QDialog {
    Q_OBJECT
public:
    /// `mayChange`: the user may lock and open days (the administrator's
    /// right); otherwise the window only shows them.
    TAtlautasDienas(db::Database& db, bool mayChange, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private slots:
    void GadiClick();
    void MenesiClick();
    void MenesiClickCheck(QListWidgetItem* item);
    void DienasClickCheck(QListWidgetItem* item);

private:
    void FormCreate();
    void ShowMonthDays();
    void ShowYearMonths();
    void StoreOpenDays();
    int SelectedYear() const;
    int SelectedMonth() const;

    /// Whether the user may change what is locked; says so when not.
    bool mayChange();

    db::Database& m_db;
    const bool m_mayChange;
    QListWidget* Gadi;
    QListWidget* Menesi;
    QListWidget* Dienas;
    QLineEdit* shDienas;
    bool m_filling = false;
    bool m_stored = false;
};

}  // namespace dx::shell
