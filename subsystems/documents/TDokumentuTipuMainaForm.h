#pragma once

#include <QDialog>

class QComboBox;

namespace dx::db {
class Database;
}

namespace dx::documents {

/// "Dokumentu tipu maiņa": gives every document of one type another type
/// (renames a type, or merges two). Both lists offer the types in use and
/// take typed text.
class TDokumentuTipuMainaForm : public QDialog {
    Q_OBJECT
public:
    explicit TDokumentuTipuMainaForm(db::Database& db, QWidget* parent = nullptr);

    /// "Mainīt": false when a check refused or the database failed.
    bool bbMainitClick();
    /// Reads the types into both lists (keeping the texts typed).
    void FillLists();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Database& m_db;
    QComboBox* cbMainitTipuNo;
    QComboBox* cbMainitTipuUz;
};

}  // namespace dx::documents
