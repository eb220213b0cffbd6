#pragma once

#include <QString>
#include <vector>

namespace dx::test {

/// A user of the firm's database as the earlier program stored it: name and
/// password coded (security::CodeText) in O_USERS' 30 characters.
struct FirmUser {
    int isn;
    QString name;
    QString password;
    int agent;  ///< N_AGENTS key, 0 for none
};
const std::vector<FirmUser>& firmUsers();

/// The firm's existing database, as the earlier program and the warehouse
/// program left it (tests/fixtures/firm: firm-schema.sql, firm-rows.sql,
/// then firmUsers()): character set NONE, blobs of sub-type 0, no indexes
/// but the keys, generators lagging behind MAX(ISN), calendar rows keyed 1,
/// two service requests sharing a number. Never prepared. Made once per
/// version of the files and cached like the template database; copy it
/// (TestDatabase(firmDatabasePath())).
QString firmDatabasePath();

/// firmDatabasePath() after `prepare` (schema::RunPreparation), cached the
/// same way.
QString preparedFirmDatabasePath();

/// A database of this program's first released schema
/// (tests/fixtures/schema-v0/schema.sql) with a few rows of each register
/// and the ADMIN user with the password hash in O_USERS.PASWORD, as that
/// version stored it (password kAdminPassword). Never prepared. Cached the
/// same way.
QString firstSchemaDatabasePath();

}  // namespace dx::test
