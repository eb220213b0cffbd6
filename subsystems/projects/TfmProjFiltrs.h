#pragma once

#include "kit/FilterDialog.h"
#include "kit/FormBuilder.h"
#include "projects/logic/ProjectLogic.h"

class QDateEdit;
class QToolButton;

namespace dx::widgets {
class DbLookupBox;
}

namespace dx::projects {

class TProjektiData;

/// "Projektu atlase": the period, client, requester, executor and status of
/// the projects listed. The dates travel as bound parameters; the choices
/// live in section "ProjFiltrs".
class TfmProjFiltrs : public kit::FilterDialog {
    Q_OBJECT
public:
    explicit TfmProjFiltrs(TProjektiData& data, QWidget* parent = nullptr);

    void Store() override;
    void Restore() override;
    void ShowDefaults() override;

    ProjectFilter Choices() const;
    void ShowChoices(const ProjectFilter& filter);
    /// One day or period, status "Visi", no client (the requester and
    /// executor as they are), then built; nothing stored.
    void PresetFilter(const QDate& from, const QDate& to);

protected:
    data::SqlFragment BuildWhere() const override { return BuildProjectFilter(Choices()); }
    void showEvent(QShowEvent* event) override;

private:
    TProjektiData& m_data;
    QDateEdit* deNo;
    QDateEdit* deLidz;
    widgets::DbLookupBox* dblcbKlients;
    QToolButton* DelPietSpeedButton;
    widgets::DbLookupBox* dblcbPieteicejs;
    QToolButton* sbDelPieteicejs;
    widgets::DbLookupBox* dblcbIzpilditajs;
    QToolButton* sbDelIzpilditajs;
    kit::RadioGroup rgStatuss;
};

}  // namespace dx::projects
