/*
 * Holds the projects' SQL and rules. It builds the list query with three sort orders, the
 * one-record refresh, and insert and update statements over one shared column list. It also turns
 * a ProjectFilter into a WHERE fragment and unites service and sale requests into the linked
 * works. The remaining functions check a project before saving and read and lay out its printout.
 * The list and the refresh share kColumns and kFrom, so a refreshed row has the list's fields plus
 * PIEZIMES and SCANNED.
 */
#include "projects/logic/ProjectLogic.h"

#include <QDateTime>
#include <QStringList>

#include "core/PeriodLock.h"
#include "db/Statement.h"
#include "service/logic/Printouts.h"
#include "util/Dates.h"

namespace dx::projects {
namespace {

const QString kColumns = QStringLiteral(
    "O_PROJEKTI.ISN, O_PROJEKTI.ISKLIENT, O_PROJEKTI.NOSAUKUMS, O_PROJEKTI.DATUMS,"
    " O_PROJEKTI.LAIKS, O_PROJEKTI.ATT_FILE, O_PROJEKTI.STATUSS, O_PROJEKTI.ISPARENT,"
    " O_PROJEKTI.ISPARENT_FLAG, O_PROJEKTI.ISPIETEICEJS, O_PROJEKTI.ISIZPILDITAJS,"
    " N_KLIENT.GNOS KLIENTS, N_KLIENT.TELEFONS KLIENTTEL");
// The inner join means a project whose ISKLIENT matches no N_KLIENT row appears neither in the
// list nor on refresh.
const QString kFrom = QStringLiteral(
    " FROM O_PROJEKTI INNER JOIN N_KLIENT ON (N_KLIENT.ISN = O_PROJEKTI.ISKLIENT)");

// The same list drives both the insert and the update statement, so their column and parameter
// names always match. A name added here must exist in both O_PROJEKTI and the dataset. ISN is not
// in the list, so an update never changes the key.
const QStringList kWritten = {"ATT_FILE",     "DATUMS", "ISIZPILDITAJS", "ISKLIENT",
                              "ISPARENT",     "ISPARENT_FLAG", "ISPIETEICEJS", "LAIKS",
                              "NOSAUKUMS",    "PIEZIMES", "SCANNED", "STATUSS"};

}  // namespace

ProjectFilter DefaultProjectFilter(const QDate& today) {
    // Covers the whole month of `today`, from its first to its last day, whatever day of the month
    // `today` falls on.
    return {util::FirstDayOfMonth(today), util::LastDayOfMonth(today)};
}

const settings::ChoiceTable<ProjectFilter>& ProjectFilterChoices() {
    static const settings::ChoiceTable<ProjectFilter> table = [] {
        using F = ProjectFilter;
        settings::ChoiceTable<F> t("ProjFiltrs");
        t.Date("dat_no", &F::from).Date("dat_lidz", &F::to);
        t.Key("isklient", &F::client);
        t.Key("ispieteicejs", &F::requester);
        t.Key("isizpilditajs", &F::executor);
        // The status must be item 0 to 4 or none, matching the dialog's five radio items.
        t.Int("statuss", &F::status, settings::rules::ItemOrNone(0, 4));
        return t;
    }();
    return table;
}

data::SqlFragment BuildProjectFilter(const ProjectFilter& f) {
    data::SqlFragment out;
    QStringList parts;
    // The range is half-open, ending at the midnight after `to`, so times within the last day are
    // included. For example, from and to on the same day give exactly that one day. The dates
    // travel as parameters, while the keys below are written into the text as numbers.
    parts << "O_PROJEKTI.DATUMS >= :PF_NO AND O_PROJEKTI.DATUMS < :PF_PEC";
    out.params["PF_NO"] = QDateTime(f.from, QTime(0, 0));
    out.params["PF_PEC"] = QDateTime(f.to.addDays(1), QTime(0, 0));
    if (f.client > 0) parts << "O_PROJEKTI.ISKLIENT = " + QString::number(f.client);
    if (f.requester > 0) parts << "O_PROJEKTI.ISPIETEICEJS = " + QString::number(f.requester);
    if (f.executor > 0) parts << "O_PROJEKTI.ISIZPILDITAJS = " + QString::number(f.executor);
    // Status 3 also admits rows whose status is NULL. Status 0, or any value outside 1 to 4, adds
    // no condition.
    switch (f.status) {
        case 1: parts << "O_PROJEKTI.STATUSS = 'Nav pabeigts'"; break;
        case 2: parts << "O_PROJEKTI.STATUSS = 'Pabeigts'"; break;
        case 3: parts << "(O_PROJEKTI.STATUSS <> 'Noraidīts' OR O_PROJEKTI.STATUSS IS NULL)"; break;
        case 4: parts << "O_PROJEKTI.STATUSS = 'Noraidīts'"; break;
        default: break;
    }
    // The date condition is always present, so the text is never empty.
    out.text = parts.join(" AND ");
    return out;
}

data::ListQuery ProjectListQuery() {
    // Each sort entry ends its ORDER BY with O_PROJEKTI.ISN, so rows with equal dates, clients or
    // names keep a fixed order.
    return data::ListQuery("SELECT " + kColumns + kFrom + " WHERE O_PROJEKTI.ISN > 0",
                           {{"DATUMS", "O_PROJEKTI.DATUMS, O_PROJEKTI.ISN", {"DATUMS"}},
                            {"KLIENTS", "N_KLIENT.GNOS, O_PROJEKTI.ISN", {" N_KLIENT.GNOS "}},
                            {"NOSAUKUMS", "O_PROJEKTI.NOSAUKUMS, O_PROJEKTI.ISN", {"NOSAUKUMS"}}});
}

QString ProjectRecordSql() {
    return "SELECT " + kColumns + ", O_PROJEKTI.PIEZIMES, O_PROJEKTI.SCANNED" + kFrom +
           " WHERE O_PROJEKTI.ISN = :ISN";
}

QString ProjectInsertSql() {
    QStringList params;
    for (const QString& c : kWritten) params << ":" + c;
    // The result has the form "INSERT INTO O_PROJEKTI (ATT_FILE, DATUMS, …) VALUES (:ATT_FILE,
    // :DATUMS, …) RETURNING ISN".
    return "INSERT INTO O_PROJEKTI (" + kWritten.join(", ") + ") VALUES (" + params.join(", ") +
           ") RETURNING ISN";
}

QString ProjectModifySql() {
    QStringList sets;
    for (const QString& c : kWritten) sets << c + " = :" + c;
    // :OLD_ISN is the row's key before the edit. Every column in kWritten is written, not only the
    // changed ones.
    return "UPDATE O_PROJEKTI SET " + sets.join(", ") + " WHERE ISN = :OLD_ISN";
}

namespace {

// The requests linked to the project :ISN and their sheets, one row per
// sheet (or one with an empty sheet date), as the view V_SERV_REAL_PROJ
// lists them, with the request's key (PIETISN), which the firm's view does
// not have: read from the tables themselves.
QString ProjectWorksSql(const QString& columns) {
    // The placeholders are %1 for the department letter, %2 for the request table, %3 for the
    // sheet table and %4 for the sheets' parent flag. The left join yields one row per sheet, or a
    // single row with NULL IZPDAT when a request has no sheet. The project key is exposed as ISN
    // from P.ISPARENT, which the works dataset links on.
    const QString part =
        "SELECT P.ISPARENT ISN, P.ISN PIETISN, P.NUMURS, CAST('%1' AS VARCHAR(1)) DEP,"
        " P.DATUMS PIETDATUMS, A.GNOS IZPVARDS, I.DATUMS IZPDAT, P.PIEZIMES PIET_PIEZ"
        " FROM %2 P LEFT JOIN %3 I ON (I.ISPARENT = P.ISN AND I.ISPARENT_FLAG = '%4')"
        " LEFT JOIN N_AGENTS A ON (A.ISN = P.ISIZPILDITAJS)"
        " WHERE P.ISPARENT = :ISN AND P.ISPARENT_FLAG = 'PR'";
    // UNION ALL keeps every row of both halves. The outer order lists a request's sheets together,
    // by request date and request key, and then by sheet date.
    return "SELECT " + columns + " FROM (" +
           part.arg("S", "O_SERVIS_PIET", "O_SERVIS_IZP", "SP") + " UNION ALL " +
           part.arg("R", "O_REALIZ_PIET", "O_REALIZ_IZP", "RP") +
           ") W ORDER BY PIETDATUMS, PIETISN, IZPDAT";
}

}  // namespace

QString RelatedWorksSql() {
    // The on-screen works leave out the request notes that the printout adds.
    return ProjectWorksSql("ISN, PIETISN, NUMURS, DEP, PIETDATUMS, IZPVARDS, IZPDAT");
}

util::CheckResult CheckProjectSave(db::Database& db, const ProjectValues& v) {
    using util::CheckResult;
    // Checks run in order and stop at the first failure. Each error names the widget to focus.
    // Keys of 1 or below count as missing.
    if (!v.client || *v.client <= 1)
        return CheckResult::Error("Vajag norādīt klientu!", "dblcbKlients");
    if (!v.requester || *v.requester <= 1)
        return CheckResult::Error("Vajag noŗādīt pieteiceju!", "dblcbPieteicejs");
    // The status is trimmed before comparing, so surrounding spaces do not block one of the three
    // allowed values.
    const QString status = v.status.trimmed();
    if (status != QString::fromUtf8(kNotFinished) && status != QString::fromUtf8(kFinished) &&
        status != QString::fromUtf8(kRejected))
        return CheckResult::Error("Vajag norādīt statusu!", "cmbStatuss");
    if (v.notes.trimmed().isEmpty())
        return CheckResult::Error("Vajag norādīt piezimes!", "dbmPiezimes");
    // The date must be valid and lie in a day that the period lock leaves open.
    if (!v.date.isValid() || !core::periodlock::IsDayOpen(db, v.date))
        return CheckResult::Error("Datums nav atļauts!", "dbeDatums");
    return CheckResult::Ok();
}

ProjectPrintout ReadProjectPrintout(db::Database& db, int project) {
    ProjectPrintout out;
    db::Statement head(db, db.readTransaction(),
                       "SELECT O_PROJEKTI.STATUSS, O_PROJEKTI.DATUMS PROJDAT,"
                       " O_PROJEKTI.NOSAUKUMS, O_PROJEKTI.PIEZIMES PROJ_PIEZ,"
                       " N_KLIENT.GNOS KLIENTS FROM O_PROJEKTI"
                       " INNER JOIN N_KLIENT ON (N_KLIENT.ISN = O_PROJEKTI.ISKLIENT)"
                       " WHERE O_PROJEKTI.ISN = :ISN");
    // When the project is missing, the header has no rows, and ProjectPrintoutDefinition's value()
    // then yields an empty QVariant for every field.
    head.set("ISN", project);
    head.execute();
    out.header = report::Rows::fromStatement(head);
    db::Statement lines(
        db, db.readTransaction(),
        ProjectWorksSql("DEP, PIETDATUMS, TRIM(NUMURS) NUMURS, PIET_PIEZ, IZPVARDS, IZPDAT"));
    lines.set("ISN", project);
    lines.execute();
    out.lines = report::Rows::fromStatement(lines);
    out.logo = service::ReadOrganisation(db).logo;
    return out;
}

report::Definition ProjectPrintoutDefinition(const ProjectPrintout& p) {
    using namespace report;
    Definition d;
    d.name = "Projekta atskaite";
    const double w = d.page.contentWidth();
    const FontSpec label{9, true};
    const FontSpec body{9};
    auto value = [&](const char* field) {
        // Only the header's first row is read.
        return p.header.count() > 0 ? p.header.value(0, field) : QVariant();
    };

    Band title(BandKind::Title, 0);
    double y = 0;
    // A logo takes the top 18 units, and the text starts 20 units down.
    if (!p.logo.isNull()) {
        title.items.push_back(Item::Picture({0, 0, 50, 18}, p.logo));
        y = 20;
    }
    // Each line puts its caption in the first 30 units and the text from 32 to the content width,
    // then moves down 6 units.
    const auto line = [&](const char* caption, const QString& text, bool wrap = false) {
        title.items.push_back(Item::Label({0, y, 30, 5}, caption, label));
        Item item = Item::Label({32, y, w - 32, 5}, text, body);
        if (wrap) item.wrap();
        title.items.push_back(item);
        y += 6;
    };
    line("Projekts:", value("NOSAUKUMS").toString());
    line("Klients:", value("KLIENTS").toString());
    line("Datums:", FormatValue(value("PROJDAT"), {FormatKind::Date}));
    line("Statuss:", value("STATUSS").toString());
    line("Piezīmes:", value("PROJ_PIEZ").toString(), true);
    y += 2;
    title.items.push_back(Item::Label({0, y, w, 6}, "Saistītie darbi:", FontSpec{10, true}));
    y += 8;
    // The height is the running y. Without a logo it is 5 × 6 + 2 + 8 = 40, and with one it is 60.
    title.height = y;
    d.title = title;

    struct Column {
        const char* field;
        const char* caption;
        double width;
        Format format;
    };
    const Format date{FormatKind::Date};
    // The fixed widths add up to 122 units. PIET_PIEZ has width 0 and takes the rest, w − 122.
    const Column columns[] = {
        {"PIETDATUMS", "Pieteikuma datums", 35, date}, {"NUMURS", "Numurs", 17, {}},
        {"DEP", "S/R", 9, {}},           {"IZPVARDS", "Izpildītājs", 33, {}},
        {"IZPDAT", "Izpildes datums", 28, date}, {"PIET_PIEZ", "Piezīmes", 0, {}},
    };
    Band header(BandKind::ColumnHeader, 7);
    Band detail(BandKind::Detail, 5.5);
    double x = 0;
    for (const Column& c : columns) {
        // Each item is one unit narrower than its column, which leaves a gap before the next
        // column.
        const double width = c.width > 0 ? c.width : w - x;
        header.items.push_back(Item::Label({x, 0, width - 1, 5}, c.caption, FontSpec{8, true}));
        Item item = Item::Field({x, 0.3, width - 1, 5}, c.field, c.format, FontSpec{8});
        // Only the notes column wraps, so long notes grow the detail row instead of being cut off.
        if (QLatin1String(c.field) == QLatin1String("PIET_PIEZ")) item.wrap();
        detail.items.push_back(item);
        x += width;
    }
    header.items.push_back(Item::HLine(0, 6, w));
    d.columnHeader = header;
    d.detail = detail;
    d.pageFooter = Band(BandKind::PageFooter, 6,
                        {Item::Label({0, 1, w, 5}, "{date} {time}", FontSpec{7}, Qt::AlignRight)});
    // A project without works prints its header alone.
    d.emptyText.clear();
    return d;
}

}  // namespace dx::projects
