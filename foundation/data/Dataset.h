#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/ConflictCheck.h"
#include "data/Field.h"

namespace dx::db {
class Database;
class Statement;
class Transaction;
}  // namespace dx::db

namespace dx::data {

enum class DatasetState { Inactive, Browse, Edit, Insert };

/// Moments at which a dataset runs the hooks added for them. A before-hook
/// may throw (DataError, db::DbError) to stop the operation; the dataset is
/// then left as it was.
enum class DatasetEvent {
    AfterOpen,
    BeforeClose,
    BeforeEdit,
    BeforeInsert,
    NewRecord,  ///< a new row exists and is in insert state: set its defaults here
    BeforePost,
    AfterPost,
    BeforeCancel,
    AfterCancel,
    BeforeDelete,
    AfterDelete,
};

/// The rows of a select statement over one database connection, read on
/// demand, with a current row and the editing cycle of a record: edit or
/// insert, change fields, post through the modify or insert statement, or
/// cancel. Write statements name their values ":FIELD" (the row as edited)
/// and ":OLD_FIELD" (the row as it was read); any other parameter takes the
/// dataset's parameter of that name.
///
/// Rows are fetched in pages from a cursor that stays open: open() reads the
/// first page, and fetchMore() (called by a grid as it scrolls), locate() and
/// last() read further. Calculated fields are filled by a handler for a block
/// of rows at a time, the first time one of those rows is read; blobs may be
/// left in the database until a row's value is used (setBlobsOnDemand).
///
/// A detail dataset follows a master: its parameters take the master's
/// current row's values, and it reopens when that row changes.
///
/// The select runs in the database's read-only transaction, so an open list
/// holds back nothing however long it stays open; the writes run in its
/// default transaction. While that holds writes not yet committed, reads go
/// through it instead, so that a list shows what this connection wrote.
///
/// When the database attaches anew after a lost connection
/// (db::Database::reconnect), an open dataset reopens by itself and returns
/// to the row it was on (by key); a row being edited or inserted stays so,
/// with every value as typed, ready to be posted again.
///
/// Database errors are thrown as db::DbError and misuse as DataError; in both
/// cases the dataset keeps its state (a row being edited stays in edit with
/// its values). Reading a known field never throws: a failed calculation or blob
/// read is reported through errorOccurred. Not thread-safe: one GUI thread
/// uses it. The database must outlive the dataset.
class Dataset : public QObject {
    Q_OBJECT
public:
    using Hook = std::function<void(Dataset&)>;
    /// Fills the calculated fields of the given rows with setCalcValue().
    using CalcHandler = std::function<void(Dataset&, const std::vector<int>& rows)>;

    /// `name` becomes the objectName.
    Dataset(db::Database& db, const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    db::Database& database() { return m_db; }

    // --- Statements and parameters ---------------------------------------

    /// Replaces the select text; an open dataset is closed first.
    void setSelectSql(const QString& sql);
    const QString& selectSql() const { return m_selectSql; }
    void setInsertSql(const QString& sql);
    void setModifySql(const QString& sql);
    void setDeleteSql(const QString& sql);
    /// The statement that reads one row again, by its field parameters.
    void setRefreshSql(const QString& sql);
    const QString& insertSql() const { return m_insertSql; }
    const QString& modifySql() const { return m_modifySql; }
    const QString& deleteSql() const { return m_deleteSql; }
    const QString& refreshSql() const { return m_refreshSql; }

    /// A value for the select statement's parameter `name`, used at the next
    /// open. A detail's link parameters are set from its master instead.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    /// The select statement's parameter names (prepares it).
    QStringList paramNames();

    /// The fields that identify a row (locate by key, keeping the position
    /// on refresh).
    void setKeyFields(const QStringList& fields) { m_keyFields = fields; }
    const QStringList& keyFields() const { return m_keyFields; }

    /// Whether a bound control may put the dataset into edit by itself.
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }

    /// Rows read per page (also the block of rows calculated together).
    void setPageSize(int rows) { m_pageSize = std::max(rows, 1); }
    int pageSize() const { return m_pageSize; }

    /// A select that gives only the first rows of a long list in its order,
    /// as many as its parameter `param` says (so that the server reads no
    /// more than those): each open sets it to `first`; when a cursor ends
    /// after that many rows, the statement runs again with four times as
    /// many and the dataset reads on, leaving out the rows it holds (by the
    /// key fields, which must be set). The statement's rows for a bound must
    /// be among its first rows for a larger bound (ties within its order may
    /// come in any order). An empty `param` reads the statement as it is.
    void setRowBound(const QString& param, int first);

    /// Blob columns of `table` are not read with the rows but when a row's
    /// value is first used, from `table` by `keyField` (a column of the same
    /// name in the select and in the table). Before a row is edited its blobs
    /// are read, so a post never writes a blob it did not read.
    void setBlobsOnDemand(const QString& table, const QString& keyField);
    /// Reads the blobs still missing in the page of rows around `row` with
    /// one statement (what a grid showing a blob column needs).
    void loadBlobsOfPage(int row);
    /// Rows of a long list hold only what the select reads (the columns the
    /// list shows), not whole records: the fields are those of the refresh
    /// statement, which must name every select column, and a row's other
    /// fields are read with it, by key, the first time one of them is used
    /// (the current row shown in a form, an edit, a delete). The key fields
    /// must be among the select's columns. Set before open.
    void setNarrowRows(bool on);
    bool narrowRows() const { return m_narrow; }

    /// Whether a successful post reads the row again with the refresh
    /// statement (so that joined and server-set columns show). Default on.
    void setRefreshAfterPost(bool on) { m_refreshAfterPost = on; }

    /// Whether a post of an edited row refuses to overwrite values another
    /// user changed since the row was read (see ConflictCheck; on by default
    /// for modify statements of the plain "UPDATE ... SET c = :C ... WHERE
    /// key = :OLD_KEY" shape). An edit begins by reading its row again (with
    /// the refresh statement, when there is one), so the user starts from the
    /// values as they are now.
    void setConflictCheck(bool on) { m_conflictCheckOn = on; }

    // --- Fields ------------------------------------------------------------

    /// Declares a calculated field (before open).
    void addCalculatedField(const QString& name, db::FieldType type, int size = 0);
    void setCalcHandler(CalcHandler handler) { m_calc = std::move(handler); }
    /// The fields named here come first, in this order; the rest follow in
    /// the statement's order.
    void setFieldOrder(const QStringList& names);
    void setDisplayFormat(const QString& field, const QString& format);
    void setEditMask(const QString& field, const QString& mask);
    void setDisplayLabel(const QString& field, const QString& label);
    void setRequired(const QString& field, bool on = true);
    void setReadOnly(const QString& field, bool on = true);
    void setVisible(const QString& field, bool on);
    void setAlignment(const QString& field, Qt::Alignment alignment);

    /// Prepares the select statement and builds the field list without
    /// opening. Throws db::DbError for a statement the server refuses.
    void prepare();
    int fieldCount() const { return int(m_fields.size()); }
    const Field& field(int index) const { return m_fields.at(index); }
    /// Throws DataError for an unknown name.
    const Field& field(const QString& name) const;
    /// The index of a field (case-insensitive), or -1.
    int fieldIndex(const QString& name) const;
    QStringList fieldNames() const;

    // --- Opening -------------------------------------------------------------

    /// Runs the select and reads the first page. Does nothing when open.
    void open();
    /// Closes the cursor and forgets the rows; an edit in progress is dropped.
    void close();
    bool isOpen() const { return m_state != DatasetState::Inactive; }
    /// close() and open().
    void reopen();
    /// Runs the select again and returns to the row with the same key (or
    /// the same position). Refused while editing.
    void refresh();
    /// Reads the current row again with the refresh statement. False when
    /// there is no current row or the statement finds none (the row stays).
    bool refreshRecord();

    // --- Rows ----------------------------------------------------------------

    /// Rows read so far.
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool allFetched() const { return !isOpen() || m_allFetched; }
    /// Reads up to `rows` more rows (a page when 0); returns how many came.
    int fetchMore(int rows = 0);
    void fetchAll();

    int currentRow() const { return m_current; }
    /// Makes `row` current. False for a row that does not exist, and while
    /// a row is being edited (post or cancel it first).
    bool setCurrentRow(int row);
    bool first();
    bool next();  ///< reads on when needed; false at the end
    bool prior();
    bool last();  ///< reads every row
    /// Finds the first row whose field equals `value` (read on as needed)
    /// and makes it current. With `withinRows` at 0 or above, looks at no
    /// more than that many rows (a search that must not read a long list
    /// to its end).
    bool locate(const QString& field, const QVariant& value, int withinRows = -1);
    /// The row whose key fields equal `key` (one value per key field);
    /// `withinRows` bounds the search as in locate().
    bool locateKey(const QVariantList& key, int withinRows = -1);

    /// A row's value; a calculated field is filled on first read.
    QVariant value(int row, int field);
    QVariant value(int row, const QString& field);
    /// The current row's value (null when there is none).
    QVariant value(const QString& field);
    bool isNull(const QString& field) { return value(field).isNull(); }
    /// The current row's value as read, before this edit.
    QVariant oldValue(const QString& field);
    QString displayText(int row, int field) {
        return data::displayText(m_fields.at(field), value(row, field));
    }
    /// Sets a calculated field's value (from the calculation handler).
    void setCalcValue(int row, const QString& field, const QVariant& value);
    /// Forgets calculated values so they are filled again when read.
    void invalidateCalculated();

    // --- Editing ------------------------------------------------------------

    DatasetState state() const { return m_state; }
    bool isEditing() const {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }
    /// Whether any field changed since edit or insert began.
    bool isModified() const { return m_modified; }
    /// Whether rows can be changed: open with a modify statement.
    bool canModify() const { return isOpen() && !m_modifySql.isEmpty(); }

    /// Puts the current row into edit. Refused (DataError) when there is no
    /// current row or no modify statement.
    void edit();
    /// A new row after the last row read, in insert state.
    void append();
    /// A new row before the current row, in insert state.
    void insert();
    /// Sets a field of the row in edit or insert (converted to the field's
    /// type). Refused for read-only fields and outside editing.
    void setValue(const QString& field, const QVariant& value);
    void setValue(int field, const QVariant& value);
    /// Writes the row through the insert or modify statement. The values the
    /// statement returns (INSERT ... RETURNING) are taken into the row.
    /// Throws and stays in edit when a hook, a required field or the server
    /// refuses.
    void post();
    /// post() with a last step before the row leaves editing: `finish` runs
    /// after the write statement (the caller commits there). When the write
    /// or `finish` throws, the row stays in edit or insert holding the values
    /// it had before this call (a key taken from the generator is given up),
    /// and the exception is passed on; undoing the write in the database is
    /// the caller's (see WriteRecord).
    void post(const std::function<void()>& finish);
    /// Drops the edit: an edited row gets its read values back, a new row
    /// disappears and the row current before it is current again.
    void cancel();
    /// An input a control could not take into `field` (a date that does not
    /// exist): the field keeps its value and post() refuses with `message`
    /// (DataError) until the control takes a value again or the edit ends.
    void setInputError(const QString& field, const QString& message);
    void clearInputError(const QString& field);
    bool hasInputError(const QString& field) const {
        return m_inputErrors.contains(field.toUpper());
    }
    /// Deletes the current row through the delete statement. An edit in
    /// progress is cancelled first, through its cancel hooks; a new row in
    /// insert state is only dropped (cancel()).
    void remove();

    void addHook(DatasetEvent event, Hook hook);

    // --- Master and detail --------------------------------------------------

    /// Makes this dataset a detail of `master`: parameter `params[i]` (or
    /// `masterFields[i]` when `params` is empty) takes the master current row's
    /// `masterFields[i]`. An open detail reopens when the master moves to a
    /// row with other values, and when the master reopens.
    void setMaster(Dataset* master, const QStringList& masterFields,
                   const QStringList& params = {});
    Dataset* master() const { return m_master; }
    /// Stops following the master (the rows stay as they are).
    void detachMaster() { m_attached = false; }
    /// Follows the master again from its next change; reopen() to catch up now.
    void attachMaster() { m_attached = true; }
    bool isMasterAttached() const { return m_master && m_attached; }

signals:
    /// Around open, close and refresh: every row may change.
    void resetStarting();
    void resetDone();
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended(int first, int last);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    /// Any value of the row may have changed (post, cancel, refresh).
    void rowChanged(int row);
    /// One field of the row being edited changed.
    void fieldChanged(int row, int field);
    void currentRowChanged(int row);
    void stateChanged(dx::data::DatasetState state);
    /// A failure that could not be thrown to a caller (a calculation run from
    /// a grid's painting, a refresh after a successful post, a detail reopening
    /// as its master moves).
    void errorOccurred(const QString& message);

private:
    struct Row {
        std::vector<QVariant> values;
        bool calculated = false;
        bool blobsPending = false;  // its on-demand blobs are not read yet
        bool partial = false;  // holds only the select's fields, by their list slot
    };
    struct FieldSetup;

    FieldSetup& setup(const QString& field);
    void applySetup(Field& field) const;
    void buildFields();
    void mapListSlots(const db::Statement& record);
    /// Where a row keeps field `f`; nullptr when a partial row lacks it.
    QVariant* cell(Row& row, int f);
    QVariant cellValue(const Row& row, int f) const;
    /// Reads row `row` again with the refresh statement; a partial row
    /// becomes whole. False when the statement finds nothing.
    bool readRecord(int row);
    /// Moves a partial row's values to their fields; the rest stay null.
    void makeWhole(Row& row) const;
    /// Makes a partial row whole before one of its other fields is used;
    /// a failure is reported through errorOccurred and the row stays partial.
    void completeRow(int row);
    int requireField(const QString& name) const;
    void runHooks(DatasetEvent event);
    std::vector<Row> readRows(int count);
    /// Runs the select from its first row (the bound at its first value).
    void executeSelect();
    /// A cursor that ended at its bound: runs again with a larger one.
    bool widenBound();
    Row readCurrentRow(db::Statement& statement);
    QString keyText(const Row& row) const;
    QVariantList keyValues(const Row& row) const;
    void bindRow(db::Statement& statement, const Row& row, const Row* old);
    db::Statement& writeStatement(std::unique_ptr<db::Statement>& slot, const QString& sql);
    void writeCurrentRow(bool inserting);
    void verifyNotChangedByOthers();
    void ensureCalculated(int row);
    void loadBlobs(const std::vector<int>& rows);
    void startInsert(int position);
    void setState(DatasetState state);
    void onMasterChanged(bool force);
    QVariantList masterLinkValues() const;
    db::Transaction& readingTransaction();
    void onReattached();
    void reopenKeepingPlace();
    std::vector<Row> readUntil(const QVariantList& key, int position, int& found);

    db::Database& m_db;
    QString m_selectSql, m_insertSql, m_modifySql, m_deleteSql, m_refreshSql;
    std::unique_ptr<db::Statement> m_select, m_insert, m_modify, m_delete, m_refresh;
    QVariantMap m_params;  // upper-case names
    QStringList m_keyFields;
    bool m_autoEdit = true;
    QMap<QString, QString> m_inputErrors;  // field → message, while editing
    bool m_refreshAfterPost = true;
    bool m_conflictCheckOn = true;
    bool m_conflictParsed = false;
    std::unique_ptr<ConflictCheck> m_conflict;
    int m_pageSize = 100;

    std::map<QString, std::unique_ptr<FieldSetup>> m_setups;  // upper-case names
    struct CalcDecl {
        QString name;
        db::FieldType type;
        int size;
    };
    std::vector<CalcDecl> m_calcDecls;
    QStringList m_fieldOrder;
    bool m_fieldsDirty = false;
    CalcHandler m_calc;
    bool m_inCalc = false;

    std::vector<Field> m_fields;
    std::vector<int>
        m_selectColumn;  // per field: its select column, -1 when calculated or on demand
    QString m_blobTable, m_blobKey;
    std::vector<int> m_onDemand;    // on-demand blob fields
    QStringList m_onDemandColumns;  // their names in the select (a repeated name has no suffix)
    std::unique_ptr<db::Statement> m_blobRead;
    static constexpr int kBlobKeys = 100;  // rows one blob read serves
    QHash<QString, int> m_fieldIndex;      // upper-case name -> index
    bool m_narrow = false;
    std::vector<int> m_listSlot;  // per field: its place in a partial row, or -1
    int m_listSlots = 0;          // values a partial row holds
    std::vector<std::pair<int, int>> m_readPlan;  // select column -> place in a row read

    std::vector<Row> m_rows;
    bool m_allFetched = true;
    int m_current = -1;
    DatasetState m_state = DatasetState::Inactive;
    Row m_saved;              // the row being edited, as read
    int m_beforeInsert = -1;  // the current row before insert
    bool m_modified = false;
    QSet<QString> m_insertedKeys;  // rows posted here since open; the cursor may meet them again
    QString m_boundParam;          // the select's bound on its rows, or empty
    int m_firstBound = 0;
    int m_bound = 0;            // the bound of the open cursor
    int m_cursorRows = 0;       // rows the open cursor gave
    QSet<QString> m_boundKeys;  // rows read under a bound: a larger bound gives them again

    std::map<DatasetEvent, std::vector<Hook>> m_hooks;

    QPointer<Dataset> m_master;
    QStringList m_masterFields, m_linkParams;
    QVariantList m_linkValues;
    bool m_attached = false;
    std::vector<QMetaObject::Connection> m_masterConnections;

    int m_reattachListener = 0;
    bool m_keepingPlace = false;  // reopening on a new attachment: details keep theirs too
};

}  // namespace dx::data
