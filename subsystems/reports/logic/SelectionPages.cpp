/*
 * Describes every page of the selection builder and reads the pages' lists. SelectionPageSetups
 * builds the setups once. ReadPageRows runs a page's statement into key and name rows, plus
 * article codes for goods. SubgroupKeys walks a group tree so that subgroups can be marked.
 * FindGoods and FindPrefix serve the quick search over rows already in memory.
 */
#include "reports/logic/SelectionPages.h"

#include <QHash>
#include <QSet>
#include <functional>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"

namespace dx::reports {

const std::vector<PageSetup>& SelectionPageSetups() {
    // A function-local static: it is built on the first call and shared after that, and the
    // language makes its construction happen once even with several threads.
    static const std::vector<PageSetup> setups = [] {
        // Most pages list ISN and GNOS of one table in Latvian name order; later pages replace the
        // statement or other fields after this call.
        const auto plain = [](SelectionPage p, const char* name, const char* caption,
                              const char* table, QuickSearch search, const char* progress) {
            PageSetup s;
            s.page = p;
            s.objectName = name;
            s.caption = QString::fromUtf8(caption);
            s.sql = QStringLiteral("SELECT ISN, GNOS FROM %1 ORDER BY %2")
                        .arg(table, db::LatvianOrder("GNOS"));
            s.search = search;
            s.searchCaption = QStringLiteral("Ātrā meklēšana");
            s.progress = QString::fromUtf8(progress);
            return s;
        };
        using P = SelectionPage;
        // The push order must follow the SelectionPage enumeration, because SetupOf indexes this
        // vector by the page's number.
        std::vector<PageSetup> v;
        v.push_back(plain(P::Departments, "Nodalas", "&Nodaļas", "N_DEPART", QuickSearch::Prefix,
                          "Atlasu nodaļas"));
        v.push_back(plain(P::GoodsGroups, "PrecuGrupas", "Preču &grupas", "N_PRGRUP",
                          QuickSearch::Prefix, "Atlasu preču grupas"));
        // Only the two group pages have a tree for "Iezīmēt apakšgrupas"; every other page leaves
        // subgroupTable empty.
        v.back().subgroupTable = "N_PRGRUP";
        v.push_back(plain(P::ExtraGroup1, "PapildusGrupa1", "Papildus preču grupa - &1",
                          "N_PAPILDGRUP1", QuickSearch::Prefix,
                          "Atlasu papildus preču grupas - 1"));
        v.push_back(plain(P::ExtraGroup2, "PapildusGrupa2", "Papildus preču grupa - &2",
                          "N_PAPILDGRUP2", QuickSearch::Prefix,
                          "Atlasu papildus preču grupas - 2"));
        v.push_back(plain(P::ExtraGroup3, "PapildusGrupa3", "Papildus preču grupa - &3",
                          "N_PAPILDGRUP3", QuickSearch::PrefixAnyCase,
                          "Atlasu papildus preču grupas - 3"));
        v.push_back(plain(P::Clients, "Klienti", "Klie&nti", "N_KLIENT", QuickSearch::Prefix,
                          "Atlasu klientus"));
        v.push_back(plain(P::ClientGroups, "KlientuGrupas", "K&lientu grupas", "N_KLGRUP",
                          QuickSearch::Prefix, "Atlasu klientu grupas"));
        v.back().subgroupTable = "N_KLGRUP";
        v.push_back(plain(P::Agents, "Agenti", "Aģ&enti", "N_AGENTS", QuickSearch::Prefix,
                          "Atlasu aģentus"));
        PageSetup goods = plain(P::Goods, "Preces", "&Preces", "N_KLPREC", QuickSearch::Goods,
                               "Atlasu preces");
        // Columns 2 to 7 hold the article codes that ReadPageRows collects for FindGoods.
        goods.sql =
            "SELECT ISN, GNOS, ARTIKULS, ARTIKULS2, ARTIKULS3, ARTIKULS4, ARTIKULS5,"
            " ARTIKULS6 FROM N_KLPREC ORDER BY " +
            db::LatvianOrder("GNOS");
        goods.searchCaption = QString::fromUtf8("Ātrā meklēšana (artikuls/nosaukums)");
        v.push_back(goods);
        v.push_back(plain(P::Vehicles, "Masinas", "Šoferis/Transporta līdzeklis", "N_MASINA",
                          QuickSearch::None, "Atlasu šoferus"));
        // The table is empty because the statement is replaced below; the order number itself
        // serves as both key and name.
        PageSetup orders = plain(P::OrderNumbers, "PasutNr", "Pasūtījuma nr.", "", QuickSearch::WholeValue,
                                "Atlasu pasūtījuma nr.");
        orders.sql = "SELECT PASUT_NR AS ISN, PASUT_NR AS GNOS FROM O_SERVIS_IZP"
                     " WHERE PASUT_NR IS NOT NULL GROUP BY PASUT_NR";
        // Order numbers are text, so quoted marks these keys as ones to be written as SQL
        // literals.
        orders.quoted = true;
        orders.searchCaption = QString::fromUtf8("Ātrā meklēšana (pasūtījuma nr.):");
        v.push_back(orders);
        PageSetup kinds = plain(P::WorkKinds, "DarbaVeids", "Darba veids", "N_VEIDI",
                               QuickSearch::PrefixAnyCase, "Atlasu darba veidu");
        // There is no ORDER BY here, so work kinds come in whatever order the database returns
        // them.
        kinds.sql = "SELECT ISN, GNOS FROM N_VEIDI";
        kinds.searchCaption = QString::fromUtf8("Ātrā meklēšana:");
        v.push_back(kinds);
        PageSetup devices = plain(P::Equipment, "Iekartas", "Iekārtas", "", QuickSearch::PrefixAnyCase,
                                 "Atlasu iekartas");
        // Only goods that appear as parts on a service sheet are listed, and the grouping lists
        // each of them once.
        devices.sql =
            "SELECT N_KLPREC.ISN, N_KLPREC.GNOS FROM O_SERVIS_IZP, O_DETALAS, N_KLPREC"
            " WHERE (O_SERVIS_IZP.ISN = O_DETALAS.ISSIZP) AND (N_KLPREC.ISN = O_DETALAS.ISPRECE)"
            " GROUP BY N_KLPREC.ISN, N_KLPREC.GNOS ORDER BY " +
            db::LatvianOrder("N_KLPREC.GNOS");
        devices.searchCaption = QString::fromUtf8("Ātrā meklēšana (nosaukums):");
        v.push_back(devices);
        PageSetup docs = plain(P::DocumentKinds, "tbDokumentuTips", "Dokumentu tipi", "",
                              QuickSearch::None, "Atlasu dokumentu tipi");
        // Document kinds are the distinct non-null texts of the document heads, used alike as key
        // and name, and quoted as text like order numbers.
        docs.sql = "SELECT DOK_TIPS AS ISN, DOK_TIPS AS GNOS FROM O_DOKREG_HEAD"
                   " WHERE DOK_TIPS IS NOT NULL GROUP BY 1,2 ORDER BY 1,2";
        docs.quoted = true;
        v.push_back(docs);
        return v;
    }();
    return setups;
}

// at() throws std::out_of_range for a page number outside the vector.
const PageSetup& SetupOf(SelectionPage page) { return SelectionPageSetups().at(int(page)); }

std::vector<ListRow> ReadPageRows(db::Database& db, const PageSetup& setup,
                                  std::vector<QStringList>* articles) {
    db::Statement st(db, db.readTransaction(), setup.sql);
    st.execute();
    std::vector<ListRow> rows;
    while (st.next()) {
        // The key is trimmed; the name is kept as read.
        rows.push_back({st.value(0).toString().trimmed(), st.value(1).toString()});
        // articles grows in step with rows, so articles[i] belongs to rows[i]; a statement with
        // two columns gives empty lists.
        if (!articles) continue;
        QStringList more;
        for (int c = 2; c < st.columnCount(); ++c) more << st.value(c).toString().trimmed();
        articles->push_back(more);
    }
    return rows;
}

// Any table name other than N_KLGRUP reads N_PRGRUP. Root groups, whose ISPARENT is null, are left
// out of the read.
QStringList SubgroupKeys(db::Database& db, const QString& table, const QString& isn) {
    // The whole tree in one read; groups are few.
    db::Statement st(
        db, db.readTransaction(),
        QStringLiteral("SELECT ISN, ISPARENT FROM %1 WHERE ISPARENT IS NOT NULL "
                       "ORDER BY %2")
            .arg(table == "N_KLGRUP" ? "N_KLGRUP" : "N_PRGRUP", db::LatvianOrder("GNOS")));
    st.execute();
    QHash<QString, QStringList> children;
    while (st.next()) children[st.value(1).toString()] << st.value(0).toString();
    // Children are filed under their parent's key in Latvian name order, so each level is walked
    // alphabetically. For example, isn 1 with children 2 and 3, and 4 under 2, gives 2, 4, 3.
    QStringList out;
    // Starting the seen set with isn keeps isn out of the result even when the tree loops back to
    // it.
    QSet<QString> seen{isn};
    // std::function lets the lambda call itself by name.
    const std::function<void(const QString&)> walk = [&](const QString& parent) {
        for (const QString& child : children.value(parent)) {
            if (seen.contains(child)) continue;
            seen.insert(child);
            out << child;
            walk(child);
        }
    };
    walk(isn);
    return out;
}

int FindGoods(const std::vector<ListRow>& rows, const std::vector<QStringList>& articles,
              const QString& text) {
    // An article code must equal the trimmed text as a whole, without case, and it wins over any
    // name prefix.
    const QString code = text.trimmed();
    if (code.isEmpty()) return -1;
    for (int i = 0; i < int(rows.size()) && i < int(articles.size()); ++i)
        for (const QString& article : articles[i])
            if (article.compare(code, Qt::CaseInsensitive) == 0) return i;
    return FindPrefix(rows, text, false);
}

// An empty prefix matches every name, so it gives 0 for a list that is not empty.
int FindPrefix(const std::vector<ListRow>& rows, const QString& prefix, bool caseSensitive) {
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i].name.startsWith(prefix, cs)) return i;
    return -1;
}

}  // namespace dx::reports
