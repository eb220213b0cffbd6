#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "data/SqlFragment.h"

class QLayout;
class QPushButton;

namespace dx::data {
class Dataset;
}

namespace dx::kit {

/// The shared part of the filter dialogs: the "Atlasīt"/"Atlikt" button row,
/// the applied mark, the WHERE fragment and opening a list with it.
/// "Atlasīt" builds the fragment from the controls and closes; "Atlikt"
/// closes and leaves the list as it is. The choices are stored only once a
/// list has opened with them (OpenList), so a choice the database refuses is
/// never remembered. A dialog built on it lays out its choices, adds
/// ButtonRow() at the bottom, and answers BuildWhere(), Store(), Restore()
/// and ShowDefaults().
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
    /// Reads the stored choices into the controls.
    virtual void Restore() = 0;
    /// Puts every control on its default choice, as on a first start with
    /// nothing stored.
    virtual void ShowDefaults() = 0;

    /// Opens a list with the fragment: runs `open(Where())`, which throws
    /// db::DbError when the database refuses it. Choices applied through
    /// "Atlasīt" are stored once the list has opened with them. Choices the
    /// database refuses are not kept: just-applied ones give way to the
    /// stored ones, and stored ones to the defaults, which are then stored in
    /// their place; a warning with the server's text says so. When even the
    /// defaults fail, the fault is not the filter's: the stored choices are
    /// shown again, untouched, and the error is shown as a system error (a
    /// data::DataError as an error). A lost connection is no refusal: it is
    /// restored as widgets::TryDataAction restores it and the choices stay as
    /// they are (just-applied ones still waiting to be stored). Messages go
    /// to `parent`. Returns whether the list opened.
    bool OpenList(QWidget* parent, const std::function<void(const data::SqlFragment&)>& open);

    /// The warnings of OpenList, before the line with the server's text.
    static const QString kFreshChoicesRefused;
    static const QString kStoredChoicesRefused;

protected:
    FilterDialog(const QString& objectName, const QString& title, QWidget* parent);
    /// The WHERE fragment of the choices the controls show.
    virtual data::SqlFragment BuildWhere() const = 0;
    /// The row "Atlasīt" (default button) / "Atlikt", right-aligned.
    QLayout* ButtonRow();
    QPushButton* ApplyButton() const { return bbAtlasit; }
    /// Lists the dialog's choices come from, read again each time it is shown.
    void ReadAgainWhenShown(std::vector<data::Dataset*> lists);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void bbAtlasitClick();
    void bbAtliktClick();

private:
    data::SqlFragment m_where;
    bool m_applied = false;
    bool m_unstored = false;  // applied through "Atlasīt", no list opened with them yet
    QPushButton* bbAtlasit = nullptr;
    QPushButton* bbAtlikt = nullptr;
    std::vector<data::Dataset*> m_lists;
};

}  // namespace dx::kit
