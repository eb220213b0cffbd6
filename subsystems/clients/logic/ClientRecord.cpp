/*
 * Holds the client card's rules: the values a new client starts with, the name and
 * registration-number checks, a contract-type summary built from seven flag columns, and a guarded
 * delete. The checks return Check results naming the control to focus. IsReferenced is also used
 * by DeleteAgent, and both deletes run it inside WriteAndCommit before removing any row.
 */
#include "clients/logic/ClientRecord.h"

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"

namespace dx::clients {

QVariantMap NewClientValues() {
    return {{"ISBANKA", 1},
            {"ISKLGRUPA", 1},
            {"ISLICENC", 1},
            {"ATLAUTIEAGENTI", QStringLiteral("1,")},
            {"PIRCEJS", QStringLiteral("T")}};
}

Check CheckClientName(const QString& name) {
    if (name.isEmpty()) return Check::Error("Nav klienta nosaukuma!", controls::Name);
    return Check::Ok();
}

Check CheckRegNrFormat(const QString& regNr) {
    // An empty number passes. Any other number needs exactly 13 characters and must start with
    // "LV".
    if (!regNr.isEmpty() && (regNr.size() != 13 || !regNr.startsWith("LV")))
        return Check::Error("Reģistrācijas Nr. formāts ir LVxxxxxxxxxxx", controls::RegNr);
    return Check::Ok();
}

bool RegNrTaken(db::Database& db, const QString& regNr) {
    db::Statement st(db, "SELECT FIRST 1 ISN FROM N_KLIENT WHERE REGNR = :NR OR REGNR = :PART");
    // mid(3, 9) takes characters 4 to 12. On a shorter text it takes whatever remains. Both values
    // are bound, not spliced into the text.
    st.set("NR", regNr).set("PART", regNr.mid(3, 9));
    return !st.scalar().isNull();
}

QString RegNrTakenQuestion() { return "Klients ar tādu Reg.Nr. jau eksistē, vai saglabāt?"; }

const QStringList& ContractColumns() {
    static const QStringList columns = {"LIG_APK_DAT",  "LIG_APK_KASES", "LIG_APK_PROG",
                                        "LIG_UZT_DAT",  "LIG_UZT_KASES", "LIG_UZT_PROG",
                                        "LIG_SPEC"};
    return columns;
}

QString ContractTypesText(const QVariantMap& client) {
    static const QStringList names = {"Apkalpe(datoru)",    "Apkalpe(kases)",
                                      "Apkalpe(programmas)", "Uzturēšana(datoru)",
                                      "Uzturēšana(kases)",   "Uzturēšana(programmas)",
                                      "Speciālie līgumi"};
    QStringList types;
    for (int i = 0; i < ContractColumns().size(); ++i) {
        const QVariant v = client.value(ContractColumns()[i]);
        // A null column, or any value other than 1, leaves the type out. names[i] pairs with
        // ContractColumns()[i], so LIG_APK_DAT and LIG_SPEC set give "Apkalpe(datoru),Speciālie
        // līgumi".
        if (!v.isNull() && v.toInt() == 1) types << names[i];
    }
    return types.join(',');
}

QString CannotDeleteClientText() {
    return "Nevar izdzēst klientu! Ir atrasti ieraksti ar so klientu.";
}

bool IsReferenced(db::Database& db, const QList<Reference>& references, int key) {
    for (const Reference& r : references) {
        // Table and column come from the caller's fixed list and are formatted into the text,
        // while the key is bound. The loop stops at the first table that names the key, and an
        // empty list gives false.
        db::Statement st(db, QString("SELECT FIRST 1 1 FROM %1 WHERE %2 = :KEY")
                                 .arg(QLatin1String(r.table), QLatin1String(r.column)));
        st.set("KEY", key);
        if (!st.scalar().isNull()) return true;
    }
    return false;
}

bool DeleteClient(db::Database& db, int client) {
    // The units go with their client; every other record keeps it.
    static const QList<Reference> references = {
        {"O_SERVIS_PIET", "ISKLIENT"}, {"O_SERVIS_IZP", "ISKLIENT"},  {"O_REALIZ_PIET", "ISKLIENT"},
        {"O_REALIZ_IZP", "ISKLIENT"},  {"O_SN", "ISKLIENT"},          {"O_SN", "ISPIRCEJS"},
        {"O_DOKREG_HEAD", "ISKLIENT"}, {"O_PROJEKTI", "ISKLIENT"},    {"O_PAVADZ", "ISKLIENT"},
        {"O_PAVOUT", "ISKLIENT"},      {"O_PASPAV", "ISKLIENT"},      {"O_SPECCENAS", "ISKLIENT"},
    };
    if (client <= 1) return false;
    bool deleted = false;
    data::WriteAndCommit(db, [&] {
        if (IsReferenced(db, references, client)) return;
        // The units go first, in the same WriteAndCommit call as the reference check.
        db::Statement units(db, "DELETE FROM N_KL_STRV WHERE ISKLIENT = :ISN");
        units.set("ISN", client).execute();
        db::Statement row(db, "DELETE FROM N_KLIENT WHERE ISN = :ISN");
        row.set("ISN", client).execute();
        deleted = row.affectedRows() > 0;
    });
    return deleted;
}

}  // namespace dx::clients
