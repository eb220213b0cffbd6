#pragma once

#include "data/Dataset.h"

namespace dx::db {
class Database;
}

namespace dx::upcoming {

/// The data module of "Gaidāmie darbi": the list (`ibqGaidamie`, read through
/// the filter and order of upcoming::UpcomingListQuery) and the clients and
/// agents its filter offers.
class TGaidamieDati {
public:
    explicit TGaidamieDati(db::Database& db);
    TGaidamieDati(const TGaidamieDati&) = delete;
    TGaidamieDati& operator=(const TGaidamieDati&) = delete;

    db::Database& database() { return m_db; }

    data::Dataset ibqKlienti;
    data::Dataset ibqAgenti;
    data::Dataset ibqGaidamie;

private:
    db::Database& m_db;
};

}  // namespace dx::upcoming
