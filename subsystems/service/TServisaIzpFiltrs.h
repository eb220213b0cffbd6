#pragma once

#include <array>

#include "kit/FilterDialog.h"
#include "kit/FormBuilder.h"
#include "service/logic/SheetFilter.h"
#include "service/logic/SqlFragment.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::service {

class TServisaPietDati;

/// "Servisa izpildes lapu atlase": the user's selection for the list of
/// execution sheets, turned into a WHERE fragment whose typed values travel
/// as bound parameters. The choices are kept in the settings store
/// (section "Filtrs"); the stored ones are loaded when the dialog is created.
class TServisaIzpFiltrs : public kit::FilterDialog {
    Q_OBJECT
public:
    /// The kind, agent and client lists are the data module's (not owned).
    explicit TServisaIzpFiltrs(TServisaPietDati& data, QWidget* parent = nullptr);

    /// Writes the controls' choices to the settings store.
    void Store() override;
    /// Reads the stored choices into the controls (a choice whose row is
    /// gone is cleared), over what they show (see LoadSheetFilter). Database
    /// errors are shown as system errors.
    void Load();
    /// The stored choices over the defaults: exactly what is stored.
    void Restore() override;
    /// The choices of a first start (DefaultSheetFilter).
    void ShowDefaults() override;
    /// One sheet's client, agent, kind and dates (data management), then
    /// builds; the time pairs stay as they are.
    void Preset(int client, int agent, int kind, const QDate& from, const QDate& to);

    /// The choices the controls show.
    SheetFilter Choices() const;
    void ShowChoices(const SheetFilter& filter);

private slots:
    void sbNodzestVeiduClick();
    void sbNodzestDarbiniekuClick();
    void sbNodzestKlientuClick();
    void sbNodzestLaikuClick();

protected:
    SqlFragment BuildWhere() const override { return BuildSheetFilter(Choices()); }

private:
    void buildControls();

    TServisaPietDati& m_data;

    QDateEdit* deDatumsNo;
    QDateEdit* deDatumsLidz;
    widgets::DbLookupBox* dblcbLapasVeids;
    widgets::DbLookupBox* dblcbDarbinieks;
    widgets::DbLookupBox* dblcbKlients;
    QToolButton* sbNodzestVeidu;
    QToolButton* sbNodzestDarbinieku;
    QToolButton* sbNodzestKlientu;
    std::array<QLineEdit*, 4> m_timeFrom{};
    std::array<QLineEdit*, 4> m_timeTo{};
    std::array<QToolButton*, 4> m_clearTimes{};
    QCheckBox* cbIzrFiltrs;
    QCheckBox* cbPasFiltrs;
    QLineEdit* edPasutNr;
    kit::RadioGroup m_checkState;  // "rgParbaudesAtlase"
    QDateEdit* deParbNo;
    QDateEdit* deParbLidz;
    QCheckBox* cbIzmantotParbAtlasi;
    kit::RadioGroup m_dayMarks;  // "rgLaikaIeraksti"
};

}  // namespace dx::service
