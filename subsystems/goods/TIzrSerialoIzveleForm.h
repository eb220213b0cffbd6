#pragma once

#include <QDialog>
#include <functional>

#include "kit/Navigation.h"

class QLineEdit;
class QPushButton;

namespace dx::db {
class Database;
}

namespace dx::goods {

/// "Serialo izvele": a serial number typed, or picked from the catalogue
/// ("No saraksta"), and looked up in the serial register.
class TIzrSerialoIzveleForm : public QDialog {
    Q_OBJECT
public:
    /// `catalogue` opens the catalogue browser in serial mode (every
    /// department); without it "No saraksta" is disabled.
    TIzrSerialoIzveleForm(db::Database& db, std::function<kit::GoodsChoice()> catalogue,
                          QWidget* parent = nullptr);

    /// Runs modally; true when one serial item was found.
    bool Execute();
    const QString& Serial() const { return m_serial; }
    int SerialItem() const { return m_serialItem; }

private slots:
    void btnNoSarakstaClick();
    void btnIzveletiesClick();

private:
    db::Database& m_db;
    std::function<kit::GoodsChoice()> m_catalogue;
    QString m_serial;
    int m_serialItem = 0;
    QLineEdit* edSN;
    QPushButton* btnNoSaraksta;
    QPushButton* btnIzveleties;
    QPushButton* btnAtcelt;
};

}  // namespace dx::goods
