#pragma once

#include <QString>
#include <QVariantMap>

namespace dx::data {

/// A piece of SQL built by the program together with the values of its
/// ":NAME" parameters. The text holds only fixed fragments and integer keys;
/// every value the user typed or picked travels in `params`, so the caller
/// sets each of them on the statement or dataset that runs the text.
struct SqlFragment {
    QString text;
    QVariantMap params;  ///< parameter name (without ":") -> value

    bool operator==(const SqlFragment&) const = default;
};

}  // namespace dx::data
