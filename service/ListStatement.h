#pragma once

#include <QString>

#include "service/logic/SqlFragment.h"

namespace dx::data {
class Dataset;
}

namespace dx::service {

/// A list's statement: its base text, then " AND " + the filter's WHERE
/// text and " ORDER BY " + the sort text, each only when not empty.
QString ListStatement(const QString& base, const QString& where, const QString& order);

/// Gives a closed list dataset that statement and the filter's parameter
/// values; the caller opens it.
void SetListStatement(data::Dataset& list, const QString& base, const SqlFragment& filter,
                      const QString& order);

}  // namespace dx::service
