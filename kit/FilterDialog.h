#pragma once

#include <QDialog>

#include "data/SqlFragment.h"

class QLayout;
class QPushButton;

namespace dx::kit {

/// The shared part of the filter dialogs: the "Atlasīt"/"Atlikt" button row,
/// the applied mark and the WHERE fragment. "Atlasīt" builds the fragment
/// from the controls, stores every choice and closes; "Atlikt" closes and
/// leaves the list as it is. A dialog built on it lays out its choices,
/// adds ButtonRow() at the bottom, and answers BuildWhere() and Store().
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    /// Clears the applied mark and shows the dialog modally (through
    /// widgets::Dialogs); true when the user chose "Atlasīt".
    bool Execute();
    /// Sets the applied mark and builds the fragment from the controls.
    void Build();
    /// The fragment last built (empty before the first build).
    const data::SqlFragment& Where() const { return m_where; }
    /// Whether the fragment was built since the dialog was last shown.
    bool Applied() const { return m_applied; }
    /// Writes every choice to the settings store.
    virtual void Store() = 0;

protected:
    FilterDialog(const QString& objectName, const QString& title, QWidget* parent);
    /// The WHERE fragment of the choices the controls show.
    virtual data::SqlFragment BuildWhere() const = 0;
    /// The row "Atlasīt" (default button) / "Atlikt", right-aligned.
    QLayout* ButtonRow();
    QPushButton* ApplyButton() const { return bbAtlasit; }

private slots:
    void bbAtlasitClick();
    void bbAtliktClick();

private:
    data::SqlFragment m_where;
    bool m_applied = false;
    QPushButton* bbAtlasit = nullptr;
    QPushButton* bbAtlikt = nullptr;
};

}  // namespace dx::kit
