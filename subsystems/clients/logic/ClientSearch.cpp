/*
 * Turns the register's search state into the client list query. setField records the field being
 * typed in, and apply adds it to the kept conditions when Enter is pressed. where() renders the
 * conditions as LIKE prefix tests with bound values. ClientListSql combines them with the column
 * list, the two agent-name joins and the selection condition.
 */
#include "clients/logic/ClientSearch.h"

#include "db/Win1257Text.h"

namespace dx::clients {

void ClientSeek::setField(const QString& column, const QString& text) {
    m_column = column;
    m_text = text;
}

void ClientSeek::apply() {
    // Enter on an empty text drops every earlier condition, not just this field's.
    if (m_text.isEmpty()) {
        m_conditions.clear();
        return;
    }
    // Conditions only accumulate, so a column entered twice is tested twice, with AND between the
    // tests.
    if (!m_column.isEmpty()) m_conditions.append({m_column, m_text});
}

void ClientSeek::clear() {
    m_column.clear();
    m_text.clear();
    m_conditions.clear();
}

namespace {

// Room for a search field's text with every character escaped.
constexpr int kMaxPattern = 2 * kSeekFieldLength + 1;

}  // namespace

data::SqlFragment ClientSeek::where() const {
    data::SqlFragment f;
    QStringList parts;
    int n = 0;
    for (const Condition& c : m_conditions) {
        // Each condition gets its own parameter, SEEK1 first. The cast width is 2 × 60 + 1 = 121:
        // a 60-character text with every character escaped, plus the final "%".
        const QString name = QString("SEEK%1").arg(++n);
        // The column is one of the program's four names, never typed.
        // The pattern may be longer than the column (escapes, the final "%").
        parts << QString("UPPER(%1) LIKE CAST(:%2 AS VARCHAR(%3)) ESCAPE '\\'")
                     .arg(db::Win1257Text("N_K." + c.column), name)
                     .arg(kMaxPattern);
        f.params.insert(name, LikePrefixPattern(c.text));
    }
    f.text = parts.join(" AND ");
    return f;
}

QString LikePrefixPattern(const QString& text) {
    QString escaped;
    // Example: "50%_a" becomes "50\%\_A%". Upper-casing the pattern matches the UPPER applied to
    // the column.
    for (const QChar ch : text.toUpper()) {
        if (ch == '\\' || ch == '%' || ch == '_') escaped += '\\';
        escaped += ch;
    }
    return escaped + '%';
}

bool StartsWithIgnoringCase(const QString& value, const QString& text) {
    return value.startsWith(text, Qt::CaseInsensitive);
}

const QStringList& ClientColumns() {
    // clang-format off
    static const QStringList columns = {
        "ISN", "ISNDOS", "ISKLGRUPA", "ISLICENC", "ISBANKA", "ISKLAGENTS", "ISAGENTS", "ISAGENTS2",
        "GNOS", "MAKSATAJS", "PVNKODS", "REGNR", "VALSTS", "KORKONTS", "KONTS", "TELEFONS",
        "MOBTELEFONS", "FAKSS", "ADRESE", "ADRESE2", "SANEMPERSONA", "UZGLVIETA", "PASTINDEKS",
        "KONSIGN", "LIGNO", "LIGLIDZ", "LIGDAUDZ", "LIG_APK_DAT", "LIG_APK_KASES", "LIG_APK_PROG",
        "LIG_SPEC", "LIG_UZT_DAT", "LIG_UZT_KASES", "LIG_UZT_PROG", "NEAPMPAVSK", "MAXPAVSUM",
        "ATLGRUPA", "ATLAIDE", "TARAKG", "SODPROC", "FREELICENC", "APMAKSVEID", "TRANSPIZM",
        "FASESIZM", "KLMAINCEN", "BANKNR", "MAXPARADS", "PIECPROC1", "PIECPROC2", "LSPROC1",
        "LSPROC2", "CENUGRUPA", "SAKATLSUM", "SAKATLAPM", "SAKATLDAT", "PILNPASUT", "KLKOMENT",
        "MAXKAVETDIENAS", "KLKOMENTFREE", "KLSPECPZIZSKATS", "NELAUT_IZRAKSTIT", "ATLAUTIEAGENTI",
        "ATLAIDE_PAP", "ATLAIDE_NO", "ATLAIDE_LIDZ", "LIGUMS", "E_MAIL", "PINKODS", "IDKODS",
        "NAVAPGRNOD2", "SPECPVNLIKME", "IETEICCENNR", "LIGNR", "KATEGORIJA", "PIRCEJS", "PIEGADAT",
    };
    // clang-format on
    return columns;
}

data::SqlFragment ClientListSql(const ClientSeek& seek, const QString& selectionCondition) {
    QStringList select;
    for (const QString& c : ClientColumns()) select << "N_K." + c;
    data::SqlFragment where = seek.where();
    QStringList conditions;
    if (!where.text.isEmpty()) conditions << where.text;
    // The parentheses keep an OR inside the selection condition from mixing with the search
    // conditions.
    if (!selectionCondition.isEmpty()) conditions << "(" + selectionCondition + ")";
    data::SqlFragment f;
    f.params = where.params;
    // The LEFT JOINs keep clients that have no first or second agent, and their agent names come
    // back null.
    f.text = "SELECT " + select.join(", ") +
             ", A1.GNOS AGENTS_GNOS, A2.GNOS AGENTS2_GNOS"
             " FROM N_KLIENT N_K"
             " LEFT JOIN N_AGENTS A1 ON A1.ISN = N_K.ISAGENTS"
             " LEFT JOIN N_AGENTS A2 ON A2.ISN = N_K.ISAGENTS2";
    // No WHERE is added when there is neither a search nor a selection condition.
    if (!conditions.isEmpty()) f.text += " WHERE " + conditions.join(" AND ");
    f.text += " ORDER BY " + db::LatvianOrder("N_K.GNOS");
    return f;
}

}  // namespace dx::clients
