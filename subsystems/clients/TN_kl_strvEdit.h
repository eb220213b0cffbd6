#pragma once

#include <QDialog>

namespace dx::data {
class Dataset;
}
namespace dx::db {
class Database;
}
namespace dx::widgets {
class DbTextCombo;
}

namespace dx::clients {

/// "Dati par struktūrvienību": the five responsible persons of one
/// structural unit. Each opening reads the unit afresh and starts editing it
/// at once; "&Saglabāt" writes and commits the persons and closes;
/// "Ai&zvērt" closes, asking first whether to save what was changed.
/// Editing the persons needs no right beyond the client register's.
class TN_kl_strvEdit : public QDialog {
    Q_OBJECT
public:
    explicit TN_kl_strvEdit(db::Database& db, QWidget* parent = nullptr);
    ~TN_kl_strvEdit() override;

    /// The unit to edit at the next opening.
    void SetUnit(int isn) { m_unit = isn; }
    /// Reads the unit and the hobby lists, and runs the editor modally.
    /// False when the unit could not be read.
    bool Execute();

    data::Dataset& Unit() { return *m_record; }

public slots:
    void reject() override;

private slots:
    void BtSaveClick();
    /// Writes the record being edited; true when nothing is left unsaved.
    bool Save();

private:
    bool OpenUnit();
    void FillHobbies();

    data::Dataset* m_record;
    int m_unit = 0;
    QList<widgets::DbTextCombo*> m_hobbies;
};

}  // namespace dx::clients
