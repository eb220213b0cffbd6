#pragma once

#include <QDate>
#include <QWidget>

#include "datamanagement/logic/DataList.h"
#include "datamanagement/logic/Links.h"
#include "datamanagement/logic/RecordKinds.h"
#include "kit/FormBuilder.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dx::core {
struct Session;
}
namespace dx::kit {
struct Navigation;
}
namespace dx::widgets {
class DbGrid;
class DbLookupBox;
}  // namespace dx::widgets

namespace dx::datamanagement {

class TDatVadData;

/// "Datu vadība": one list over documents, service and sales requests and
/// sheets and projects, the children tree of the current record, and the
/// links between them: "Pielikt" attaches the current row under the record
/// the window was opened on, "Nonemt" detaches the chosen tree node. A
/// double click (or "Atvērt") opens the record in its own window through
/// the navigation; a kind whose window does not exist yet cannot be opened.
class TDatVadForm : public QWidget {
    Q_OBJECT
public:
    TDatVadForm(TDatVadData& data, const kit::Navigation& navigation, const core::Session& session,
                QWidget* parent = nullptr);

    /// From the menu: no focus record; the stored choices and order.
    void ShowManual();
    /// From another window: focused on `record`, every filter cleared but the
    /// period from `from` to `to` and the record's kind; the record current.
    void ShowDocument(const RecordKey& record, const QDate& from, const QDate& to);

    /// "Atlasīt": the list read again with the choices shown; with no kind
    /// ticked the list stays as it is.
    void BitBtn1Click();
    /// "Pielikt".
    void BitBtn2Click();
    /// "Nonemt".
    void BitBtn3Click();
    /// A click on a column title.
    void dbgDokumentiTitleClick(const QString& field);
    /// A double click on the list: the record in its own window.
    void dbgDokumentiDblClick();

    RecordKey Focus() const { return m_focus; }
    DataFilter Choices() const;
    const DataSort& Sort() const { return m_sort; }
    /// The current list row, isn -1 when none.
    RecordKey CurrentRow() const;
    /// Whether the kind of `flag` can be opened now.
    bool CanOpen(const QString& flag) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    /// Shown from the menu (not from ShowDocument): the stored choices.
    void showEvent(QShowEvent* event) override;

private:
    void LoadManual();
    void ShowChoices(const DataFilter& filter);
    void EnableChoices();
    void ReopenLookups();
    void BuildTree();
    void AddNodes(QTreeWidgetItem* parent, const std::vector<ChildNode>& nodes);
    bool LocateRow(const RecordKey& key);
    void UpdateButtons();
    void SaveChoices();

    TDatVadData& m_data;
    const kit::Navigation& m_navigation;
    const core::Session& m_session;
    RecordKey m_focus;
    DataSort m_sort;
    bool m_showingDocument = false;
    bool m_readingList = false;  // the list is being read anew: its tree once, at the end

    QCheckBox* cbPeriods;
    QDateEdit* dePeriodsNo;
    QDateEdit* dePeriodsLidz;
    QCheckBox* cbIzpTermins;
    QDateEdit* deIzpTerminsNo;
    QDateEdit* deIzpTerminsLidz;
    QCheckBox* cbDokumenti;
    QCheckBox* cbServisaPiet;
    QCheckBox* cbServisaIzpLapas;
    QCheckBox* cbRealizPiet;
    QCheckBox* cbRealizIzpLapas;
    QCheckBox* cbProjekti;
    kit::RadioGroup rgStavoklis;
    QCheckBox* cbKlienti;
    widgets::DbLookupBox* dblcbKlienti;
    QCheckBox* cbIzpilditaji;
    widgets::DbLookupBox* dblcbIzpilditaji;
    QCheckBox* cbPieteiceji;
    widgets::DbLookupBox* dblcbPieteiceji;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* btnAtvert;
    QLabel* lbFokuss;
    widgets::DbGrid* dbgDokumenti;
    QTreeWidget* tvDokumenti;
};

}  // namespace dx::datamanagement
