/*
 * Helpers for the execution sheet dataset O_SERVIS_IZP. They build and reopen the sheet list, read
 * a sheet's values for its save, and fill a freshly appended sheet from a request, from new-sheet
 * values or from a copy. Other helpers run direct selects for a sheet's keys and a client's name.
 * Each fill function expects the caller to have called `append()` first and only writes values.
 * The list helpers keep the current row by ISN across a reopen.
 */
#include "service/SheetData.h"

#include "data/Dataset.h"
#include "db/Statement.h"
#include "service/TServisaPietDati.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/RequestFilter.h"

namespace dx::service {
namespace {

// Turns a field into an optional int. A null field gives nullopt, and so does text that does not
// convert. For example, "12" gives 12 and "abc" gives nullopt.
std::optional<int> intValue(data::Dataset& ds, const QString& field) {
    const QVariant v = ds.value(field);
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? std::optional<int>(i) : std::nullopt;
}

QString text(data::Dataset& ds, const QString& field) { return ds.value(field).toString(); }

}  // namespace

data::ListQuery SheetListQuery() {
    data::ListQuery query(kIzpListSql, SheetOrders());
    // The list's date range works on O_SERVIS_IZP.DATUMS, between the parameters IF_DAT_NO and
    // IF_DAT_LIDZ.
    query.addDateRange({"O_SERVIS_IZP", "DATUMS", "IF_DAT_NO", "IF_DAT_LIDZ"});
    return query;
}

QString SheetListSql(const QString& filterText, const QString& sortText) {
    data::ListQuery query = SheetListQuery();
    // The filter text is set with no values, so any parameters it contains stay unbound in the
    // returned SQL.
    query.setFilter({filterText, {}});
    query.restoreOrder(sortText);
    return query.sql();
}

void RefreshSheetList(data::Dataset& sheets, const data::ListQuery& query, SheetPlace place) {
    // The ISN is read before `close()`, because the row is gone after it. A closed list or one
    // with no current row gives 0.
    const int current = sheets.isOpen() && sheets.currentRow() >= 0 ? sheets.value("ISN").toInt() : 0;
    sheets.close();
    query.applyTo(sheets);
    sheets.open();
    // With 0 nothing is located, so the reopened list stays on its first row.
    if (current > 0)
        sheets.locate("ISN", current, place == SheetPlace::KeepIfNear ? data::kNearRows : -1);
}

SheetValues ReadSheetValues(data::Dataset& s, const SheetTimes& times, const QString& kindName) {
    SheetValues v;
    v.isn = s.value("ISN").toInt();
    v.date = s.value("DATUMS").toDate();
    v.orderDate = s.value("PASUT_DAT").toDate();
    v.client = intValue(s, "ISKLIENT");
    v.agent = intValue(s, "ISAGENTS");
    v.kind = intValue(s, "DATU_VEIDS");
    v.kindName = kindName;
    v.department = intValue(s, "ISNODALA");
    v.notes = text(s, "PIEZIMES");
    v.orderNumber = text(s, "PASUT_NR");
    v.orderItem = text(s, "PASUT_PUNKTS");
    v.times = times;
    v.routeSheetNumber = intValue(s, "MARS_LAPAS_NUM");
    v.km = intValue(s, "KM");
    return v;
}

void FillRouteSheet(data::Dataset& request, data::Dataset& sheet, const QDate& today) {
    sheet.setValue("ISAGENTS", request.value("ISIZPILDITAJS"));
    for (const char* field : {"ISKLIENT", "ISNODALA", "ADRESE", "TELEFONS", "PERSONA"})
        sheet.setValue(field, request.value(field));
    sheet.setValue("DATUMS", today);
    const QString planTime = request.value("PLAN_LAIKS").toString();
    sheet.setValue("TIME_START", planTime);
    const QVariant duration = request.value("PLAN_ILGUMS");
    // A null PLAN_ILGUMS is passed as nullopt rather than 0.
    const QString end = RouteSheetEnd(
        planTime, duration.isNull() ? std::nullopt : std::optional<double>(duration.toDouble()));
    // When RouteSheetEnd gives an empty text, TIME_END keeps the value the append gave it.
    if (!end.isEmpty()) sheet.setValue("TIME_END", end);
    sheet.setValue("ISPARENT", request.value("ISN"));
    sheet.setValue("ISPARENT_FLAG", QStringLiteral("SP"));
    sheet.setValue("PASUT_NR", request.value("NUMURS"));
    sheet.setValue("PASUT_DAT", request.value("DATUMS"));
    sheet.setValue("PASUT_PUNKTS", QStringLiteral("-"));
    sheet.setValue("DATU_VEIDS", request.value("KONS_VEIDS"));
    // Each pair is {sheet field, request field}: the sheet's change flag takes the request's
    // column of the same system.
    const char* systems[][2] = {{"IZMGREVO", "GREVO"},     {"IZMTALMOR", "TALMOR"},
                                {"IZMBRUDIN", "BRUDIN"},   {"IZMVESKO", "VESKO"},
                                {"IZMDORVINEX", "DORVINEX"}, {"IZMKASVIO", "KASVIO"}};
    for (const auto& pair : systems) sheet.setValue(pair[0], request.value(pair[1]));
    sheet.setValue("PIEZIMES", request.value("PIEZIMES"));
}

void FillNewSheet(data::Dataset& s, const NewSheetValues& v) {
    s.setValue("DATU_VEIDS", v.kind ? QVariant(*v.kind) : QVariant());
    s.setValue("TIME_START", v.timeStart);
    if (!v.timeEnd.isEmpty()) s.setValue("TIME_END", v.timeEnd);
    if (!v.notes.isEmpty()) s.setValue("PIEZIMES", v.notes);
    s.setValue("PASUT_NR", v.orderNumber);
    s.setValue("DATUMS", v.date);
    s.setValue("PASUT_DAT", v.orderDate);
    s.setValue("PASUT_PUNKTS", v.orderItem);
    s.setValue("ISAGENTS", v.agent ? QVariant(*v.agent) : QVariant());
    s.setValue("ISKLIENT", v.client);
    s.setValue("ISNODALA", v.department ? QVariant(*v.department) : QVariant());
}

QVariantMap TakeSheetCopy(data::Dataset& s) {
    QVariantMap copy;
    for (const QString& name : s.fieldNames()) copy.insert(name, s.value(name));
    return copy;
}

void ApplySheetCopy(data::Dataset& s, const QVariantMap& copy) {
    // Keys are upper-cased before the lookup, so "isn" is skipped just like "ISN".
    static const QStringList skipped = {"ISN", "NOR_STATUS", "KLIENTS", "AGENTS", "LAPASVEIDS"};
    for (auto it = copy.cbegin(); it != copy.cend(); ++it) {
        const int f = s.fieldIndex(it.key());
        // Names the target dataset lacks are skipped, so a copy taken from a dataset with other
        // columns still applies.
        if (f < 0 || skipped.contains(it.key().toUpper())) continue;
        const data::Field& field = s.field(f);
        // Calculated and read-only fields are never written, even when the copy holds values for
        // them.
        if (field.calculated || field.readOnly) continue;
        s.setValue(f, it.value());
    }
}

std::optional<SheetKeys> ReadSheetKeys(db::Database& db, int isn) {
    db::Statement select(
        db, "SELECT ISKLIENT, ISAGENTS, DATU_VEIDS, DATUMS FROM O_SERVIS_IZP WHERE ISN = :ISN");
    select.set("ISN", isn).execute();
    if (!select.next()) return std::nullopt;
    // A null key column gives -1, which matches SheetKeys' default for "none".
    auto key = [&](int column) { return select.value(column).isNull() ? -1 : select.value(column).toInt(); };
    SheetKeys keys{key(0), key(1), key(2), select.value(3).toDate()};
    select.close();
    return keys;
}

QString ClientName(db::Database& db, int client) {
    db::Statement select(db, "SELECT GNOS FROM N_KLIENT WHERE ISN = :ISN");
    select.set("ISN", client).execute();
    // When no client has that ISN, no row comes back and the name is empty.
    const QString name = select.next() ? select.value(0).toString() : QString();
    select.close();
    return name;
}

SystemFlags SheetChangedSystems(data::Dataset& s) {
    auto ticked = [&](const char* field) { return Ticked(s.value(field).toInt()); };
    return {ticked("IZMGREVO"),    ticked("IZMTALMOR"),   ticked("IZMVESKO"),
            ticked("IZMBRUDIN"),   ticked("IZMDORVINEX"), ticked("IZMKASVIO")};
}

}  // namespace dx::service
