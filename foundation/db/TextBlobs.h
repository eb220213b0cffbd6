#pragma once

#include <QSet>
#include <QString>

namespace dx::db {

/// The columns whose blobs hold text, whatever sub-type a database declares
/// for them: an older database has its text blobs as sub-type 0 (binary).
/// A blob of sub-type 0 in a column of one of these names is read as
/// windows-1257 text and described as FieldType::TextBlob, so it is shown,
/// edited and written back as text (never as the bytes of another coding).
/// Blobs of sub-type 1 are text in any case. Set once, before the first
/// statement (core::TData::Connect); empty until then.
void SetTextBlobColumns(const QSet<QString>& upperCaseNames);
bool IsTextBlobColumn(const QString& upperCaseName);

}  // namespace dx::db
