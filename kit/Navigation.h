#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace dx::data {
class Dataset;
}

namespace dx::kit {

/// A record as data management names it: its key, its kind code ("SP",
/// "SI", "RP", "RI", "DR", "PR") and the period to list around it.
struct RecordRef {
    int isn = 0;
    QString kind;
    QDate from;
    QDate to;
};

/// The typed ways from one subsystem's window to another's. Each subsystem
/// sets the calls of the windows it owns when the program starts; a call
/// left empty means that window does not exist yet, and a command that needs
/// it stays disabled. Every call creates its window when needed, shows it and
/// brings it to the front.
struct Navigation {
    /// The service window on one request (request page).
    std::function<void(int isn)> serviceRequest;
    /// The service window on one execution sheet (sheet page).
    std::function<void(int isn)> serviceSheet;
    /// The sales window on one request (request page).
    std::function<void(int isn)> salesRequest;
    /// The client card on one client: the client register, modal, with that
    /// client current; returns when it is closed.
    std::function<void(int client)> clientCard;
    /// The client register on its client list, not modal.
    std::function<void()> clientRegister;
    /// The consultation types changed: the windows that list them read them
    /// again.
    std::function<void()> kindsChanged;
    /// Data management on one record.
    std::function<void(const RecordRef& record)> dataManagement;
    /// The attached documents of the current request of `record` (a service
    /// or sales request list; its PIEV_DOK paths), modal.
    std::function<void(data::Dataset& record)> attachedDocuments;
    /// The paths attached to every request of one client, not modal.
    std::function<void(int client)> clientDocumentLinks;
    /// The document register on one document.
    std::function<void(int isn)> registeredDocument;
};

}  // namespace dx::kit
