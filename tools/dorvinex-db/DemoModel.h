#pragma once

// Internal to the demo generator: the in-memory picture of the demo firm
// that the generation phases share, and the row writer they insert with.

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/Statement.h"
#include "tools/dorvinex-db/DemoData.h"
#include "tools/dorvinex-db/DemoRandom.h"
#include "tools/dorvinex-db/DemoTexts.h"

namespace dx::tools {

/// Counts rows per table and commits the shared transaction every `batch`
/// rows, so a long load never holds one huge transaction.
class DemoLoader {
public:
    DemoLoader(db::Database& db, int batch) : m_db(db), m_batch(batch) {}
    db::Database& database() { return m_db; }
    void rowDone(const QString& table);
    /// Commits what is pending.
    void flush();
    const std::map<QString, int>& counts() const { return m_counts; }

private:
    db::Database& m_db;
    int m_batch;
    int m_pending = 0;
    std::map<QString, int> m_counts;
};

/// One prepared INSERT of a table, executed again for every row. Parameters
/// are named after the columns; columns not set for a row are NULL.
class RowWriter {
public:
    RowWriter(DemoLoader& loader, const QString& table, const QStringList& columns,
              bool returningIsn = false);
    RowWriter& set(const QString& column, const QVariant& value) {
        m_stmt.set(column, value);
        return *this;
    }
    /// Inserts the row; returns the new ISN when the writer returns it, else 0.
    int insert();

private:
    DemoLoader& m_loader;
    QString m_table;
    bool m_returning;
    db::Statement m_stmt;
};

enum class Role { Manager, Office, Service, Programmer, Sales };

/// Availability of an agent on one day.
enum class Away : quint8 { No = 0, Vacation, Sick, NotEmployed };

struct DemoAgent {
    int isn = 0;
    QString name;
    QString login;
    QString mail;
    Role role = Role::Service;
    int dept = 1;           // N_DEPART key
    std::vector<Away> away; // per day index
    bool blocked = false;
    int arrival = 8 * 60;   // usual arrival, minutes after midnight
};

struct DemoContact {
    QString person;
    QString phone;
};

struct DemoClient {
    int isn = 0;
    QString name;
    QString stem;
    bool buyer = true;
    bool supplier = false;
    int agent = -1;   // index of the primary agent, -1 none
    QStringList addresses;
    std::vector<DemoContact> contacts;
    int distanceKm = 10;
    int konsign = 14;
    int paymentKind = 1;
    double weight = 1;          // how often the client calls
    std::vector<int> items;     // serial items it owns
    QString contractKind;       // LIG_VEIDS of its sheets: "APK", "UZT" or "-"
    QDate contractEnd;          // LIGLIDZ
    QString phone;
};

enum class GoodsKind { Device, Copier, Computer, Software, Part, Consumable, Service };

struct DemoGoods {
    int isn = 0;
    QString name;
    GoodsKind kind = GoodsKind::Part;
    double price = 0;
    bool serial = false;
    int supplier = -1;  // client index
    QString article;
    int warrantyMonths = 0;
};

struct DemoItem {
    int isn = 0;
    int goods = 0;     // goods index
    int supplier = -1; // client index
    int buyer = -1;    // client index, -1 in stock
    QDate arrival;
    QDate sold;
    QString serialNo;
    bool contract = false;
    QString contractType;
    int periodMonths = 0;  // 1, 2, 3 for the periodic types, else 0
    QDate contractEnd;
    double contractSum = 0;
    QString contractNo;
    int engineer = -1;     // agent index
    QString address;
    int receipt = 0;       // O_PAVADZ key
    int invoice = 0;       // O_PAVOUT key
};

/// The kind of work of a request or a sheet (an N_VEIDI row above 2).
struct DemoKind {
    int isn = 0;
    QString name;
    demotext::WorkText text = demotext::WorkText::Visit;
    bool travel = false;    // work at the client's site
    bool device = false;    // concerns a serial item
    bool software = false;  // concerns a product of the firm
    double weight = 1;      // share among new requests
    double sheets = 1;      // relative number of sheets
    int minMinutes = 30, maxMinutes = 120;
};

/// A service request as planned: what the sheets made from it copy.
struct DemoServiceRequest {
    int isn = 0;
    QString number;  // padded
    QDate date;
    int client = 0;
    int kind = 0;
    int executor = 0;
    int dept = 1;
    QString address, phone, person;
    QString problem;
    int product = -1;  // index into demotext::products()
    int item = -1;     // serial item
    bool rejected = false;
};

struct DemoPart {
    int goods = 0;
    double quantity = 1;
};

struct DemoSalesRequest {
    int isn = 0;
    QString number;
    QDate date;
    int client = 0;
    int requester = 0;
    int executor = 0;
    int dept = 1;
    QString phone, person, contactKind;
    std::vector<DemoPart> lines;
    bool rejected = false;
};

/// A sheet waiting for its day: service work or a sales contact.
struct DemoPlannedSheet {
    std::shared_ptr<const DemoServiceRequest> service;
    std::shared_ptr<const DemoSalesRequest> sales;
    int agent = 0;
    int kind = 0;            // service: kind index
    bool notFinished = false;
    QString status;          // sales: the status reached
    QString contactKind;     // sales: KONT_VEIDS
    bool last = false;       // sales: the last contact of the request
    bool first = false;      // sales: the first contact of the request
    int previousDay = -1;    // sales: day of the contact before
    int work = 0;            // minutes of work (sales: of the contact)
    int travel = 0;          // minutes of driving there
    bool evening = false;    // done after hours, when the client's shop is shut
    std::vector<DemoPart> parts;
    bool repaired = false;
    bool writeOut = false;
    bool order = false;
};

struct DemoProject {
    int isn = 0;
    int client = 0;
    QDate start, end;
    int requester = 0, executor = 0;
    QString name, status;
};

/// The generator's shared state. The phases live in DemoData.cpp (firm,
/// people, kinds, calendar), DemoCatalogue.cpp (clients, goods, serial
/// items), DemoActivity.cpp (the day-by-day history of requests, documents
/// and projects) and DemoWorkDay.cpp (each day's marks and sheets).
class DemoData::Impl {
public:
    Impl(db::Database& db, DemoSize size, quint32 seed, const QDate& today);

    void generate();

    // DemoData.cpp
    void writeSettings();
    void writeDepartments();
    void writeAgents();
    void writeUsers();
    void writeKinds();
    void writeClassifiers();
    void writeCalendar();
    void planProjects();

    // DemoCatalogue.cpp
    void writeClients();
    void writeGoods();
    void writeStockAndPrices();
    void writeItems();

    // DemoActivity.cpp
    void writeHistory();
    void registerServiceRequest(int day, const DemoItem* maintenance, int project);
    void registerSalesRequest(int day, int project);
    void writeDocument(int day);
    void writeProject(DemoProject& p);
    void writeFutureMaintenance();

    // DemoWorkDay.cpp
    void workDay(int day);
    void writeServiceSheet(const DemoPlannedSheet& s, int day, const std::array<int, 8>& periods);
    void writeSalesSheet(const DemoPlannedSheet& s, int day, int from, int to);
    void writeMark(int agent, int day, int kind, int at, const QString& end);

    // Helpers.
    QDate dateOf(int day) const { return m_start.addDays(day); }
    int dayOf(const QDate& d) const { return int(m_start.daysTo(d)); }
    bool isWorkDay(int day) const;
    bool canWork(int agent, int day) const;
    /// The first day from `day` on (at most `within` days later) on which
    /// the agent works; -1 when none.
    int nextWorkDay(int agent, int day, int within = 20) const;
    /// The first day from `day` on (within 30 days) on which the agent works
    /// and still has `minutes` free, which it books; an urgent job takes the
    /// first working day whatever is booked. -1 when none.
    int bookDay(int agent, int day, int minutes, bool urgent);
    /// An agent of one of the roles who works on `day`, preferring `preferred`.
    int pickAgent(std::initializer_list<Role> roles, int day, int preferred = -1);
    int pickClient(bool buyer);
    QString nextNumber(int& counter) const;
    QString progressLine(const QDate& upTo) const;
    void progress(const QString& line) { if (m_progress) m_progress(line); }

    db::Database& m_db;
    DemoSize m_size;
    DemoRandom m_rnd;
    QDate m_today, m_start;
    int m_days = 0;    // days from m_start to m_today inclusive
    int m_horizon = 0; // days planned beyond today
    std::function<void(const QString&)> m_progress;
    QString m_userPassword;
    DemoLoader m_loader;

    // Size parameters.
    int m_months = 12, m_agentCount = 8, m_clientCount = 40, m_goodsCount = 80;
    double m_requestsTarget = 330, m_sheetsPerRequest = 1.7, m_salesTarget = 100,
           m_salesSheets = 2.0, m_documentsTarget = 120, m_itemsPerBuyer = 1.5;
    int m_projectCount = 6;

    // The firm.
    QString m_orgName, m_domain;
    std::map<Role, int> m_deptOf;  // role -> N_DEPART key
    int m_deptService = 1, m_deptSales = 1, m_deptSoftware = 1, m_deptStore = 1, m_deptOffice = 1;
    std::vector<DemoAgent> m_agents;
    std::map<QString, QString> m_users;
    std::vector<DemoKind> m_kinds;
    int m_phoneKind = 0, m_maintenanceKind = 0, m_remoteKind = 0;
    std::vector<int> m_clientGroups;
    std::vector<int> m_goodsGroups;
    std::vector<DemoClient> m_clients;
    std::vector<int> m_buyers, m_suppliers;
    std::vector<double> m_buyerWeights;
    std::vector<DemoGoods> m_goods;
    std::vector<int> m_partGoods, m_saleGoods, m_deviceGoods;
    std::vector<DemoItem> m_items;
    std::vector<DemoProject> m_projects;
    std::vector<int> m_vehicles;

    // The history.
    std::vector<std::vector<DemoPlannedSheet>> m_pending;  // per day
    std::vector<std::vector<int>> m_booked;                // per agent and day: minutes
    std::vector<std::vector<int>> m_maintenanceOn;         // per day: item indexes
    std::vector<std::vector<int>> m_projectsOn;            // per day: project indexes
    std::vector<int> m_lastRequest;                        // per client: last service request
    std::vector<int> m_activeProject;                      // per client: project index or -1
    int m_serviceNumber = 0, m_salesNumber = 0, m_salesSheetNumber = 0, m_documentNumber = 0;
    int m_routeSheet = 0, m_invoiceNumber = 0, m_stockInvoiceNumber = 0;
    double m_requestsPerDay = 1, m_salesPerDay = 1, m_documentsPerDay = 1;
    std::vector<double> m_kindWeights;
    double m_sheetScale = 1;

    // Writers of the history tables.
    std::unique_ptr<RowWriter> m_wRequest, m_wSheet, m_wMark, m_wDetail, m_wSales, m_wSalesSheet,
        m_wDocument, m_wProject, m_wInvoice, m_wInvoiceLine, m_wOrder, m_wOrderLine;
};

/// Blanks in front up to 15 characters, the width of request numbers.
QString padNumber(int n);
/// Minutes after midnight as "hh:mm".
QString clock(int minutes);
/// The same day `months` later; a day the target month lacks gives day 1 of
/// the month after it, as the program's own month arithmetic does.
QDate addMonthsKeepingDay(const QDate& date, int months);

}  // namespace dx::tools
