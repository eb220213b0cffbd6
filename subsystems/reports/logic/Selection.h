#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace dx::reports {

/// One row of a selection page's list: its key and its name.
struct ListRow {
    QString key;
    QString name;
};

/// What one page of the selection builder chose, as the reports use it:
/// nothing (no condition), the chosen keys, or the keys left out ("NOT").
/// Keys are SQL literals already: integer keys as they are, text keys
/// quoted by SqlLiteral.
struct PageValues {
    bool negated = false;
    QStringList keys;
    bool isEmpty() const { return keys.isEmpty() && !negated; }
    bool operator==(const PageValues&) const = default;
};

/// The outcome of collecting a page: its values and its names text.
struct Collected {
    PageValues values;
    QString names;
};

/// A text as an SQL string literal: in single quotes, each quote inside
/// doubled, so that no value can end the literal early. Every report quotes
/// text keys through this.
QString SqlLiteral(const QString& text);

/// A page's choice as values and a names text. `rows` is the list in its
/// order; `chosen` the indexes of the chosen rows in the order they were
/// chosen. All rows chosen (an empty list included) gives no values and
/// "Atlasīti visi"; more than half (and more than one) gives the rows left
/// out, negated, with "Nav :" and a comma before each name; otherwise the
/// chosen rows in choosing order. `listOpen` false gives nothing.
Collected CollectSelection(const std::vector<ListRow>& rows, const std::vector<int>& chosen,
                           bool quoted, bool listOpen = true);

/// The condition on `column` for a page's values: empty for no values,
/// " C NOT IN(k,...) ", " C IN(k,...) " or, for one key, " C=k ".
QString Fragment(const QString& column, const PageValues& values);

/// The pages of the selection builder, in the order it collects them.
enum class SelectionPage {
    Departments,
    GoodsGroups,
    ExtraGroup1,
    ExtraGroup2,
    ExtraGroup3,
    Clients,
    ClientGroups,
    Agents,
    Goods,
    Vehicles,
    OrderNumbers,
    WorkKinds,
    Equipment,
    DocumentKinds,
};
inline constexpr int kSelectionPageCount = 14;

/// The builder's outputs: per page its values and names text, kept until the
/// page is collected again. The fragment accessors give the conditions on
/// the columns the reports test.
class SelectionOutputs {
public:
    const PageValues& values(SelectionPage page) const { return m_values[int(page)]; }
    const QString& names(SelectionPage page) const { return m_names[int(page)]; }
    void set(SelectionPage page, const Collected& collected) {
        m_values[int(page)] = collected.values;
        m_names[int(page)] = collected.names;
    }
    QString fragment(SelectionPage page, const QString& column) const {
        return Fragment(column, values(page));
    }

    QString KlientsExpr() const { return fragment(SelectionPage::Clients, "ISKLIENT"); }
    QString KlientsIsnExpr() const { return fragment(SelectionPage::Clients, "N_KLIENT.ISN"); }
    QString KlGrupaExpr() const { return fragment(SelectionPage::ClientGroups, "ISKLGRUPA"); }
    QString AgentsExpr() const { return fragment(SelectionPage::Agents, "ISAGENTS"); }
    QString PasutNrExpr() const {
        return fragment(SelectionPage::OrderNumbers, "O_SERVIS_IZP.PASUT_NR");
    }
    QString DarbaVeidsExpr() const { return fragment(SelectionPage::WorkKinds, "N_VEIDI.ISN"); }
    QString IekartaExpr() const { return fragment(SelectionPage::Equipment, "N_KLPREC.ISN"); }

private:
    PageValues m_values[kSelectionPageCount];
    QString m_names[kSelectionPageCount];
};

}  // namespace dx::reports
