/*
 * Turns a report definition and its rows into a flat table, and writes a table as a
 * semicolon-separated text file or as a spreadsheet workbook. TableOfReport picks the detail
 * band's field items as columns, adds group keys not printed there, and sums the report-level
 * totals. WriteCsv and WriteXlsx then walk the same Table, poll the progress every 256 rows, and
 * throw Cancelled when asked. Both replace the target only once the whole file is written, through
 * QSaveFile or a temporary file renamed over it. CsvText supplies the text for cells that are not
 * written as numbers or dates.
 */
#include "report/TableExport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <xlsxwriter.h>

#include "report/Layout.h"
#include "report/Render.h"
#include "util/Progress.h"

namespace dx::report {
namespace {

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("Neizdevās ierakstīt failu \"%1\": %2").arg(path, reason);
}

void poll(util::Progress* progress, int row) {
    // Only rows 0, 256, 512 and so on are checked, which keeps cancel checks and progress updates
    // cheap on large tables.
    if (!progress || (row & 255) != 0) return;
    if (progress->cancelled()) throw Cancelled{};
    progress->setValue(row);
}

QString quoted(const QString& text) {
    // A cell holding the separator, a quote or a line break is wrapped in quotes with inner quotes
    // doubled; for example a"b;c becomes "a""b;c".
    if (!text.contains(';') && !text.contains('"') && !text.contains('\n') &&
        !text.contains('\r'))
        return text;
    return '"' + QString(text).replace("\"", "\"\"") + '"';
}

Format formatOf(const Column& column) {
    switch (column.type) {
        case ColumnType::Number:
            // A number column with negative decimals gets the default format, so its values are
            // not given a fixed number of decimals.
            return column.decimals < 0 ? Format{} : Format{FormatKind::Number, column.decimals};
        case ColumnType::Date: return {FormatKind::Date};
        case ColumnType::DateTime: return {FormatKind::DateTime};
        case ColumnType::Duration: return {FormatKind::Duration};
        case ColumnType::Text: break;
    }
    return {};
}

QString sheetName(const QString& name) {
    QString s = name;
    // Characters not allowed in a worksheet name become spaces, and the name is cut to the
    // 31-character limit; an empty result falls back to "Dati".
    for (QChar c : QStringLiteral("[]:*?/\\")) s.replace(c, ' ');
    s = s.trimmed().left(31);
    return s.isEmpty() ? QStringLiteral("Dati") : s;
}

lxw_datetime toLxw(const QDateTime& t) {
    // Milliseconds become a fraction of a second; for example 12 s 500 ms gives 12.5.
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
            t.time().minute(), t.time().second() + t.time().msec() / 1000.0};
}

}  // namespace

QString CsvText(const QVariant& value, const Column& column) {
    if (value.isNull() || !value.isValid()) return {};
    // In a text column, any value except a double is written as its plain string; a double and
    // typed columns go through the column's format.
    if (column.type == ColumnType::Text && value.typeId() != QMetaType::Double)
        return value.toString();
    return FormatValue(value, formatOf(column));
}

void WriteCsv(const Table& table, const QString& path, util::Progress* progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw WriteError(cannotWrite(path, file.errorString()));
    if (progress) progress->setRange(0, int(table.rows.size()));
    auto writeRow = [&](const QStringList& values) {
        QStringList cells;
        for (const QString& v : values) cells << quoted(v);
        // Rows end with CR LF, and each row is encoded as UTF-8 separately.
        file.write((cells.join(';') + "\r\n").toUtf8());
    };
    file.write("\xEF\xBB\xBF");
    QStringList titles;
    for (const Column& c : table.columns) titles << c.title;
    writeRow(titles);
    auto texts = [&](const QVariantList& row) {
        QStringList values;
        for (size_t c = 0; c < table.columns.size(); ++c)
            values << CsvText(row.value(int(c)), table.columns[c]);
        return values;
    };
    for (size_t r = 0; r < table.rows.size(); ++r) {
        poll(progress, int(r));
        writeRow(texts(table.rows[r]));
    }
    // The totals row, if any, follows the data rows in the same column order.
    if (!table.totals.isEmpty()) writeRow(texts(table.totals));
    if (!file.commit()) throw WriteError(cannotWrite(path, file.errorString()));
}

void WriteXlsx(const Table& table, const QString& path, util::Progress* progress) {
    // Written beside the target and moved over it once complete.
    const QFileInfo target(path);
    // The temporary file is created in the target's own directory, so the rename at the end stays
    // within one directory.
    QTemporaryFile temp(target.absoluteDir().filePath(".dorvinex-XXXXXX.xlsx"));
    if (!target.absoluteDir().exists() || !temp.open())
        throw WriteError(cannotWrite(path, temp.errorString()));
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    // The temporary file is closed so the workbook library can write to that name; the
    // QTemporaryFile object still owns the file and deletes it when destroyed, until auto-removal
    // is turned off.
    temp.close();

    // Declared after temp, so it is destroyed first: on a throw (a cancel, for example) the
    // workbook is closed and written out, and then the temporary file is deleted.
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> book(
        workbook_new(tempName.constData()), [](lxw_workbook* b) {
            if (b) workbook_close(b);
        });
    if (!book) throw WriteError(cannotWrite(path, QStringLiteral("nevar izveidot darbgrāmatu")));
    lxw_worksheet* sheet =
        workbook_add_worksheet(book.get(), sheetName(table.name).toUtf8().constData());
    lxw_format* bold = workbook_add_format(book.get());
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book.get());
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* dateTime = workbook_add_format(book.get());
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm");
    lxw_format* duration = workbook_add_format(book.get());
    // The [h] mask shows whole hours past 24, for example 36:00 instead of 12:00.
    format_set_num_format(duration, "[h]:mm");
    std::vector<lxw_format*> numbers(table.columns.size(), nullptr);
    std::vector<lxw_format*> totals(table.columns.size(), nullptr);
    // Each column gets a bold totals format; columns with a number mask also get a data format
    // that uses the same mask.
    for (size_t c = 0; c < table.columns.size(); ++c) {
        const Column& col = table.columns[c];
        totals[c] = workbook_add_format(book.get());
        format_set_bold(totals[c]);
        QByteArray mask;
        if (col.type == ColumnType::Number && col.decimals >= 0)
            mask = col.decimals == 0 ? "0" : "0." + QByteArray(col.decimals, '0');
        else if (col.type == ColumnType::Duration)
            mask = "[h]:mm";
        if (!mask.isEmpty()) {
            numbers[c] = workbook_add_format(book.get());
            format_set_num_format(numbers[c], mask.constData());
            format_set_num_format(totals[c], mask.constData());
        }
        worksheet_write_string(sheet, 0, lxw_col_t(c), col.title.toUtf8().constData(), bold);
        // The width is the title length plus 2, kept between 10 and 40; for example a 20-character
        // title gives 22 and a 3-character title gives 10.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             std::clamp(double(col.title.size()) + 2, 10.0, 40.0), nullptr);
    }

    auto writeCell = [&](lxw_row_t row, size_t c, const QVariant& v, bool total) {
        // A null value leaves the cell empty.
        if (v.isNull() || !v.isValid()) return;
        const Column& col = table.columns[c];
        const lxw_col_t column = lxw_col_t(c);
        lxw_format* numberFormat = total ? totals[c] : numbers[c];
        switch (col.type) {
            case ColumnType::Number: {
                bool ok = false;
                const double n = v.toDouble(&ok);
                // A value that is not numeric, or is infinite or NaN, is written as text below.
                if (ok && std::isfinite(n)) {
                    worksheet_write_number(sheet, row, column, n, numberFormat);
                    return;
                }
                break;
            }
            case ColumnType::Duration: {
                bool ok = false;
                const double hours = v.toDouble(&ok);
                if (ok && std::isfinite(hours)) {
                    // Stored hours are divided by 24 because a spreadsheet counts time in days;
                    // for example 36 h gives 1.5, shown as 36:00.
                    worksheet_write_number(sheet, row, column, hours / 24.0, numberFormat);
                    return;
                }
                break;
            }
            case ColumnType::Date:
            case ColumnType::DateTime: {
                QDateTime t = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay()
                                                             : v.toDateTime();
                // Dates before 1900 cannot be spreadsheet date values, so they are written as text
                // instead, as are invalid dates.
                if (t.isValid() && t.date().year() >= 1900) {
                    lxw_datetime d = toLxw(t);
                    worksheet_write_datetime(sheet, row, column, &d,
                                             col.type == ColumnType::Date ? date : dateTime);
                    return;
                }
                break;
            }
            case ColumnType::Text:
                // Numeric values in a text column are still written as numbers, bold on the totals
                // row.
                if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                    v.typeId() == QMetaType::LongLong) {
                    worksheet_write_number(sheet, row, column, v.toDouble(), total ? bold : nullptr);
                    return;
                }
                break;
        }
        worksheet_write_string(sheet, row, column, CsvText(v, col).toUtf8().constData(),
                               total ? bold : nullptr);
    };

    if (progress) progress->setRange(0, int(table.rows.size()));
    // Row 0 holds the titles, so data row r goes to sheet row r + 1, and the totals row goes just
    // after the last data row.
    for (size_t r = 0; r < table.rows.size(); ++r) {
        poll(progress, int(r));
        for (size_t c = 0; c < table.columns.size(); ++c)
            writeCell(lxw_row_t(r + 1), c, table.rows[r].value(int(c)), false);
    }
    if (!table.totals.isEmpty())
        for (size_t c = 0; c < table.columns.size(); ++c)
            writeCell(lxw_row_t(table.rows.size() + 1), c, table.totals.value(int(c)), true);

    // The pointer is released before closing so the deleter does not close the workbook a second
    // time; close is where the file is written and errors are reported.
    const lxw_error error = workbook_close(book.release());
    if (error != LXW_NO_ERROR)
        throw WriteError(cannotWrite(path, QString::fromUtf8(lxw_strerror(error))));
    // The temporary file is the owner's alone; the workbook gets the rights
    // of the file it replaces, or those of an ordinary new file.
    QFile::setPermissions(temp.fileName(),
                          target.exists() ? QFile::permissions(target.absoluteFilePath())
                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    // If the rename fails, temp still auto-removes the written file; auto-removal is turned off
    // only after the file has its final name.
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw WriteError(cannotWrite(path, QString::fromLocal8Bit(std::strerror(errno))));
    temp.setAutoRemove(false);
}

namespace {

// The column header's captions standing over the whole of `item`, from the
// top, joined by " - " ("Pieteikums - Datums"); else the caption overlapping
// it most; or nothing.
QString captionOver(const Definition& definition, const Item& item) {
    if (!definition.columnHeader) return {};
    std::vector<const Item*> over;
    const Item* most = nullptr;
    double best = 0;
    for (const Item& h : definition.columnHeader->items) {
        // Only fixed captions count; texts bound to a field are skipped. A caption counts as
        // standing over the item when it covers at least 90% of the item's width. For example, an
        // item from 10 to 40 mm and a caption from 5 to 38 mm overlap by 28 mm, which is at least
        // 27 mm.
        if (h.kind != ItemKind::Text || h.text.isEmpty() || !h.field.isEmpty()) continue;
        const double overlap = std::min(h.rect.right(), item.rect.right()) -
                               std::max(h.rect.left(), item.rect.left());
        if (overlap >= 0.9 * item.rect.width()) over.push_back(&h);
        // best starts at 0, so the fallback caption must overlap the item by a positive width.
        if (overlap > best) {
            best = overlap;
            most = &h;
        }
    }
    if (over.empty() && most) over.push_back(most);
    // The sort is stable, so captions at the same height keep the header's order.
    std::stable_sort(over.begin(), over.end(),
                     [](const Item* a, const Item* b) { return a->rect.top() < b->rect.top(); });
    QStringList captions;
    for (const Item* h : over) captions << h->text.simplified();
    return captions.join(" - ");
}

Column columnOf(const Item& item, const QString& title) {
    Column column;
    column.title = title;
    switch (item.format.kind) {
        case FormatKind::Number:
            column.type = ColumnType::Number;
            // Other format kinds leave the column's default type and decimals.
            column.decimals = item.format.decimals;
            break;
        case FormatKind::Date: column.type = ColumnType::Date; break;
        case FormatKind::DateTime: column.type = ColumnType::DateTime; break;
        case FormatKind::Duration: column.type = ColumnType::Duration; break;
        case FormatKind::Plain: break;
    }
    return column;
}

// The item of a group's header that prints the group's value, if any.
const Item* groupValueItem(const Group& group) {
    if (!group.header) return nullptr;
    for (const Item& i : group.header->items)
        if (i.kind == ItemKind::Text && i.field.compare(group.key, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

}  // namespace

Table TableOfReport(const Definition& definition, const Rows& rows) {
    Table table;
    table.name = definition.name;
    if (!definition.detail) return table;
    std::vector<const Item*> items;
    for (const Item& i : definition.detail->items)
        if (i.kind == ItemKind::Text && !i.field.isEmpty() && i.sum == SumScope::None)
            items.push_back(&i);
    std::stable_sort(items.begin(), items.end(),
                     [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
    QStringList fields;
    // Every grouping value first, on each row, unless the rows print it.
    for (const Group& group : definition.groups) {
        const bool printed = std::any_of(items.begin(), items.end(), [&](const Item* i) {
            return i->field.compare(group.key, Qt::CaseInsensitive) == 0;
        });
        // A key already in use, compared case-insensitively, is not added again, so fields stays
        // aligned one to one with table.columns.
        if (printed || fields.contains(group.key, Qt::CaseInsensitive)) continue;
        const Item* shown = groupValueItem(group);
        // The column takes its type from the item that shows the group's value in the group
        // header, if there is one.
        table.columns.push_back(shown ? columnOf(*shown, {}) : Column{});
        table.columns.back().title = group.caption.isEmpty() ? group.key : group.caption;
        fields << group.key;
    }
    for (const Item* item : items) {
        const QString over = captionOver(definition, *item);
        QString title = over.isEmpty() ? item->field : over;
        // The item's own caption follows any captions over it, for example "Pieteikums - Datums -
        // Sākums".
        if (!item->caption.isEmpty())
            title = over.isEmpty() ? item->caption : over + " - " + item->caption;
        table.columns.push_back(columnOf(*item, title));
        fields << item->field;
    }
    // Each title once: a repeated one takes its field's name, then a number.
    QStringList seen;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        QString& title = table.columns[c].title;
        // For example, two columns titled "Datums" from fields A and B become "Datums" and "Datums
        // (B)".
        if (seen.contains(title, Qt::CaseInsensitive)) title += " (" + fields[int(c)] + ")";
        for (int n = 2; seen.contains(title, Qt::CaseInsensitive); ++n)
            title = table.columns[c].title + QStringLiteral(" %1").arg(n);
        seen << title;
    }
    for (int r = 0; r < rows.count(); ++r) {
        QVariantList values;
        // Values are looked up by field name, so a field the rows lack gives a null cell.
        for (const QString& f : fields) values << rows.value(r, f);
        table.rows.push_back(std::move(values));
    }
    if (definition.summary) {
        QVariantList totals;
        bool any = false;
        for (int c = 0; c < fields.size(); ++c) {
            bool summed = false;
            // Only fields that the summary band sums over the whole report get a total; the others
            // stay null.
            for (const Item& s : definition.summary->items)
                if (s.sum == SumScope::Report && s.field.compare(fields[c], Qt::CaseInsensitive) == 0)
                    summed = true;
            if (!summed) {
                totals << QVariant();
                continue;
            }
            double total = 0;
            // The total is computed here over every row; a value that does not convert to a number
            // adds 0.
            for (int r = 0; r < rows.count(); ++r) total += rows.value(r, fields[c]).toDouble();
            totals << total;
            any = true;
        }
        // Without any summed field, totals stays empty and the writers add no totals row.
        if (any) table.totals = totals;
    }
    return table;
}

}  // namespace dx::report
