#include "core/TData.h"

#include "db/DbError.h"
#include "db/Statement.h"
#include "db/TextBlobs.h"
#include "db/Transaction.h"
#include "schema/Schema.h"
#include "settings/SettingsStore.h"

namespace dx::core {
namespace {

const char kConnectionSection[] = "Connection";

}  // namespace

TData::~TData() { Disconnect(); }

QString TData::ConnectionUser() {
    const QString user = settings::ReadSettingString("User", kConnectionSection);
    return user.isEmpty() ? QStringLiteral("SYSDBA") : user;
}

QString TData::ConnectionPassword() {
    // No password is built in: a server the settings give none refuses the
    // login, and the message says where the password goes.
    return settings::ReadSettingString("Password", kConnectionSection);
}

void TData::Connect(const QString& location) {
    Disconnect();
    // An older database keeps its text blobs as sub-type 0: they are read
    // and written as text all the same.
    static const bool textBlobsKnown = [] {
        db::SetTextBlobColumns(schema::textBlobColumns());
        return true;
    }();
    (void)textBlobsKnown;
    db::ConnectParams params;
    params.location = location;
    params.user = ConnectionUser();
    // The embedded engine needs no password; a server gets the configured one.
    if (db::Database::isServerLocation(location)) params.password = ConnectionPassword();
    // The server role that holds the program's grants (dorvinex-db serve).
    params.role = settings::ReadSettingString("Role", kConnectionSection);
    // Values not set keep the access layer's defaults.
    if (const int s = settings::ReadSettingInt("ConnectTimeout", kConnectionSection); s > 0)
        params.connectTimeout = s;
    if (const int s = settings::ReadSettingInt("AnswerTimeout", kConnectionSection); s > 0)
        params.answerTimeout = s;
    m_db = db::Database::attach(params);
}

void TData::Disconnect() {
    if (!m_db) return;
    try {
        m_db->detach();
    } catch (const db::DbError&) {
        // The connection is gone either way; a new one is opened next.
    }
    m_db.reset();
}

db::Database& TData::Database() {
    if (!m_db) throw db::DbError("connection", "Nav savienojuma ar datu bāzi.");
    return *m_db;
}

void TData::UseDatabase(std::unique_ptr<db::Database> database) {
    Disconnect();
    m_db = std::move(database);
}

void TData::CommitWork() { Database().defaultTransaction().commitWork(); }
void TData::RollbackWork() { Database().defaultTransaction().rollbackWork(); }

void TData::ReleaseIdleTransaction() {
    if (!IsConnected()) return;
    db::Transaction& writes = m_db->defaultTransaction();
    if (!writes.isActive() || writes.hasUncommittedWork() || writes.openCursors() > 0) return;
    try {
        writes.commit();
    } catch (const db::DbError&) {
        // Nothing of the user's is in it; the next command meets the cause.
    }
}

QVariantMap TData::readFirstRow(const QString& table) {
    db::Statement select(Database(), "SELECT * FROM " + table);
    select.execute();
    QVariantMap row;
    if (select.next())
        for (int i = 0; i < select.columnCount(); ++i) row[select.field(i).name] = select.value(i);
    select.close();
    return row;
}

QVariantMap TData::ReadN_ISI() { return readFirstRow("N_ISI"); }
QVariantMap TData::ReadN_ISI2() { return readFirstRow("N_ISI2"); }

}  // namespace dx::core
