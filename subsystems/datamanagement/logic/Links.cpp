/*
 * Keeps the parent links between records of the six kinds: who may change them, attaching a child
 * under a parent, detaching it, reading a record's parent and building the tree of its children.
 * Attach and Detach do their writing inside data::WriteAndCommit. Attach locks the child's row,
 * then each row up the parent's chain through ReadLink, before running its single UPDATE; each
 * refusal is thrown as a Refusal and caught as a message. ReadChildren prepares one union
 * statement in the read transaction, and ReadLevel reuses it at every depth, with a set of seen
 * keys stopping revisits.
 */
#include "datamanagement/logic/Links.h"

#include <QDateTime>
#include <set>

#include "core/Session.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace dx::datamanagement {

// Any flag that is none of the six kinds gives false, so such a record can never be linked or
// unlinked.
bool MayChangeLinks(const core::Session& session, const QString& flag) {
    if (flag == "DR") return session.RtDokumentiLabot();
    if (flag == "SP" || flag == "SI") return session.RtServissLabot();
    if (flag == "RP" || flag == "RI") return session.RtRealizLabot();
    if (flag == "PR") return session.RtProjektiLabot();
    return false;
}
namespace {

// The engine's codes of a row another transaction holds: lock conflict,
// deadlock and update conflict.
bool HeldByAnother(const db::DbError& e) {
    return e.engineCode() == 335544345L || e.engineCode() == 335544336L ||
           e.engineCode() == 335544451L;
}

// `found` tells a row that is not there apart from a row without a parent; both leave `parent` at
// its default.
struct Link {
    bool found = false;
    RecordKey parent;  // isn -1: none
};

// Reads the record's link in the default transaction, locking the row.
Link ReadLink(db::Database& db, const RecordKind& kind, int isn, bool lock) {
    db::Statement st(db, "SELECT ISPARENT, ISPARENT_FLAG FROM " + QString::fromLatin1(kind.table) +
                             " WHERE ISN = :ISN" + (lock ? " WITH LOCK" : ""));
    st.set("ISN", isn);
    st.execute();
    Link link;
    if (!st.next()) return link;
    link.found = true;
    const QVariant parent = st.value(0);
    // Null and 0 in ISPARENT both mean no parent. The flag is trimmed so that it compares equal to
    // keys holding plain flags such as "SP".
    if (!parent.isNull() && parent.toInt() != 0)
        link.parent = {parent.toInt(), st.value(1).toString().trimmed()};
    st.close();
    return link;
}

// Thrown inside the write lambda to leave it early. It is not a db::DbError, so in Attach only the
// first catch takes it.
struct Refusal {
    QString message;
};

// The children of one record in one statement, in the order of the kinds.
const QString& ChildrenSql() {
    // Built once, on the first call. Every part gives the same columns (ISN, NUMURS, DATUMS,
    // KLIENTS, DOK_KIND, DOK_SAT), cast to the same types, so the UNION ALL lines up. Kinds
    // without a number column give a null NUMURS, and projects use their own rejection condition.
    static const QString sql = [] {
        const char* notRejected = " AND (NOR_STATUS <> 'T' OR NOR_STATUS IS NULL)";
        auto part = [&](const char* flag, const char* table, const char* number,
                        const char* date, const char* text, const char* condition) {
            const QString t = QString::fromLatin1(table);
            return "SELECT ISN, " + QString::fromLatin1(number) + " NUMURS, " +
                   QString::fromLatin1(date) +
                   " DATUMS, (SELECT N_KLIENT.GNOS FROM N_KLIENT WHERE " + t +
                   ".ISKLIENT = N_KLIENT.ISN) KLIENTS, CAST('" + QString::fromLatin1(flag) +
                   "' AS VARCHAR(3)) DOK_KIND, " + QString::fromLatin1(text) + " DOK_SAT FROM " +
                   t + " WHERE ISPARENT = :ISN AND ISPARENT_FLAG = :FLAG" +
                   QString::fromUtf8(condition);
        };
        const char* notes = "CAST(SUBSTRING(PIEZIMES FROM 1 FOR 30) AS VARCHAR(30))";
        return QStringList{
                   part("SP", "O_SERVIS_PIET", "CAST(NUMURS AS VARCHAR(15))", "DATUMS", notes,
                        notRejected),
                   part("SI", "O_SERVIS_IZP", "CAST(NULL AS VARCHAR(15))", "DATUMS", notes,
                        notRejected),
                   part("RP", "O_REALIZ_PIET", "CAST(NUMURS AS VARCHAR(15))", "DATUMS", notes,
                        notRejected),
                   part("RI", "O_REALIZ_IZP", "CAST(NUMURS AS VARCHAR(15))", "DATUMS", notes,
                        notRejected),
                   part("DR", "O_DOKREG_HEAD", "CAST(INTER_NR AS VARCHAR(15))", "DOK_DATUMS",
                        "CAST(SUBSTRING(DOK_TIPS FROM 1 FOR 30) AS VARCHAR(30))", notRejected),
                   part("PR", "O_PROJEKTI", "CAST(NULL AS VARCHAR(15))", "DATUMS", notes,
                        " AND (STATUSS <> 'Noraidīts' OR STATUSS IS NULL)"),
               }
            .join(" UNION ALL ");
    }();
    return sql;
}

// Example: number " 12 ", client "X", flag "SP" and notes "abc" give "12 <dd.MM.yyyy> X SP 'abc'".
// A blank number adds no leading text, and notes beyond 30 characters are cut.
QString NodeText(const QString& number, const QVariant& date, const QString& client,
                 const QString& flag, const QString& notes) {
    QString text;
    if (!number.trimmed().isEmpty()) text += number.trimmed() + " ";
    text += date.toDateTime().date().toString("dd.MM.yyyy") + " ";
    text += client + " ";
    text += flag + " ";
    text += "'" + notes.left(30) + "'";
    return text;
}

// Reads every row of one level and closes the statement before recursing, because the same
// statement is rebound for each child. A child already in `seen` stays in the list as a leaf but
// is not followed.
void ReadLevel(db::Database& db, db::Statement& st, const RecordKey& record,
               std::set<std::pair<int, QString>>& seen, std::vector<ChildNode>& out) {
    st.set("ISN", record.isn);
    st.set("FLAG", record.flag);
    st.execute();
    while (st.next()) {
        ChildNode node;
        node.key = {st.value(0).toInt(), st.value(4).toString().trimmed()};
        node.text = NodeText(st.value(1).toString(), st.value(2), st.value(3).toString(),
                             node.key.flag, st.value(5).toString());
        out.push_back(node);
    }
    st.close();
    for (ChildNode& node : out) {
        if (!seen.insert({node.key.isn, node.key.flag}).second) continue;
        ReadLevel(db, st, node.key, seen, node.children);
    }
}

}  // namespace

QString Attach(db::Database& db, const RecordKey& child, const RecordKey& parent) {
    // These checks run before any transaction, so they cost no database work.
    if (parent.isn == -1) return kNoFocus;
    if (child.isn == parent.isn && child.flag == parent.flag) return kNotItself;
    const RecordKind* childKind = KindOf(child.flag);
    const RecordKind* parentKind = KindOf(parent.flag);
    if (!childKind || !parentKind) return kMissing;
    QString refusal;
    try {
        data::WriteAndCommit(db, [&] {
            // The child first: while this transaction holds it, nobody can
            // give it a parent, nor walk through it as a parent's chain.
            const Link own = ReadLink(db, *childKind, child.isn, true);
            if (!own.found) throw Refusal{kMissing};
            if (own.parent.isn != -1) throw Refusal{kHasParent};
            std::set<std::pair<int, QString>> seen;
            // Walks up from the parent, locking each row. The walk ends at a top record, at a flag
            // KindOf does not know (kind becomes null), at a missing ancestor or at a stored loop.
            // Example: child A and parent B, whose parent is A: the first step reads B, finds A
            // equal to the child and refuses with kWouldLoop.
            RecordKey at = parent;
            const RecordKind* kind = parentKind;
            while (kind) {
                if (!seen.insert({at.isn, at.flag}).second) break;  // a loop already stored
                const Link up = ReadLink(db, *kind, at.isn, true);
                if (!up.found) {
                    // Only the parent itself being gone refuses; a missing ancestor higher up just
                    // ends the walk, and the attach goes ahead.
                    if (at == parent) throw Refusal{kMissing};
                    break;
                }
                if (up.parent.isn == -1) break;
                if (up.parent == child) throw Refusal{kWouldLoop};
                at = up.parent;
                kind = KindOf(at.flag);
            }
            db::Statement update(db, "UPDATE " + QString::fromLatin1(childKind->table) +
                                         " SET ISPARENT = :ISPARENT,"
                                         " ISPARENT_FLAG = :ISPARENT_FLAG WHERE ISN = :ISN");
            update.set("ISPARENT", parent.isn);
            update.set("ISPARENT_FLAG", parent.flag);
            update.set("ISN", child.isn);
            update.execute();
        });
    } catch (const Refusal& r) {
        refusal = r.message;
    } catch (const db::ConnectionLost&) {
        throw;
    } catch (const db::DbError& e) {
        if (!HeldByAnother(e)) throw;
        refusal = kHeldByAnother;
    }
    return refusal;
}

bool Detach(db::Database& db, const RecordKey& child, const RecordKey& parent) {
    const RecordKind* kind = KindOf(child.flag);
    if (!kind) return false;
    int changed = 0;
    data::WriteAndCommit(db, [&] {
        db::Statement st(db, "UPDATE " + QString::fromLatin1(kind->table) +
                                 " SET ISPARENT = NULL, ISPARENT_FLAG = NULL"
                                 " WHERE ISN = :ISN AND ISPARENT = :ISPARENT"
                                 " AND ISPARENT_FLAG = :ISPARENT_FLAG");
        st.set("ISN", child.isn);
        st.set("ISPARENT", parent.isn);
        st.set("ISPARENT_FLAG", parent.flag);
        st.execute();
        // 0 when the child's row is gone or now points to a different parent, which makes Detach
        // return false.
        changed = st.affectedRows();
    });
    return changed > 0;
}

RecordKey ParentOf(db::Database& db, const RecordKey& record) {
    const RecordKind* kind = KindOf(record.flag);
    // An unknown kind reads nothing and gives the default key.
    if (!kind) return {};
    return ReadLink(db, *kind, record.isn, false).parent;
}

std::vector<ChildNode> ReadChildren(db::Database& db, const RecordKey& record) {
    std::vector<ChildNode> out;
    // An unknown kind gives an empty tree without touching the database.
    if (!KindOf(record.flag)) return out;
    db::Statement st(db, db.readTransaction(), ChildrenSql());
    // The root starts in `seen`, so a link leading back to it is listed once but not followed.
    std::set<std::pair<int, QString>> seen{{record.isn, record.flag}};
    ReadLevel(db, st, record, seen, out);
    return out;
}

}  // namespace dx::datamanagement
