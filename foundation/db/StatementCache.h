#pragma once

#include <QString>
#include <vector>
#include <memory>

#include "db/Statement.h"

namespace dx::db {

/// The preparations of an attachment's statements that are not in use, by
/// their text: a statement made with a text kept here takes its preparation
/// instead of asking the server again. Holds the most recently kept ones
/// (a few of each text); the oldest go, freed on the server, when more are
/// kept. The access layer's own (Statement, Database).
class StatementCache {
public:
    StatementCache();
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    /// A kept preparation of `sql` made on the attachment `generation`, or
    /// nothing. Preparations of other attachments are let go on the way.
    std::unique_ptr<Statement::Engine> take(const QString& sql, unsigned generation);
    /// Keeps a preparation of `sql` (its cursor closed) for the next use.
    void keep(const QString& sql, std::unique_ptr<Statement::Engine> engine);
    /// Lets every kept preparation go (the database's definition changed,
    /// or the attachment ended).
    void clear();

private:
    struct Kept;
    std::vector<Kept> m_kept;  // oldest first
};

}  // namespace dx::db
