#pragma once

#include <QWidget>

#include "documents/FileActions.h"

class QListWidget;

namespace dx::db {
class Database;
}

namespace dx::documents {

/// "Dokumentu atsauces": every file path attached to the service and sales
/// requests of one client, each opened with the system's program for it.
class TDokLinki : public QWidget {
    Q_OBJECT
public:
    explicit TDokLinki(db::Database& db, QWidget* parent = nullptr);

    /// Reads the client's paths and shows the window, not modal.
    void ShowClient(int client);
    QListWidget* List() const { return lbLinki; }
    /// "Atvērt" (and a double click): the selected path.
    void OpenSelected();

    FileActions files = FileActions::System();

private:
    db::Database& m_db;
    QListWidget* lbLinki;
};

}  // namespace dx::documents
