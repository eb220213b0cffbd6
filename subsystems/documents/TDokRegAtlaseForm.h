#pragma once

#include "documents/logic/DocumentFilter.h"
#include "kit/FilterDialog.h"

class QCheckBox;
class QDateEdit;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::documents {

class TDokRegData;

/// "Dokumentu atlase": which documents the register lists. Each ticked box
/// enables its controls and adds its condition; the dates travel as bound
/// parameters. The choices live in the settings store (section
/// "DokAtlase"), read when the dialog is created and each time it is shown.
class TDokRegAtlaseForm : public kit::FilterDialog {
    Q_OBJECT
public:
    /// The client and agent lists are the data module's (not owned).
    explicit TDokRegAtlaseForm(TDokRegData& data, QWidget* parent = nullptr);

    void Store() override;
    void Restore() override;
    void ShowDefaults() override;

    /// The condition of the choices the dialog shows, with its parameters.
    data::SqlFragment DocumentCondition() const { return BuildWhere(); }
    DocumentFilter Choices() const;
    void ShowChoices(const DocumentFilter& filter);
    /// The choices data management asks for, then builds (nothing stored).
    void PresetDocumentFilter(int client, int handedTo, int receiver, int direction,
                              const QDate& dateFrom, const QDate& dateTo,
                              const QDate& receivedFrom, const QDate& receivedTo);

protected:
    data::SqlFragment BuildWhere() const override { return BuildDocumentFilter(Choices()); }
    void showEvent(QShowEvent* event) override;

private:
    void EnableChoices();

    TDokRegData& m_data;
    QCheckBox* cbDatums;
    QDateEdit* deDatumsNo;
    QDateEdit* deDatumsLidz;
    QCheckBox* cbSanDatums;
    QDateEdit* deSanDatumsNo;
    QDateEdit* deSanDatumsLidz;
    QCheckBox* cbKlients;
    widgets::DbLookupBox* dblcbAtlKlients;
    QCheckBox* cbNodots;
    widgets::DbLookupBox* dblcbAtlNodots;
    QCheckBox* cbSanemejs;
    widgets::DbLookupBox* dblcbAtlSanemejs;
    QCheckBox* cbVeids;
    QCheckBox* cbIenakosais;
    QCheckBox* cbIzejosais;
    QCheckBox* cbIeksejais;
};

}  // namespace dx::documents
