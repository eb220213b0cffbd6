/*
 * Adds a before-post hook that, on inserts only, either sets `field` to a new key or moves the
 * table's generator past its keys.
 */
#include "data/NewKeys.h"

#include "data/Dataset.h"
#include "db/Keys.h"

namespace dx::data {

void UseNewKeys(Dataset& record, const QString& table, const QString& field) {
    record.addHook(DatasetEvent::BeforePost, [table, field](Dataset& ds) {
        if (ds.state() != DatasetState::Insert) return;
        if (field.isEmpty())
            db::MoveKeyGeneratorPastKeys(ds.database(), table);
        else
            ds.setValue(field, db::NewKey(ds.database(), table));
    });
}

}  // namespace dx::data
