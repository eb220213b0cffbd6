#include "serials/logic/InvoiceSelection.h"

#include "settings/SettingsStore.h"

namespace dx::serials {
namespace {

const QDate kDayZero(1899, 12, 30);

}  // namespace

QString SelectionSection(InvoiceKind kind) {
    return kind == InvoiceKind::Outgoing ? QStringLiteral("SanAtlase")
                                         : QStringLiteral("PiegAtlase");
}

InvoiceSelection RestoreInvoiceSelection(InvoiceKind kind, const QDate& today) {
    const QString section = SelectionSection(kind);
    const QStringList names = settings::ReadSettingNames(section);
    auto has = [&](const char* name) { return names.contains(QString::fromLatin1(name)); };
    InvoiceSelection s;
    s.from = has("DatumsNo") ? kDayZero.addDays(settings::ReadSettingInt("DatumsNo", section))
                             : today;
    s.to = has("DatumsLidz") ? kDayZero.addDays(settings::ReadSettingInt("DatumsLidz", section))
                             : today;
    if (has("Numurs")) {
        s.number = settings::ReadSettingString("Numurs", section);
        s.byNumber = settings::ReadSettingInt("IsNumurs", section) != 0;
    }
    // The client is a key of the database: kept for it.
    if (const int client = settings::ReadSettingInt("isklient", settings::DatabaseSection(section));
        has("isklient") && client > 0) {
        s.client = client;
        s.byClient = settings::ReadSettingInt("IsKlientsIsn", section) != 0;
    }
    return s;
}

void StoreInvoiceSelection(InvoiceKind kind, const InvoiceSelection& s) {
    const QString section = SelectionSection(kind);
    settings::WriteSettingInt(int(kDayZero.daysTo(s.from)), "DatumsNo", section);
    settings::WriteSettingInt(int(kDayZero.daysTo(s.to)), "DatumsLidz", section);
    settings::WriteSettingString(s.number, "Numurs", section);
    settings::WriteSettingInt(s.client, "isklient", settings::DatabaseSection(section));
    settings::WriteSettingInt(s.byNumber ? 1 : 0, "IsNumurs", section);
    settings::WriteSettingInt(s.byClient ? 1 : 0, "IsKlientsIsn", section);
}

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
