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
    /// `mayChange`: the user may rename a type in every document (the
    /// administrator's right); otherwise "Mainīt" is disabled.
    TDokumentuTipuMainaForm(db::Database& db, bool mayChange, QWidget* parent = nullptr);

    /// "Mainīt": false without the right, when a check refused or the
    /// database failed.
    bool bbMainitClick();
    /// Reads the types into both lists (keeping the texts typed).
    void FillLists();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Database& m_db;
    const bool m_mayChange;
    QComboBox* cbMainitTipuNo;
    QComboBox* cbMainitTipuUz;
};

}  // namespace dx::documents
