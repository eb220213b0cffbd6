#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace dx::widgets {
class DbCheckBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupBox;
class DbMemo;
class DbTextCombo;
class DbTimeEdit;
}  // namespace dx::widgets

namespace dx::service {

class TServisaPietDati;

/// The "Pieteikumi" page of the service window: the fields of the current
/// request bound to the data module, the request grid and the device grid.
/// It only lays the controls out and binds them; the window connects them
/// to its commands. Controls are named as the save checks name them.
class RequestPage : public QWidget {
    Q_OBJECT
public:
    RequestPage(TServisaPietDati& data, QWidget* parent = nullptr);

    /// Shows the current request's status followed by " (Noraidīts)" in red
    /// or " (Aktuāls)" in blue; empty when the list is empty. The
    /// scanned-document button's picture shows whether the request has
    /// attached documents (`PIEV_DOK`).
    void ShowStatus();

    // " Pieteikums "
    widgets::DbLookupBox* dblcbPieteicejs;
    widgets::DbLineEdit* dbeNumurs;
    widgets::DbDateEdit* dbeDatums;
    widgets::DbTimeEdit* dbeLaiks;
    QToolButton* btnSkanets;
    // " Klients "
    QLineEdit* edPietKlientaMekl;
    widgets::DbLookupBox* dblcbKlients;
    QToolButton* btnKlientaInfo;
    widgets::DbTextCombo* cmbAdrese;
    widgets::DbTextCombo* cmbPersona;
    widgets::DbLineEdit* dbeTelefons;
    // " Dati par pieteikumu "
    widgets::DbLookupBox* dblcbVeids;
    widgets::DbMemo* dbmPiezimes;
    widgets::DbLineEdit* dbeDetprognoze;
    widgets::DbCheckBox* dbcbObligKont;
    widgets::DbGrid* dbgDetalas;
    // Executor, department, status and the side dialogs
    widgets::DbLookupBox* dblcbIzpilditajs;
    widgets::DbLookupBox* dblcbNodala;
    QLabel* lblStatuss;
    QPushButton* btnKlientaApst;
    QPushButton* btnSistemas;
    QPushButton* btnPlanotsIzpildit;
    QToolButton* sbMarsrutaLapa;  ///< "Veidot maršruta lapu": a route sheet from this request
    // The request list
    widgets::DbGrid* dbgPiet;

signals:
    /// The client choice or the search box lost the focus.
    void clientListLeft();
    void searchLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAttached(bool attached);
    TServisaPietDati& m_data;
};

}  // namespace dx::service
