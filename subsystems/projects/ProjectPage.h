#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace dx::widgets {
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupBox;
class DbMemo;
class DbTextCombo;
}  // namespace dx::widgets

namespace dx::projects {

class TProjektiData;

/// The projects window's page: the project list, "Informācija par
/// projektu" of the current project, and its linked works.
class ProjectPage : public QWidget {
    Q_OBJECT
public:
    explicit ProjectPage(TProjektiData& data, QWidget* parent = nullptr);

    /// The client's telephone beside the client (of the client chosen while
    /// editing).
    void ShowTelephone();

    widgets::DbGrid* ProjektiDBGrid;
    widgets::DbLineEdit* dbeNosaukums;
    widgets::DbDateEdit* dbeDatums;
    widgets::DbLineEdit* dbeLaiks;
    widgets::DbTextCombo* cmbStatuss;
    widgets::DbLookupBox* dblcbPieteicejs;
    widgets::DbLookupBox* dblcbIzpilditajs;
    widgets::DbLookupBox* dblcbKlients;
    QLineEdit* edTelefons;
    widgets::DbMemo* dbmPiezimes;
    QToolButton* sbIeskanets;
    widgets::DbGrid* dbgSaistitie;

private:
    TProjektiData& m_data;
};

}  // namespace dx::projects
