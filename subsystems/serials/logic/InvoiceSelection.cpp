/*
 * Keeps the invoice selection of each invoice kind in its own settings section: dates as whole day
 * numbers, the number and its flag, and the client key and its flag. It also turns a receipt
 * selection into the SQL of the receipt invoice list. The two field tables are built once and
 * shared by restore and store.
 */
#include "serials/logic/InvoiceSelection.h"

#include "settings/ChoiceTable.h"

namespace dx::serials {
namespace {

// Day numbers count from this date: kDayZero itself is 0 and the next day is 1.
const QDate kDayZero(1899, 12, 30);

// A date as a whole day number; a missing one keeps the default.
settings::ChoiceTable<InvoiceSelection>& Day(settings::ChoiceTable<InvoiceSelection>& t,
                                             const char* name, QDate InvoiceSelection::*member) {
    // A stored negative number is rejected, so the date keeps the value it had before restoring.
    return t.Int(
        name, [member](const InvoiceSelection& s) { return int(kDayZero.daysTo(s.*member)); },
        [member](InvoiceSelection& s, int days) { s.*member = kDayZero.addDays(days); },
        [](int days) { return days >= 0 ? std::optional<int>(days) : std::nullopt; });
}

// The dates and the number are the user's; the client and its tick are a
// key of the database, kept for it.
settings::ChoiceTable<InvoiceSelection> MakeChoices(InvoiceKind kind) {
    using S = InvoiceSelection;
    settings::ChoiceTable<S> t(SelectionSection(kind));
    Day(t, "DatumsNo", &S::from);
    Day(t, "DatumsLidz", &S::to);
    t.Text("Numurs", &S::number)
        .Flag("IsNumurs", &S::byNumber)
        .Key("isklient", &S::client)
        .KeyFlag("IsKlientsIsn", &S::byClient, &S::client);
    return t;
}

// Each table is built on first use and then reused for every later call of that kind.
const settings::ChoiceTable<InvoiceSelection>& Choices(InvoiceKind kind) {
    static const auto outgoing = MakeChoices(InvoiceKind::Outgoing);
    static const auto receipt = MakeChoices(InvoiceKind::Receipt);
    return kind == InvoiceKind::Outgoing ? outgoing : receipt;
}

}  // namespace

QString SelectionSection(InvoiceKind kind) {
    return kind == InvoiceKind::Outgoing ? QStringLiteral("SanAtlase")
                                         : QStringLiteral("PiegAtlase");
}

// Both dates default to today, so missing settings give a one-day selection.
InvoiceSelection RestoreInvoiceSelection(InvoiceKind kind, const QDate& today) {
    InvoiceSelection s;
    s.from = s.to = today;
    Choices(kind).Restore(s);
    return s;
}

void StoreInvoiceSelection(InvoiceKind kind, const InvoiceSelection& s) { Choices(kind).Store(s); }

// DATNO is the start of the first day and DATLIDZ the end of the last, so every receipt time on
// either boundary day is included. The number and client conditions are added only when their
// flags are set, and ISN breaks ties in the ordering.
data::SqlFragment ReceiptInvoiceListSql(const InvoiceSelection& s) {
    data::SqlFragment f;
    f.text = QStringLiteral(
        "SELECT O_PAVADZ.DAT_SANEM, N_KLIENT.GNOS, O_PAVADZ.NR_PAVADZ, O_PAVADZ.ISN ISPAVADZ,"
        " O_PAVADZ.ISKLIENT, O_PAVADZ.ISNODALA FROM O_PAVADZ, N_KLIENT"
        " WHERE O_PAVADZ.ISKLIENT = N_KLIENT.ISN"
        " AND O_PAVADZ.DAT_SANEM >= :DATNO AND O_PAVADZ.DAT_SANEM <= :DATLIDZ");
    f.params.insert("DATNO", s.from.startOfDay());
    f.params.insert("DATLIDZ", s.to.endOfDay());
    if (s.byNumber) {
        f.text += " AND O_PAVADZ.NR_PAVADZ = :NUMURS";
        f.params.insert("NUMURS", s.number);
    }
    if (s.byClient) {
        f.text += " AND O_PAVADZ.ISKLIENT = :ISKLIENT";
        f.params.insert("ISKLIENT", s.client);
    }
    f.text += " ORDER BY O_PAVADZ.DAT_SANEM, O_PAVADZ.NR_PAVADZ, O_PAVADZ.ISN";
    return f;
}

}  // namespace dx::serials
