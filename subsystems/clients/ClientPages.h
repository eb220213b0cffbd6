#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace dx::widgets {
class DbCheckBox;
class DbGrid;
class DbLineEdit;
class DbLookupBox;
}  // namespace dx::widgets

namespace dx::clients {

class TClientData;

/// "Klienti": the client list and the four search fields. It lays the
/// controls out; the window connects them.
class ClientListPage : public QWidget {
    Q_OBJECT
public:
    ClientListPage(TClientData& data, QWidget* parent = nullptr);

    /// The four search fields in the order name, address, registration
    /// number, telephone.
    QList<QLineEdit*> SeekFields() const { return {ebGnosSeek, ebAdrSeek, ebRNSeek, ebTelefons}; }

    widgets::DbGrid* dbgKlienti;
    QLineEdit* ebGnosSeek;
    QLineEdit* ebAdrSeek;
    QLineEdit* ebRNSeek;
    QLineEdit* ebTelefons;
    QMenu* pmKlienti;
};

/// "Klienta dati": the client's own data, bound to the edited client.
class ClientCardPage : public QWidget {
    Q_OBJECT
public:
    ClientCardPage(TClientData& data, QWidget* parent = nullptr);

    /// Enables the data controls while the client is edited; the e-mail
    /// address stays readable (and selectable) while browsing.
    void ShowEditing(bool editing);

    QGroupBox* gbKlientaDati;
    widgets::DbLineEdit* dbeGnos;
    widgets::DbLineEdit* dbeRegNr;
    widgets::DbLineEdit* dbeEMail;
    widgets::DbLineEdit* dbeLigums;
    QPushButton* btLigums;             ///< "Līgums:": opens the contract file
    QToolButton* btLigumsPievienot;    ///< chooses the contract file
    QPushButton* btPiesaistDokumenti;  ///< "Piesaistītie dokumenti"
    QPushButton* btPiesaistAgenti;     ///< "Piesaistītie aģenti"
};

/// "Papildus dati": contract, discount and credit terms of the client.
class ClientMorePage : public QWidget {
    Q_OBJECT
public:
    ClientMorePage(TClientData& data, QWidget* parent = nullptr);
    void ShowEditing(bool editing);

private:
    QWidget* m_fields;
};

/// "Pelnaka līgumi tipi": the client's contract types as tick boxes.
class ContractTypesPage : public QWidget {
    Q_OBJECT
public:
    ContractTypesPage(TClientData& data, QWidget* parent = nullptr);
    void ShowEditing(bool editing);
};

/// A page that shows one detail list of the client in a grid.
class DetailPage : public QWidget {
    Q_OBJECT
public:
    DetailPage(const QString& gridName, QWidget* parent = nullptr);
    widgets::DbGrid* grid;
};

/// "Strukrūrvienības": the client's units as a tree and "Labot", which edits
/// the chosen unit's responsible persons.
class UnitsPage : public QWidget {
    Q_OBJECT
public:
    explicit UnitsPage(QWidget* parent = nullptr);

    /// Shows the units of `client` (an empty tree for 0). Throws db::DbError.
    void ShowUnits(TClientData& data, int client);
    void Clear();
    /// The key of the chosen unit, 0 when none is chosen.
    int ChosenUnit() const;

    QTreeWidget* tvStrv;
    QPushButton* bbLabotStrvAtbPer;
};

}  // namespace dx::clients
