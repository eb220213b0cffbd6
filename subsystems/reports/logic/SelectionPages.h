#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "reports/logic/Selection.h"

namespace dx::db {
class Database;
}

namespace dx::reports {

/// How a page's quick search finds a row.
enum class QuickSearch { None, Prefix, PrefixAnyCase, Goods, WholeValue };

/// One page of the selection builder: its tab, list statement and search.
struct PageSetup {
    SelectionPage page;
    QString objectName;
    QString caption;
    QString sql;  ///< key column ISN, name column GNOS (goods: ARTIKULS to ARTIKULS6 too)
    bool quoted = false;
    QuickSearch search = QuickSearch::None;
    QString searchCaption;
    QString progress;  ///< the status text while the page is collected
    QString subgroupTable;  ///< "Iezīmēt apakšgrupas" walks this table's tree
};

/// Every page, in the order the builder collects them.
const std::vector<PageSetup>& SelectionPageSetups();
const PageSetup& SetupOf(SelectionPage page);

/// The rows of a page's list; `articles` gets each row's further columns
/// (the goods' article codes ARTIKULS to ARTIKULS6, trimmed).
std::vector<ListRow> ReadPageRows(db::Database& db, const PageSetup& setup,
                                  std::vector<QStringList>* articles = nullptr);

/// The keys of every group below `isn` in the tree of `table` (N_PRGRUP or
/// N_KLGRUP, by ISPARENT), depth first, without `isn` itself; a loop in the
/// tree is walked once.
QStringList SubgroupKeys(db::Database& db, const QString& table, const QString& isn);

/// The index of the first row whose name starts with `prefix`, or -1.
int FindPrefix(const std::vector<ListRow>& rows, const QString& prefix, bool caseSensitive);

/// The goods page's quick search, without case: the first row one of whose
/// article codes (`articles`, ARTIKULS to ARTIKULS6) is `text`, else the
/// first whose name begins with it; -1 for none or an empty text. The list
/// is in memory already, so typing reads nothing more.
int FindGoods(const std::vector<ListRow>& rows, const std::vector<QStringList>& articles,
              const QString& text);

}  // namespace dx::reports
