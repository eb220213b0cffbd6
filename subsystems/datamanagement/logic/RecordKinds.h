#pragma once

#include <QString>
#include <vector>

namespace dx::datamanagement {

/// One of the six kinds of record that data management lists and links.
/// Every table name that reaches SQL here comes from this fixed table.
struct RecordKind {
    const char* flag;       ///< "DR", "SP", "SI", "RP", "RI", "PR"
    const char* table;      ///< its table
    const char* caption;    ///< its tick box in "Dokumentu veidi"
    const char* legend;     ///< its line in "Apzīmējumi"
    const char* settingKey; ///< its tick box's value in "DatuVadiba"
};

/// The six kinds in the order the list joins them: PR, DR, SP, SI, RP, RI.
const std::vector<RecordKind>& RecordKinds();
/// The kind of `flag`, or nullptr for any other text.
const RecordKind* KindOf(const QString& flag);

/// A record by its key and kind.
struct RecordKey {
    int isn = -1;
    QString flag;
    bool operator==(const RecordKey&) const = default;
};

}  // namespace dx::datamanagement
