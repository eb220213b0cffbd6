/*
 * Keeps window positions and table-view column layouts in the settings store. Window placement is
 * stored as separate integer keys prefixed by the widget's objectName, so windows with an empty or
 * shared objectName share keys. A grid layout is stored as one compact JSON array of per-column
 * objects in display order, under kGridSection and keyed by the grid's objectName. Restoring
 * treats -1 from ReadSettingInt as absent. It matches the stored columns to model columns by field
 * name and only then moves, sizes, hides and retitles the sections.
 */
#include "widgets/WindowSettings.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QWidget>

#include "settings/SettingsStore.h"

namespace dx::widgets {
namespace {

using settings::ReadSettingInt;
using settings::ReadSettingString;
using settings::WriteSettingInt;
using settings::WriteSettingString;

const char kGridSection[] = "GridSetup";

// The UserRole value lets a column be matched even after its caption has been changed on restore;
// when there is none, the caption is used.
QString fieldName(const QAbstractItemModel& model, int column) {
    const QVariant field = model.headerData(column, Qt::Horizontal, Qt::UserRole);
    return field.isValid() ? field.toString() : model.headerData(column, Qt::Horizontal).toString();
}

}  // namespace

void SaveWindowPlacement(const QWidget& window, bool withSize) {
    const QString name = window.objectName();
    WriteSettingInt(window.x(), name + "Left", {});
    WriteSettingInt(window.y(), name + "Top", {});
    if (withSize) {
        WriteSettingInt(window.height(), name + "Height", {});
        WriteSettingInt(window.width(), name + "Width", {});
    }
}

void RestoreWindowPlacement(QWidget& window, bool withSize) {
    const QString name = window.objectName();
    const int left = ReadSettingInt(name + "Left", {});
    // If no left value is stored, the window keeps its current place and nothing else is read.
    if (left == -1) return;
    const int top = ReadSettingInt(name + "Top", {});
    if (top == -1) {
        // When left is stored but top is not, only x is applied and the current y is kept.
        window.move(left, window.y());
        return;
    }
    window.move(left, top);
    if (!withSize) return;
    const int height = ReadSettingInt(name + "Height", {});
    if (height == -1) return;
    // Height is applied before width is read, so a missing width leaves the new height with the
    // current width.
    window.resize(window.width(), height);
    const int width = ReadSettingInt(name + "Width", {});
    if (width == -1) return;
    window.resize(width, height);
}

void SaveGridLayout(const QTableView& grid) {
    const QAbstractItemModel* model = grid.model();
    if (!model) return;
    const QHeaderView* header = grid.horizontalHeader();
    QJsonArray columns;
    // The loop walks visual positions, so the array is in on-screen order while each entry holds
    // that logical section's properties.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        QJsonObject column;
        column["field"] = fieldName(*model, logical);
        column["title"] = model->headerData(logical, Qt::Horizontal).toString();
        column["width"] = header->sectionSize(logical);
        column["visible"] = !header->isSectionHidden(logical);
        columns.append(column);
    }
    // Each entry looks like {"field":"a","title":"A","width":120,"visible":true}.
    WriteSettingString(QString::fromUtf8(QJsonDocument(columns).toJson(QJsonDocument::Compact)),
                       grid.objectName(), kGridSection);
}

bool RestoreGridLayout(QTableView& grid) {
    QAbstractItemModel* model = grid.model();
    const QString stored = ReadSettingString(grid.objectName(), kGridSection);
    if (!model || stored.isEmpty()) return false;
    // Malformed JSON or a non-array gives an empty array, which then fails the count check unless
    // the header has no sections.
    const QJsonArray columns = QJsonDocument::fromJson(stored.toUtf8()).array();
    QHeaderView* header = grid.horizontalHeader();
    if (columns.size() != header->count()) return false;

    // Match the stored columns to the grid's by field name first; a stored set
    // that names a column the grid does not have is an older layout: drop it.
    std::vector<int> logicalOf;
    for (const QJsonValue& value : columns) {
        const QString field = value.toObject()["field"].toString();
        int found = -1;
        // Columns already claimed are skipped, so duplicate field names pair up in order: the
        // first stored one takes the first model column with that name, the second takes the next.
        for (int c = 0; c < model->columnCount(); ++c)
            if (fieldName(*model, c) == field &&
                std::find(logicalOf.begin(), logicalOf.end(), c) == logicalOf.end()) {
                found = c;
                break;
            }
        // An unmatched field returns before any section is touched, so a stale layout leaves the
        // grid unchanged.
        if (found < 0) return false;
        logicalOf.push_back(found);
    }
    for (int visual = 0; visual < int(logicalOf.size()); ++visual) {
        const int logical = logicalOf[visual];
        const QJsonObject column = columns[visual].toObject();
        // Sections are placed in ascending visual order, so positions already set are not
        // disturbed. For stored order [c2,c0,c1], c2 moves to 0, c0 to 1, and c1 ends at 2.
        header->moveSection(header->visualIndex(logical), visual);
        const int width = column["width"].toInt();
        // A width of zero or a missing width keeps the current size. A missing "visible" counts as
        // shown.
        if (width > 0) header->resizeSection(logical, width);
        header->setSectionHidden(logical, !column["visible"].toBool(true));
        const QString title = column["title"].toString();
        // An empty stored title leaves the model's current caption.
        if (!title.isEmpty()) model->setHeaderData(logical, Qt::Horizontal, title);
    }
    return true;
}

}  // namespace dx::widgets
