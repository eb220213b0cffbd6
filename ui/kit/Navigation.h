#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbGrid;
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

/// What the goods catalogue browser gave: a goods item (0 for none) and, in
/// serial mode, one of its serial items (O_SN.ISN, -1 for none) with that
/// item's buyer.
struct GoodsChoice {
    int goods = 0;
    int serialItem = -1;
    int buyer = 0;
};

/// A goods line as the line dialog "Cena un daudzums" shows and returns it.
struct GoodsLine {
    enum class Mode { New, FreeText, Goods };
    Mode mode = Mode::New;
    int department = 0;  ///< the department whose stock and goods are shown
    int client = 0;      ///< whose special prices are offered
    int goods = 0;       ///< 0 for a free-text or heading line
    QString text;
    double price = 0;
    /// Nothing when the quantity field is empty (a price-only line).
    std::optional<double> quantity = 0.0;
    bool bold = false;  ///< a heading line
};

/// A new service request as another window proposes it: the values the
/// service window's own "&Jauns" then takes in place of its defaults (a
/// value left empty keeps the default), and the device its request gets
/// once saved.
struct RequestDraft {
    int client = 0;
    QString address;
    int kind = 0;      ///< KONS_VEIDS; 0 keeps the default
    int executor = 0;  ///< ISIZPILDITAJS; 0 keeps the client's agent
    QDate planDate;
    QString description;  ///< PIEZIMES
    int goods = 0;        ///< the device's goods; 0 for no device
    int serialItem = 0;   ///< the device's serial item (O_SN.ISN); 0 for none
};

/// A list of open service requests as the request filter chooses them:
/// registration dates, planned up to `plannedTo` when `planned`, and one
/// executor (-1 any, 0 none).
struct ServiceRequestChoice {
    QDate from, to;
    bool planned = false;
    QDate plannedTo;
    int executor = -1;
};

/// A list of sales requests as their filter chooses them: registration
/// dates and a status ("Nav izpildīts" for an empty one).
struct SalesRequestChoice {
    QDate from, to;
    QString status;
};

/// The typed ways from one subsystem's window to another's. Each subsystem
/// sets the calls of the windows it owns when the program starts; a call
/// left empty means that window does not exist yet, and a command that needs
/// it stays disabled. Every call creates its window when needed, shows it and
/// brings it to the front.
struct Navigation {
    /// The service window on one request (request page).
    std::function<void(int isn)> serviceRequest;
    /// The service window with a new request from `draft`, in editing for
    /// the user to check and save (numbering, checks and notices as for any
    /// new request).
    std::function<void(const RequestDraft& draft)> newServiceRequest;
    /// The service window on its execution sheet page.
    std::function<void()> serviceSheetPage;
    /// The service window on one execution sheet (sheet page).
    std::function<void(int isn)> serviceSheet;
    /// The service window's request list with the open requests `choice`
    /// names (the filter's choices replaced, nothing stored).
    std::function<void(const ServiceRequestChoice& choice)> serviceRequestList;
    /// The sales window's request list as `choice` names (nothing stored).
    std::function<void(const SalesRequestChoice& choice)> salesRequestList;
    /// The sales window on one request (request page).
    std::function<void(int isn)> salesRequest;
    /// The sales window on one execution (contact) sheet (sheet page).
    std::function<void(int isn)> salesSheet;
    /// The projects window on one project.
    std::function<void(int isn)> project;
    /// The client card on one client: the client register, modal, with that
    /// client current; returns when it is closed.
    std::function<void(int client)> clientCard;
    /// The client register on its client list, not modal.
    std::function<void()> clientRegister;
    /// The client register on its client list with `client` put into editing
    /// and `number` typed into its contract number ("Papildus dati" page);
    /// saving is left to the user. Nothing when the client is not listed.
    std::function<void(int client, const QString& number)> clientContractNumber;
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
    /// The goods catalogue browser, modal: the goods of `department` (0 for
    /// every department), in serial mode also a serial item.
    std::function<GoodsChoice(int department, bool serialMode)> goodsCatalogue;
    /// The line dialog, modal, on `line` (its mode, department and client
    /// set by the caller); the line as saved, or nothing when closed
    /// without saving.
    std::function<std::optional<GoodsLine>(const GoodsLine& line)> goodsLine;

    /// "Piedāvājuma dati", modal: the offer texts (HEADER_1 … FOOTER_5 and
    /// their flags) of the current row of `sheet`, the sales window's sheet
    /// dataset; they change only while that row is inserted or edited and are
    /// written by the sheet's own save.
    std::function<void(data::Dataset& sheet)> offerTexts;
    /// The offer printout of one sales execution sheet, previewed; with or
    /// without the grand total row.
    std::function<void(int sheet, bool withTotal)> offerPrintout;
    /// "Izveidot pasūtījumu", modal: the warehouse order window for one sales
    /// request and its department.
    std::function<void(int department, int request)> warehouseOrder;
    /// "Dr&ukāt" on the sales request page: the printout of one sales
    /// request, previewed.
    std::function<void(int request)> salesRequestPrintout;
    /// "Saraks&ts": a printout of a list's rows with its visible columns in
    /// their order and relative widths, as filtered and sorted on screen.
    std::function<void(const QString& title, widgets::DbGrid& list)> listPrintout;
    /// "Sūtīt grafiku", modal: the calendar files of the plans of `agents`
    /// (the first shown first) for the period, saved or mailed.
    std::function<void(const QList<int>& agents, const QDate& from, const QDate& to)> sendSchedule;
};

}  // namespace dx::kit
