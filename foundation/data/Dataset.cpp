/*
 * Keeps the rows of one select statement, read page by page, together with a current row and a
 * state of Inactive, Browse, Edit or Insert. Edits are written back through insert, modify and
 * delete statements, whose parameters are bound by field name, by OLD_ field name, or from the
 * dataset's own parameters. prepare builds the field list from the statement's description, or
 * from the refresh statement when rows are narrow. Values that are not read with the list are
 * filled later: calculated fields by a handler for each page, on-demand blobs by a batched IN
 * query, and the rest of a partial row by the refresh statement. A detail follows its master
 * through the master's signals, and a new attachment reopens a list at the row it showed.
 * Wholesale changes of the rows are framed by resetStarting and resetDone.
 */
#include "data/Dataset.h"

#include <exception>
#include <limits>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace dx::data {

// Overrides of the server's field description. An empty optional leaves that attribute as the
// server gave it, so only the attributes that were set replace it, and they survive every rebuild
// of the fields.
struct Dataset::FieldSetup {
    std::optional<QString> displayFormat, editMask, displayLabel;
    std::optional<bool> required, readOnly, visible;
    std::optional<Qt::Alignment> alignment;
};

namespace {

// A parameter named OLD_<field> is bound to the value the field held before the edit (see
// bindRow). The conflict check also uses this prefix to find the key field from the key parameter.
const QString kOldPrefix = QStringLiteral("OLD_");

// A failure that cannot be thrown: errorOccurred, except a lost connection,
// which reaches the user by its own path (db::SetLossHook), once for every
// list that met it.
void reportDbError(Dataset& dataset, const db::DbError& error) {
    if (dynamic_cast<const db::ConnectionLost*>(&error)) return;
    emit dataset.errorOccurred(error.message());
}

}  // namespace

Dataset::Dataset(db::Database& db, const QString& name, QObject* parent)
    : QObject(parent), m_db(db) {
    setObjectName(name);
    // The listener captures this, so the destructor removes it before the dataset goes.
    m_reattachListener = m_db.addReattachListener([this] { onReattached(); });
}

Dataset::~Dataset() {
    m_db.removeReattachListener(m_reattachListener);
    for (auto& c : m_masterConnections) QObject::disconnect(c);
}

// --- Statements and parameters ---------------------------------------------

void Dataset::setSelectSql(const QString& sql) {
    // Dropping the prepared select makes the next prepare rebuild the fields from the new text.
    close();
    m_selectSql = sql;
    m_select.reset();
}

void Dataset::setInsertSql(const QString& sql) {
    m_insertSql = sql;
    m_insert.reset();
}

void Dataset::setModifySql(const QString& sql) {
    m_modifySql = sql;
    m_modify.reset();
    // The conflict check is parsed again from the new text the next time one is needed.
    m_conflict.reset();
    m_conflictParsed = false;
}

void Dataset::setDeleteSql(const QString& sql) {
    m_deleteSql = sql;
    m_delete.reset();
}

void Dataset::setRefreshSql(const QString& sql) {
    m_refreshSql = sql;
    m_refresh.reset();
    if (m_narrow) {  // the fields come from it
        close();
        m_select.reset();
    }
}

void Dataset::setParam(const QString& name, const QVariant& value) {
    // Names are kept upper-cased, so setParam and param ignore case.
    m_params[name.toUpper()] = value;
}

QVariant Dataset::param(const QString& name) const { return m_params.value(name.toUpper()); }

QStringList Dataset::paramNames() {
    // Prepares the select if needed, so this throws DataError when there is no query text.
    prepare();
    return m_select->paramNames();
}

// --- Fields ------------------------------------------------------------------

Dataset::FieldSetup& Dataset::setup(const QString& field) {
    auto& slot = m_setups[field.toUpper()];
    if (!slot) slot = std::make_unique<FieldSetup>();
    return *slot;
}

void Dataset::applySetup(Field& f) const {
    const auto it = m_setups.find(f.name.toUpper());
    if (it == m_setups.end()) return;
    const FieldSetup& s = *it->second;
    if (s.displayFormat) f.displayFormat = *s.displayFormat;
    if (s.editMask) f.editMask = *s.editMask;
    if (s.displayLabel) f.displayLabel = *s.displayLabel;
    if (s.required) f.required = *s.required;
    if (s.readOnly) f.readOnly = *s.readOnly;
    if (s.visible) f.visible = *s.visible;
    if (s.alignment) f.alignment = *s.alignment;
}

// Field settings may come before or after the fields exist; keep them for
// later preparations and apply them to the current list at once.
#define DX_FIELD_SETTER(method, member, type)                                 \
    void Dataset::method(const QString& field, type value) {                  \
        setup(field).member = value;                                          \
        if (const int i = fieldIndex(field); i >= 0) applySetup(m_fields[i]); \
    }
DX_FIELD_SETTER(setDisplayFormat, displayFormat, const QString&)
DX_FIELD_SETTER(setEditMask, editMask, const QString&)
DX_FIELD_SETTER(setDisplayLabel, displayLabel, const QString&)
DX_FIELD_SETTER(setRequired, required, bool)
DX_FIELD_SETTER(setReadOnly, readOnly, bool)
DX_FIELD_SETTER(setVisible, visible, bool)
DX_FIELD_SETTER(setAlignment, alignment, Qt::Alignment)
#undef DX_FIELD_SETTER

void Dataset::addCalculatedField(const QString& name, db::FieldType type, int size) {
    m_calcDecls.push_back({name, type, size});
    m_fieldsDirty = true;
    // Only a prepared dataset that is closed rebuilds now. An open one keeps its fields until its
    // next open, which sees m_fieldsDirty, so the rows it holds keep matching their fields.
    if (m_select && !isOpen()) buildFields();
}

void Dataset::setFieldOrder(const QStringList& names) {
    m_fieldOrder = names;
    m_fieldsDirty = true;
    if (m_select && !isOpen()) buildFields();
}

void Dataset::prepare() {
    // Preparing happens once per select text: the setters that change the text or narrow mode
    // reset m_select to force it again.
    if (m_select) return;
    if (m_selectSql.trimmed().isEmpty())
        throw DataError(QString("Datu kopai \"%1\" nav vaicājuma teksta.").arg(objectName()));
    // The statement is prepared on the read transaction. Each execution chooses its transaction
    // again through readingTransaction.
    m_select = std::make_unique<db::Statement>(m_db, m_db.readTransaction(), m_selectSql);
    buildFields();
}

void Dataset::buildFields() {
    std::vector<Field> fields;
    std::vector<int> columns;
    QStringList sourceNames;  // the statement's own name of each column
    QSet<QString> seen;
    // Blobs can wait only when the select has the key to find them by later.
    const bool canDefer = !m_blobTable.isEmpty() && m_select->fieldIndex(m_blobKey) >= 0;
    // Narrow rows: the fields are the whole record's, and the select reads some.
    if (m_narrow && !m_refresh) {
        if (m_refreshSql.isEmpty())
            throw DataError(
                QString("Datu kopai \"%1\" nav ieraksta nolasīšanas vaicājuma.").arg(objectName()));
        m_refresh = std::make_unique<db::Statement>(m_db, m_db.readTransaction(), m_refreshSql);
    }
    // With narrow rows, each field comes from a refresh column, and column is its position in the
    // list's select, or -1 when the list does not read it. Otherwise field c is select column c.
    const db::Statement& source = m_narrow ? *m_refresh : *m_select;
    for (int c = 0; c < source.columnCount(); ++c) {
        const db::FieldInfo& info = source.field(c);
        const int column = m_narrow ? m_select->fieldIndex(info.name) : c;
        Field f;
        // A name that repeats in the select list gets a suffix, so every
        // field can be reached by name.
        f.name = info.name;
        // For example, a select of A, B, A gives the fields A, B and A_1. If A_1 is taken too, n
        // grows until a free name is found.
        for (int n = 1; seen.contains(f.name.toUpper()); ++n)
            f.name = info.name + "_" + QString::number(n);
        seen.insert(f.name.toUpper());
        f.type = info.type;
        f.size = info.size;
        f.scale = info.scale;
        f.relation = info.relation;
        // A blob is deferred only when the list reads it and it comes from the table named for
        // deferred blobs. Other blobs are read with their rows.
        f.onDemand = canDefer && column >= 0 && f.isBlob() &&
                     f.relation.compare(m_blobTable, Qt::CaseInsensitive) == 0;
        fields.push_back(f);
        columns.push_back(column);
        sourceNames << info.name;
    }
    for (const CalcDecl& decl : m_calcDecls) {
        // A calculated field whose name is already taken is dropped without notice.
        if (seen.contains(decl.name.toUpper())) continue;
        seen.insert(decl.name.toUpper());
        Field f;
        f.name = decl.name;
        f.type = decl.type;
        f.size = decl.size;
        f.calculated = true;
        fields.push_back(f);
        columns.push_back(-1);
        sourceNames << QString();
    }

    // Put the named fields first, in the given order.
    std::vector<int> order;
    // For example, fields A, B, C with the order C, X, A end up as C, A, B: unknown names are
    // skipped, and a field is placed at most once.
    std::vector<bool> placed(fields.size(), false);
    for (const QString& name : m_fieldOrder)
        for (int i = 0; i < int(fields.size()); ++i)
            if (!placed[i] && fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                order.push_back(i);
                placed[i] = true;
                break;
            }
    for (int i = 0; i < int(fields.size()); ++i)
        if (!placed[i]) order.push_back(i);

    // Everything above builds only locals, so a throw leaves the old field list as it was. From
    // here on, the members are replaced.
    m_fieldsDirty = false;
    m_fields.clear();
    m_selectColumn.clear();
    m_fieldIndex.clear();
    m_onDemand.clear();
    m_onDemandColumns.clear();
    m_blobRead.reset();
    for (int i : order) {
        Field f = fields[i];
        // The server's description may be overridden by the dataset's settings.
        applySetup(f);
        if (f.onDemand) {
            m_onDemand.push_back(int(m_fields.size()));
            m_onDemandColumns << sourceNames[i];
        }
        m_fieldIndex.insert(f.name.toUpper(), int(m_fields.size()));
        m_fields.push_back(f);
        // An on-demand field gets no select column even when the select reads it, so the regular
        // row read skips it and loadBlobs fills it later.
        m_selectColumn.push_back(f.onDemand ? -1 : columns[i]);
    }
    m_listSlot.clear();
    m_listSlots = 0;
    if (m_narrow) mapListSlots(*m_select);
    m_readPlan.clear();
    for (int f = 0; f < fieldCount(); ++f)
        if (m_selectColumn[f] >= 0) m_readPlan.emplace_back(m_selectColumn[f], m_narrow ? m_listSlot[f] : f);
}

// Gives each field a place in partial rows. Fields the list reads (on-demand blobs counted by
// their list column) and calculated fields get consecutive slots, and the others get -1 and are
// read later by readRecord. For example, A listed, B not listed and C calculated get the slots 0,
// -1 and 1, with m_listSlots at 2.
void Dataset::mapListSlots(const db::Statement& list) {
    std::vector<bool> used(list.columnCount(), false);
    for (int f = 0; f < fieldCount(); ++f) {
        const int column = m_fields[f].onDemand ? list.fieldIndex(m_fields[f].name) : m_selectColumn[f];
        if (column >= 0) used[column] = true;
        const bool held = column >= 0 || m_fields[f].calculated;
        m_listSlot.push_back(held ? m_listSlots++ : -1);
    }
    // Every list column must belong to a field, since a column that belongs to none would be read
    // into no slot.
    for (int c = 0; c < list.columnCount(); ++c)
        if (!used[c])
            throw DataError(QString("Datu kopas \"%1\" saraksta kolonna \"%2\" nav ieraksta laukos.")
                                .arg(objectName(), list.field(c).name));
    // Key fields must be held by partial rows, because keyValues, locateKey, readRecord and
    // loadBlobs read them from the list's values.
    for (const QString& k : m_keyFields)
        if (const int f = fieldIndex(k); f < 0 || m_listSlot[f] < 0)
            throw DataError(QString("Datu kopas \"%1\" sarakstā nav atslēgas lauka \"%2\".")
                                .arg(objectName(), k));
}

// Returns the field's own cell in a whole row, its list slot in a partial row, or nullptr when a
// partial row does not hold the field.
QVariant* Dataset::cell(Row& row, int f) {
    if (!row.partial) return &row.values[f];
    const int slot = m_listSlot[f];
    return slot < 0 ? nullptr : &row.values[slot];
}

QVariant Dataset::cellValue(const Row& row, int f) const {
    if (!row.partial) return row.values[f];
    const int slot = m_listSlot[f];
    return slot < 0 ? QVariant() : row.values[slot];
}

void Dataset::setNarrowRows(bool on) {
    close();
    // The next prepare rebuilds the fields from the source chosen by the new mode.
    m_narrow = on;
    m_select.reset();
}

void Dataset::setBlobsOnDemand(const QString& table, const QString& keyField) {
    m_blobTable = table;
    m_blobKey = keyField;
    m_fieldsDirty = true;
    if (m_select && !isOpen()) buildFields();
}

const Field& Dataset::field(const QString& name) const { return m_fields.at(requireField(name)); }

int Dataset::fieldIndex(const QString& name) const {
    return m_fieldIndex.value(name.toUpper(), -1);
}

int Dataset::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataError(QString("Datu kopā \"%1\" nav lauka \"%2\".").arg(objectName(), name));
    return i;
}

QStringList Dataset::fieldNames() const {
    QStringList names;
    for (const Field& f : m_fields) names << f.name;
    return names;
}

// --- Opening -----------------------------------------------------------------

void Dataset::open() {
    if (isOpen()) return;
    prepare();
    // The first page is read before resetStarting. A read that fails closes the cursor and throws
    // while the dataset is still closed, with no signals sent.
    if (m_fieldsDirty) buildFields();
    if (isMasterAttached()) {
        // The link values are kept so that onMasterChanged can tell whether the master's row
        // really changed.
        m_linkValues = masterLinkValues();
        for (int i = 0; i < m_linkParams.size(); ++i)
            setParam(m_linkParams[i], m_linkValues.value(i));
    }
    executeSelect();
    std::vector<Row> first;
    m_allFetched = false;
    try {
        first = readRows(m_pageSize);
    } catch (...) {
        m_select->close();
        m_allFetched = true;
        throw;
    }

    emit resetStarting();
    m_rows = std::move(first);
    m_current = m_rows.empty() ? -1 : 0;
    m_state = DatasetState::Browse;
    m_modified = false;
    m_inputErrors.clear();
    emit resetDone();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    runHooks(DatasetEvent::AfterOpen);
}

void Dataset::close() {
    if (!isOpen()) return;
    // The BeforeClose hooks run before anything changes, so a hook that throws leaves the dataset
    // open.
    runHooks(DatasetEvent::BeforeClose);
    emit resetStarting();
    if (m_select) m_select->close();
    m_rows.clear();
    m_boundKeys.clear();
    m_allFetched = true;
    m_current = -1;
    m_state = DatasetState::Inactive;
    m_modified = false;
    m_inputErrors.clear();
    m_saved = Row();
    emit resetDone();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
}

void Dataset::reopen() {
    close();
    open();
}

void Dataset::refresh() {
    if (isEditing()) throw DataError("Vispirms saglabājiet vai atceliet labojumu.");
    if (!isOpen()) {
        open();
        return;
    }
    const int position = m_current;
    // The current row is found again by its key after the reopen. Without a key, or when the key
    // is gone, the same position is used. For example, row 250 with pages of 100 fetches pages
    // until 251 rows are held or the cursor ends, then makes row 250 current, or the last row.
    const QVariantList key =
        (m_current >= 0 && !m_keyFields.isEmpty()) ? keyValues(m_rows[m_current]) : QVariantList();
    reopen();
    if (!key.isEmpty() && locateKey(key)) return;
    if (position > 0) {
        while (rowCount() <= position && fetchMore() > 0) {
        }
        setCurrentRow(std::min(position, rowCount() - 1));
    }
}

bool Dataset::refreshRecord() {
    if (!isOpen() || m_current < 0) return false;
    if (isEditing()) throw DataError("Vispirms saglabājiet vai atceliet labojumu.");
    if (m_refreshSql.isEmpty()) return false;
    return readRecord(m_current);
}

// Binds the row's fields and parameters to the refresh statement and reads one record. The row is
// made whole first, and every non-calculated field the statement has is copied by name. Returns
// false, with the row untouched, when no record comes back. Pending blobs count as read only if
// the statement supplied every on-demand field.
bool Dataset::readRecord(int r) {
    if (!m_refresh)
        m_refresh = std::make_unique<db::Statement>(m_db, m_db.readTransaction(), m_refreshSql);
    db::Statement& st = *m_refresh;
    bindRow(st, m_rows[r], nullptr);
    // readingTransaction lets this read see the rows this connection wrote and has not yet
    // committed.
    st.executeIn(readingTransaction());
    if (!st.next()) {
        st.close();
        return false;
    }
    Row& row = m_rows[r];
    makeWhole(row);
    bool allBlobs = true;
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_fields[i].calculated) continue;
        const int c = st.fieldIndex(m_fields[i].name);
        if (c >= 0)
            row.values[i] = st.value(c);
        else if (m_fields[i].onDemand)
            allBlobs = false;
    }
    st.close();
    if (allBlobs) row.blobsPending = false;
    row.calculated = false;
    emit rowChanged(r);
    return true;
}

void Dataset::makeWhole(Row& row) const {
    if (!row.partial) return;
    // The list's values (calculated ones included) move to their fields.
    std::vector<QVariant> values(m_fields.size());
    for (int f = 0; f < fieldCount(); ++f)
        if (m_listSlot[f] >= 0) values[f] = std::move(row.values[m_listSlot[f]]);
    row.values = std::move(values);
    row.partial = false;
}

void Dataset::completeRow(int r) {
    try {
        if (readRecord(r)) return;
        // Gone from the database: what the list read is all there is.
        makeWhole(m_rows[r]);
    } catch (const db::DbError& e) {
        reportDbError(*this, e);
    }
}

// --- Rows --------------------------------------------------------------------

Dataset::Row Dataset::readCurrentRow(db::Statement& statement) {
    Row row;
    row.partial = m_narrow;
    // A narrow row holds only its list slots, while a full row holds one value per field.
    row.values.resize(m_narrow ? m_listSlots : m_fields.size());
    for (const auto& [column, place] : m_readPlan) row.values[place] = statement.value(column);
    return row;
}

QString Dataset::keyText(const Row& row) const {
    QStringList parts;
    for (const QVariant& v : keyValues(row)) parts << v.toString();
    // A separator keeps multi-part keys apart, so the keys ("1", "23") and ("12", "3") give
    // different texts.
    return parts.join(QChar(0x1f));
}

QVariantList Dataset::keyValues(const Row& row) const {
    QVariantList values;
    for (const QString& k : m_keyFields) {
        const int i = fieldIndex(k);
        values << (i >= 0 ? cellValue(row, i) : QVariant());
    }
    return values;
}

void Dataset::setRowBound(const QString& param, int first) {
    m_boundParam = param.toUpper();
    // A first bound below 1 is raised to 1, so the fourfold widening always has something to grow.
    m_firstBound = std::max(first, 1);
}

void Dataset::executeSelect() {
    m_bound = m_firstBound;
    // The bound parameter is written into m_params before binding, so the select gets it like any
    // other parameter.
    if (!m_boundParam.isEmpty()) m_params[m_boundParam] = m_bound;
    for (const QString& name : m_select->paramNames()) m_select->set(name, m_params.value(name));
    // Rows posted to the previous cursor's list are in this new cursor's
    // rows like any other.
    m_insertedKeys.clear();
    m_boundKeys.clear();
    m_cursorRows = 0;
    m_select->executeIn(readingTransaction());
}

// Reruns the select with four times the bound when the cursor ended after at least m_bound rows,
// meaning the bound may have cut the result short. For example, 100 becomes 400, then 1600; any
// bound above a quarter of INT_MAX becomes INT_MAX and then stops growing. The new cursor starts
// again from its first row, and readRows skips the keys already taken through m_boundKeys.
bool Dataset::widenBound() {
    if (m_boundParam.isEmpty() || !m_select->hasParam(m_boundParam) || m_cursorRows < m_bound ||
        m_bound == std::numeric_limits<int>::max())
        return false;
    m_bound = m_bound > std::numeric_limits<int>::max() / 4 ? std::numeric_limits<int>::max()
                                                            : m_bound * 4;
    m_params[m_boundParam] = m_bound;
    m_select->close();
    m_select->set(m_boundParam, m_bound);
    m_cursorRows = 0;
    m_select->executeIn(readingTransaction());
    return true;
}

std::vector<Dataset::Row> Dataset::readRows(int count) {
    std::vector<Row> rows;
    if (m_allFetched || !m_select) return rows;
    const bool bounded = !m_boundParam.isEmpty();
    // Each turn drains the cursor into the page. When the cursor ends before the page is full, the
    // bound is widened and the loop reads the new cursor.
    for (bool ended = false; int(rows.size()) < count; ended = false) {
        // The page is one call to the engine: from a thread that waits its
        // own way for the server it is read on the attachment's thread at
        // once, not handed over row by row. Nothing here touches a window.
        m_db.call([&] {
            while (int(rows.size()) < count) {
                if (!m_select->next()) {
                    ended = true;
                    break;
                }
                ++m_cursorRows;
                Row row = readCurrentRow(*m_select);
                row.blobsPending = !m_onDemand.empty();
                // A row posted here after the cursor opened may come out of
                // it again; under a larger bound, so do the rows read before.
                if (!m_insertedKeys.isEmpty() && m_insertedKeys.contains(keyText(row))) continue;
                if (bounded) {
                    const QString key = keyText(row);
                    if (m_boundKeys.contains(key)) continue;
                    m_boundKeys.insert(key);
                }
                rows.push_back(std::move(row));
            }
        });
        if (!ended) break;
        if (!widenBound()) {
            m_allFetched = true;
            break;
        }
    }
    return rows;
}

int Dataset::fetchMore(int count) {
    if (!isOpen() || m_allFetched) return 0;
    // A count of zero or less means one page.
    std::vector<Row> rows = readRows(count > 0 ? count : m_pageSize);
    if (rows.empty()) return 0;
    const int first = rowCount();
    const int last = first + int(rows.size()) - 1;
    emit rowsAboutToBeAppended(first, last);
    for (Row& r : rows) m_rows.push_back(std::move(r));
    emit rowsAppended(first, last);
    // The first rows to arrive in an empty list become current, unless an insert holds the current
    // row.
    if (m_current < 0 && !isEditing()) {
        m_current = 0;
        emit currentRowChanged(m_current);
    }
    return int(rows.size());
}

void Dataset::fetchAll() {
    // Pages of at least 1000 rows keep the number of rounds down when the page size is small.
    while (fetchMore(std::max(m_pageSize, 1000)) > 0) {
    }
}

bool Dataset::setCurrentRow(int row) {
    // Asking for the current row again sends no signal. Moving is refused while editing, so the
    // edited row stays current until it is posted or cancelled.
    if (row == m_current) return row >= 0;
    if (row < 0 || row >= rowCount() || isEditing()) return false;
    m_current = row;
    emit currentRowChanged(m_current);
    return true;
}

bool Dataset::first() { return setCurrentRow(0); }

bool Dataset::next() {
    // At the last loaded row, another page is fetched first, so next can go past what has been
    // loaded so far.
    if (m_current + 1 >= rowCount()) fetchMore();
    return setCurrentRow(m_current + 1);
}

bool Dataset::prior() { return m_current > 0 && setCurrentRow(m_current - 1); }

bool Dataset::last() {
    fetchAll();
    return setCurrentRow(rowCount() - 1);
}

bool Dataset::locate(const QString& fieldName, const QVariant& value, int withinRows) {
    if (!isOpen()) return false;
    const int f = requireField(fieldName);
    const QVariant wanted = coerceToField(m_fields[f], value);
    // A negative withinRows means no limit, and rows are fetched as needed. A null value never
    // matches. value() may calculate fields, load blobs or complete rows on the way.
    for (int r = 0; withinRows < 0 || r < withinRows; ++r) {
        if (r >= rowCount() && fetchMore() == 0) return false;
        if (!wanted.isNull() && this->value(r, f) == wanted) return setCurrentRow(r);
    }
    return false;
}

bool Dataset::locateKey(const QVariantList& key, int withinRows) {
    if (!isOpen() || m_keyFields.isEmpty() || key.size() != m_keyFields.size()) return false;
    std::vector<int> fields;
    QVariantList wanted;
    for (int k = 0; k < m_keyFields.size(); ++k) {
        fields.push_back(requireField(m_keyFields[k]));
        wanted << coerceToField(m_fields[fields.back()], key[k]);
    }
    for (int r = 0; withinRows < 0 || r < withinRows; ++r) {
        if (r >= rowCount() && fetchMore() == 0) return false;
        bool match = true;
        for (int k = 0; k < int(fields.size()) && match; ++k)
            match = cellValue(m_rows[r], fields[k]) == wanted[k];
        if (match) return setCurrentRow(r);
    }
    return false;
}

QVariant Dataset::value(int row, int f) {
    if (row < 0 || row >= rowCount() || f < 0 || f >= fieldCount()) return QVariant();
    // Calculated values come first, then deferred blobs, and a partial row is completed only for a
    // field it does not hold.
    if (m_fields[f].calculated && !m_rows[row].calculated) ensureCalculated(row);
    if (m_fields[f].onDemand && m_rows[row].blobsPending) {
        try {
            loadBlobs({row});
        } catch (const db::DbError& e) {
            // Shown where it can be; the row stays unread, so editing it
            // reads (and reports) again instead of writing an empty blob.
            reportDbError(*this, e);
        }
    }
    if (m_rows[row].partial && m_listSlot[f] < 0) completeRow(row);
    return cellValue(m_rows[row], f);
}

QVariant Dataset::value(int row, const QString& field) { return value(row, requireField(field)); }

QVariant Dataset::value(const QString& field) {
    const int f = requireField(field);
    return m_current < 0 ? QVariant() : value(m_current, f);
}

QVariant Dataset::oldValue(const QString& field) {
    const int f = requireField(field);
    // During an edit this is the value from before the edit; during an insert there is none.
    if (m_state == DatasetState::Edit) return m_saved.values[f];
    if (m_state == DatasetState::Insert || m_current < 0) return QVariant();
    return value(m_current, f);
}

void Dataset::setCalcValue(int row, const QString& field, const QVariant& value) {
    const int f = requireField(field);
    // Calculated fields always get a slot in partial rows (see mapListSlots), so cell finds them.
    // No fieldChanged is sent from here.
    if (row < 0 || row >= rowCount()) return;
    *cell(m_rows[row], f) = coerceToField(m_fields[f], value);
}

void Dataset::invalidateCalculated() {
    for (Row& r : m_rows) r.calculated = false;
}

void Dataset::ensureCalculated(int row) {
    // The guard stops a handler that reads calculated values through value() from starting another
    // calculation.
    if (m_inCalc) return;
    // The rows of the page around `row` that still lack their values are
    // calculated together, so a handler can serve them with one query.
    const int begin = row - row % m_pageSize;
    const int end = std::min(begin + m_pageSize, rowCount());
    std::vector<int> rows;
    for (int r = begin; r < end; ++r) {
        if (m_rows[r].calculated) continue;
        // Rows are marked and cleared before the handler runs, so a handler that fails leaves null
        // values instead of running again on every read.
        m_rows[r].calculated = true;
        for (int f = 0; f < fieldCount(); ++f)
            if (m_fields[f].calculated) *cell(m_rows[r], f) = QVariant();
        rows.push_back(r);
    }
    if (!m_calc || rows.empty()) return;
    m_inCalc = true;
    try {
        m_calc(*this, rows);
    } catch (const db::DbError& e) {
        reportDbError(*this, e);
    } catch (const DataError& e) {
        emit errorOccurred(e.message());
    }
    m_inCalc = false;
}

void Dataset::loadBlobsOfPage(int row) {
    if (row < 0 || row >= rowCount() || m_onDemand.empty()) return;
    const int begin = row - row % m_pageSize;
    const int end = std::min(begin + m_pageSize, rowCount());
    std::vector<int> rows;
    for (int r = begin; r < end; ++r)
        if (m_rows[r].blobsPending) rows.push_back(r);
    loadBlobs(rows);
}

void Dataset::loadBlobs(const std::vector<int>& rows) {
    const int key = fieldIndex(m_blobKey);
    if (rows.empty() || key < 0) return;
    if (!m_blobRead) {
        // The statement has kBlobKeys markers and is built once. Markers left over in the last
        // batch are bound to null, which matches no key under SQL's IN.
        QStringList columns = QStringList{m_blobKey} + m_onDemandColumns, markers;
        for (int i = 0; i < kBlobKeys; ++i) markers << QString(":K%1").arg(i);
        // Only names from the statement's own description and the table the
        // dataset was given are joined into the text.
        m_blobRead = std::make_unique<db::Statement>(m_db, m_db.readTransaction(),
                                                     "SELECT " + columns.join(", ") + " FROM " +
                                                         m_blobTable + " WHERE " + m_blobKey +
                                                         " IN (" + markers.join(", ") + ")");
    }
    db::Statement& st = *m_blobRead;
    for (size_t from = 0; from < rows.size(); from += kBlobKeys) {
        QHash<QString, std::vector<int>> rowsOfKey;
        for (int i = 0; i < kBlobKeys; ++i) {
            QVariant k;
            if (from + i < rows.size()) {
                k = cellValue(m_rows[rows[from + i]], key);
                // Rows are grouped by key text, so every row that shares a key gets the same
                // blobs.
                rowsOfKey[k.toString()].push_back(rows[from + i]);
            }
            st.set(QString("K%1").arg(i), k);
        }
        // Read everything first: a row is marked read only when the read
        // succeeded, so a failed read can never be posted as empty blobs.
        st.executeIn(readingTransaction());
        std::vector<std::pair<QString, std::vector<QVariant>>> found;
        while (st.next()) {
            std::vector<QVariant> blobs;
            for (size_t b = 0; b < m_onDemand.size(); ++b) blobs.push_back(st.value(int(b) + 1));
            found.emplace_back(st.value(0).toString(), std::move(blobs));
        }
        for (const auto& [k, blobs] : found)
            for (int r : rowsOfKey.value(k))
                for (size_t b = 0; b < m_onDemand.size(); ++b)
                    *cell(m_rows[r], m_onDemand[b]) = blobs[b];
        // Rows whose key was not found count as read too, with their blob fields left null.
        for (const auto& [k, rs] : rowsOfKey.asKeyValueRange())
            for (int r : rs) m_rows[r].blobsPending = false;
    }
}

// --- Editing -----------------------------------------------------------------

void Dataset::setState(DatasetState state) {
    // Input errors are dropped whenever the state leaves Edit or Insert, even if the state does
    // not change.
    if (state != DatasetState::Edit && state != DatasetState::Insert) m_inputErrors.clear();
    if (m_state == state) return;
    m_state = state;
    emit stateChanged(state);
}

void Dataset::edit() {
    if (isEditing()) return;
    if (!isOpen()) throw DataError(QString("Datu kopa \"%1\" nav atvērta.").arg(objectName()));
    if (m_current < 0) throw DataError("Nav ieraksta, ko labot.");
    if (m_modifySql.isEmpty())
        throw DataError(QString("Datu kopu \"%1\" nevar labot.").arg(objectName()));
    runHooks(DatasetEvent::BeforeEdit);
    // The edit starts from the row as it is now, not as the list read it.
    if (m_conflictCheckOn && !m_refreshSql.isEmpty()) refreshRecord();
    // A row that is gone keeps what the list read, made whole so that the edit can set every
    // field.
    if (m_rows[m_current].partial && !readRecord(m_current)) makeWhole(m_rows[m_current]);
    if (m_rows[m_current].blobsPending) loadBlobs({m_current});
    // The copy taken here feeds the OLD_ parameters, cancel, oldValue and the conflict check.
    m_saved = m_rows[m_current];
    m_modified = false;
    setState(DatasetState::Edit);
}

void Dataset::append() { startInsert(rowCount()); }

// Inserts at the current row, or at 0 when there is none.
void Dataset::insert() { startInsert(std::max(m_current, 0)); }

void Dataset::startInsert(int position) {
    if (isEditing()) throw DataError("Vispirms saglabājiet vai atceliet labojumu.");
    if (!isOpen()) throw DataError(QString("Datu kopa \"%1\" nav atvērta.").arg(objectName()));
    if (m_insertSql.isEmpty())
        throw DataError(QString("Datu kopai \"%1\" nevar pievienot ierakstus.").arg(objectName()));
    runHooks(DatasetEvent::BeforeInsert);
    Row row;
    row.values.resize(m_fields.size());
    // Kept so that cancelling the insert returns to the row that was current before.
    m_beforeInsert = m_current;
    emit rowAboutToBeInserted(position);
    m_rows.insert(m_rows.begin() + position, std::move(row));
    emit rowInserted(position);
    m_current = position;
    m_modified = false;
    m_state = DatasetState::Insert;
    emit currentRowChanged(m_current);
    // NewRecord runs with the state already Insert and the new row current, so its hooks can set
    // defaults through setValue. stateChanged follows them.
    runHooks(DatasetEvent::NewRecord);
    emit stateChanged(m_state);
}

void Dataset::setValue(const QString& field, const QVariant& value) {
    setValue(requireField(field), value);
}

void Dataset::setValue(int f, const QVariant& value) {
    if (f < 0 || f >= fieldCount()) throw DataError("Nav tāda lauka.");
    const Field& def = m_fields[f];
    // Calculated fields can be set in any state and do not mark the record as modified.
    if (def.calculated) {
        if (m_current >= 0) *cell(m_rows[m_current], f) = coerceToField(def, value);
        emit fieldChanged(m_current, f);
        return;
    }
    if (!isEditing())
        throw DataError(QString("Datu kopa \"%1\" nav labošanas režīmā.").arg(objectName()));
    if (def.readOnly) throw DataError(QString("Lauku \"%1\" nevar mainīt."), def, objectName());
    const QVariant v = coerceToField(def, value);
    QVariant& slot = m_rows[m_current].values[f];
    // Setting the same value is a no-op with no signal. Null and non-null count as different, even
    // where QVariant's == holds.
    if (slot == v && slot.isNull() == v.isNull()) return;
    slot = v;
    m_modified = true;
    emit fieldChanged(m_current, f);
}

// Each parameter is looked up first as a field, then as OLD_<field>, then among the dataset's
// parameters. For example, :NAME gets the row's NAME, :OLD_ISN the ISN from old (null without old,
// as in an insert), and :USER comes from m_params.
void Dataset::bindRow(db::Statement& st, const Row& row, const Row* old) {
    for (const QString& name : st.paramNames()) {
        int f = fieldIndex(name);
        if (f >= 0) {
            st.set(name, cellValue(row, f));
        } else if (name.startsWith(kOldPrefix) &&
                   (f = fieldIndex(name.mid(kOldPrefix.size()))) >= 0) {
            st.set(name, old ? cellValue(*old, f) : QVariant());
        } else {
            st.set(name, m_params.value(name));
        }
    }
}

db::Statement& Dataset::writeStatement(std::unique_ptr<db::Statement>& slot, const QString& sql) {
    // Each write statement is created once for its text and reused; the setters drop it when the
    // text changes.
    if (!slot) slot = std::make_unique<db::Statement>(m_db, sql);
    return *slot;
}

void Dataset::post() { post({}); }

void Dataset::post(const std::function<void()>& finish) {
    if (!isEditing())
        throw DataError(QString("Datu kopa \"%1\" nav labošanas režīmā.").arg(objectName()));
    // Only the first recorded input error is reported.
    if (!m_inputErrors.isEmpty()) throw DataError(m_inputErrors.first());
    runHooks(DatasetEvent::BeforePost);
    const bool inserting = m_state == DatasetState::Insert;
    // What the row holds before the write: a write or finish that fails puts
    // it back, so the user goes on editing exactly what was typed.
    const Row typed = m_rows[m_current];
    try {
        writeCurrentRow(inserting);
        if (finish) finish();
    } catch (...) {
        m_rows[m_current] = typed;
        emit rowChanged(m_current);
        throw;
    }

    Row& row = m_rows[m_current];
    // The posted key is remembered, so that rows the same cursor delivers later skip this row,
    // which is already shown.
    if (inserting && !m_keyFields.isEmpty()) m_insertedKeys.insert(keyText(row));
    row.calculated = false;
    m_saved = Row();
    m_modified = false;
    setState(DatasetState::Browse);
    emit rowChanged(m_current);
    // The write has already succeeded, so a failed reread is reported instead of thrown.
    if (m_refreshAfterPost && !m_refreshSql.isEmpty()) {
        try {
            refreshRecord();
        } catch (const db::DbError& e) {
            reportDbError(*this, e);
        }
    }
    runHooks(DatasetEvent::AfterPost);
}

void Dataset::verifyNotChangedByOthers() {
    if (!m_conflictCheckOn) return;
    // The parse happens once per modify text, and a null result is remembered too, so a statement
    // of another shape is not parsed again.
    if (!m_conflictParsed) {
        m_conflict = ConflictCheck::ForModifySql(m_modifySql);
        m_conflictParsed = true;
    }
    if (!m_conflict) return;
    // For example, the parameter OLD_ISN names the field ISN, whose value from before the edit is
    // the key. Stored values are converted to the field's type before the comparison, and
    // parameters that are not fields always match.
    const int key = fieldIndex(m_conflict->KeyParam().mid(kOldPrefix.size()));
    m_conflict->Verify(m_db, key >= 0 ? m_saved.values[key] : QVariant(),
                       [&](const QString& param, const QVariant& stored) {
                           const int f = fieldIndex(param);
                           if (f < 0) return true;
                           const QVariant now = coerceToField(m_fields[f], stored);
                           return ConflictCheck::SameValue(m_saved.values[f], now);
                       });
}

void Dataset::writeCurrentRow(bool inserting) {
    Row& row = m_rows[m_current];
    // Required fields are checked before anything reaches the server.
    for (const Field& f : m_fields)
        if (f.required && !f.calculated && row.values[fieldIndex(f.name)].isNull())
            throw DataError(QString("Laukam \"%1\" jābūt vērtībai."), f, objectName());
    // A text longer than its column (set by the program, not typed) is said
    // by the field's name rather than by the server's truncation error.
    for (const Field& f : m_fields) {
        if (f.calculated || !f.isText() || f.size <= 0) continue;
        const QVariant& v = row.values[fieldIndex(f.name)];
        // For example, a field of size 10 holding 11 characters is refused here by its name.
        if (!v.isNull() && v.toString().size() > f.size)
            throw DataError(QString("Lauka \"%1\" teksts ir garāks par %2 zīmēm.")
                                .arg(QStringLiteral("%1"), QString::number(f.size)),
                            f, objectName());
    }

    // The row is checked and locked before the update runs, so a refusal writes nothing.
    if (!inserting) verifyNotChangedByOthers();
    db::Statement& st =
        inserting ? writeStatement(m_insert, m_insertSql) : writeStatement(m_modify, m_modifySql);
    bindRow(st, row, inserting ? nullptr : &m_saved);
    try {
        st.execute();
    } catch (const db::DbError& e) {
        // A row another user holds is refused as any other change of theirs;
        // a new row's key held by another is the numbering's to handle.
        if (!inserting && db::IsUpdateConflict(e)) throw DataError(kChangedByOthers);
        throw;
    }
    // A write that returns columns copies them back into the row by field name. Without any, a
    // modify that touched no row is refused, while an insert is not checked this way.
    if (st.columnCount() > 0 && st.next()) {
        for (int c = 0; c < st.columnCount(); ++c) {
            const int f = fieldIndex(st.field(c).name);
            if (f >= 0) row.values[f] = coerceToField(m_fields[f], st.value(c));
        }
    } else if (!inserting && st.affectedRows() == 0) {
        // The row is gone or its key changed under us: saying "saved" would
        // lose what was typed.
        throw DataError(
            "Ieraksts datu bāzē nav atrasts; iespējams, cits lietotājs to ir izdzēsis.");
    }
}

void Dataset::cancel() {
    if (!isEditing()) return;
    runHooks(DatasetEvent::BeforeCancel);
    // Cancelling an edit brings back the row as it was, and its calculated values are worked out
    // again.
    if (m_state == DatasetState::Edit) {
        m_rows[m_current] = m_saved;
        m_rows[m_current].calculated = false;
        m_saved = Row();
        m_modified = false;
        setState(DatasetState::Browse);
        emit rowChanged(m_current);
    } else {
        const int position = m_current;
        emit rowAboutToBeRemoved(position);
        m_rows.erase(m_rows.begin() + position);
        emit rowRemoved(position);
        m_modified = false;
        m_state = DatasetState::Browse;
        m_inputErrors.clear();
        // For example, an insert started on an empty list removes the only row, and the current
        // row goes back to -1.
        m_current = std::min(m_beforeInsert, rowCount() - 1);
        if (m_current < 0 && !m_rows.empty()) m_current = 0;
        emit currentRowChanged(m_current);
        emit stateChanged(m_state);
    }
    runHooks(DatasetEvent::AfterCancel);
}

void Dataset::setInputError(const QString& field, const QString& message) {
    // Errors reported outside editing are ignored.
    if (isEditing()) m_inputErrors.insert(field.toUpper(), message);
}

void Dataset::clearInputError(const QString& field) { m_inputErrors.remove(field.toUpper()); }

void Dataset::remove() {
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (!isOpen() || m_current < 0) throw DataError("Nav ieraksta, ko dzēst.");
    if (m_deleteSql.isEmpty())
        throw DataError(QString("No datu kopas \"%1\" nevar dzēst.").arg(objectName()));
    // An edit in progress goes through its cancel hooks (which may stop the
    // delete) before the row as read is deleted.
    if (m_state == DatasetState::Edit) cancel();
    runHooks(DatasetEvent::BeforeDelete);
    // A partial row is made whole, so that the delete statement can bind any field.
    if (m_rows[m_current].partial && !readRecord(m_current)) makeWhole(m_rows[m_current]);
    db::Statement& st = writeStatement(m_delete, m_deleteSql);
    // The row is passed as both new and old, so :X and :OLD_X bind the same value.
    bindRow(st, m_rows[m_current], &m_rows[m_current]);
    st.execute();
    const int position = m_current;
    emit rowAboutToBeRemoved(position);
    m_rows.erase(m_rows.begin() + position);
    emit rowRemoved(position);
    // When the last loaded row was deleted, another page is fetched so that the next row can
    // become current.
    if (position >= rowCount()) fetchMore();
    m_current = std::min(position, rowCount() - 1);
    emit currentRowChanged(m_current);
    runHooks(DatasetEvent::AfterDelete);
}

void Dataset::addHook(DatasetEvent event, Hook hook) { m_hooks[event].push_back(std::move(hook)); }

void Dataset::runHooks(DatasetEvent event) {
    const auto it = m_hooks.find(event);
    if (it == m_hooks.end()) return;
    // A hook may add hooks; run the ones present now.
    const std::vector<Hook> hooks = it->second;
    for (const Hook& h : hooks) h(*this);
}

// --- Master and detail -------------------------------------------------------

void Dataset::setMaster(Dataset* master, const QStringList& masterFields,
                        const QStringList& params) {
    for (auto& c : m_masterConnections) QObject::disconnect(c);
    m_masterConnections.clear();
    m_master = master;
    m_masterFields = masterFields;
    // Without parameter names, each link value goes to the parameter named like its master field.
    m_linkParams = params.isEmpty() ? masterFields : params;
    m_linkValues.clear();
    m_attached = master != nullptr;
    if (!master) return;
    m_masterConnections.push_back(connect(master, &Dataset::currentRowChanged, this,
                                          [this](int) { onMasterChanged(false); }));
    m_masterConnections.push_back(
        connect(master, &Dataset::resetDone, this, [this] { onMasterChanged(true); }));
    m_masterConnections.push_back(connect(master, &Dataset::rowChanged, this, [this](int row) {
        if (m_master && row == m_master->currentRow()) onMasterChanged(false);
    }));
}

QVariantList Dataset::masterLinkValues() const {
    QVariantList values;
    for (const QString& name : m_masterFields) {
        QVariant v;
        // A master that is closed or has no current row gives null link values.
        if (m_master && m_master->isOpen() && m_master->currentRow() >= 0) {
            const int f = m_master->fieldIndex(name);
            if (f >= 0) v = m_master->value(m_master->currentRow(), f);
        }
        values << v;
    }
    return values;
}

void Dataset::onMasterChanged(bool force) {
    if (!isMasterAttached() || !isOpen()) return;
    const QVariantList values = masterLinkValues();
    // Only a real change of the link values reopens the detail, unless the reopen is forced.
    if (!force && values == m_linkValues) return;
    // Called from the master's signals: nothing may escape into Qt's dispatch.
    try {
        // While the master reopens at its place with the same link values, the detail keeps its
        // own place as well.
        if (m_master->m_keepingPlace && values == m_linkValues)
            reopenKeepingPlace();
        else
            reopen();
    } catch (const db::ConnectionLost&) {
        // The master's row is current, its rows here cannot be read now. The
        // list stays open without rows, so that it follows its master again
        // once the connection is back (the master reopens on the new
        // attachment, and this list with it, or moves to another row); the
        // loss reaches the user by its own path.
        if (!isOpen()) {
            emit resetStarting();
            m_state = DatasetState::Browse;
            m_allFetched = true;
            emit resetDone();
            emit stateChanged(m_state);
            emit currentRowChanged(m_current);
        }
    } catch (const db::DbError& e) {
        reportDbError(*this, e);
    } catch (const DataError& e) {
        emit errorOccurred(e.message());
    } catch (const std::exception& e) {
        emit errorOccurred(QString::fromUtf8(e.what()));
    } catch (...) {
        emit errorOccurred(
            QString("Neparedzēta kļūda, atverot datu kopu \"%1\".").arg(objectName()));
    }
}

db::Transaction& Dataset::readingTransaction() {
    // Work not yet committed shows only in the transaction that wrote it;
    // without any, the read-only transaction sees the same rows and holds
    // nothing back.
    db::Transaction& writes = m_db.defaultTransaction();
    return writes.hasUncommittedWork() ? writes : m_db.readTransaction();
}

// --- A new attachment ----------------------------------------------------------

void Dataset::onReattached() {
    if (!isOpen()) return;
    // A detail following an open master reopens with it.
    if (isMasterAttached() && m_master->isOpen()) return;
    try {
        reopenKeepingPlace();
    } catch (const db::DbError& e) {
        reportDbError(*this, e);
    } catch (const DataError& e) {
        emit errorOccurred(e.message());
    }
}

// Reads pages into a local vector until the key is found, or, without a key, until the row at
// position is read. found is set to the row's index, or -1. For example, with no key, position 250
// and pages of 100, three pages are read and reading stops at row 250.
std::vector<Dataset::Row> Dataset::readUntil(const QVariantList& key, int position, int& found) {
    found = -1;
    std::vector<int> keyFields;
    QVariantList wanted;
    if (!key.isEmpty())
        for (int k = 0; k < m_keyFields.size(); ++k) {
            keyFields.push_back(requireField(m_keyFields[k]));
            wanted << coerceToField(m_fields[keyFields.back()], key[k]);
        }
    std::vector<Row> rows = readRows(m_pageSize);
    for (int r = 0;; ++r) {
        if (r >= int(rows.size())) {
            if (m_allFetched) return rows;
            for (Row& more : readRows(m_pageSize)) rows.push_back(std::move(more));
            if (r >= int(rows.size())) return rows;
        }
        if (keyFields.empty()) {
            if (r >= position) return rows;
            continue;
        }
        bool match = true;
        for (size_t k = 0; k < keyFields.size() && match; ++k)
            match = cellValue(rows[r], keyFields[k]) == wanted[k];
        if (match) {
            found = r;
            return rows;
        }
    }
}

void Dataset::reopenKeepingPlace() {
    const DatasetState state = m_state;
    const int position = m_current;
    const Row typed = position >= 0 ? m_rows[position] : Row();
    QVariantList key;
    // During an edit the key comes from the row as it was read, because the typed values may have
    // changed the key fields.
    if (!m_keyFields.isEmpty() && state != DatasetState::Insert && position >= 0)
        key = keyValues(state == DatasetState::Edit ? m_saved : typed);

    // The old cursor went with the old attachment; until the new one has
    // its rows the dataset keeps what it shows.
    executeSelect();
    m_allFetched = false;
    std::vector<Row> rows;
    int found = -1;
    try {
        rows = readUntil(key, std::max(position, 0), found);
    } catch (...) {
        m_select->close();
        m_allFetched = true;
        throw;
    }
    // An edit with no key to search for takes back its old position when the new rows reach it.
    if (state == DatasetState::Edit && key.isEmpty() && position < int(rows.size()))
        found = position;

    // The flag is set while the signals go out, so details reopening on this master keep their
    // place too.
    m_keepingPlace = true;
    emit resetStarting();
    m_rows = std::move(rows);
    // The position is clamped to the range 0 to rowCount, so inserting the typed row there is
    // always valid.
    const int clamped = std::clamp(position, 0, rowCount());
    if (state == DatasetState::Browse) {
        // Browse returns to the row found by key, or to the old position clipped to the last row,
        // which is -1 for an empty list.
        m_current = found >= 0 ? found : std::min(clamped, rowCount() - 1);
    } else {
        // The row being edited goes back with its typed values: over the row
        // read again, or, when that is gone, where it was.
        if (found >= 0) {
            // The typed values replace the row read again, so the edit goes on with the new
            // attachment's row.
            m_rows[found] = typed;
            m_current = found;
        } else {
            m_rows.insert(m_rows.begin() + clamped, typed);
            m_current = clamped;
        }
        // The row's calculated values are worked out again for the restored values.
        m_rows[m_current].calculated = false;
    }
    m_state = state;
    emit resetDone();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    m_keepingPlace = false;
}

}  // namespace dx::data
