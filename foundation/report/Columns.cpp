/*
 * Lays a table's columns out as report items: AddColumns puts each caption into a header band and
 * each field into a detail band, left to right, and SetColumns builds both bands and sets them on
 * a definition.
 */
#include "report/Columns.h"

namespace dx::report {

double AddColumns(Band& header, Band& detail, const std::vector<PrintedColumn>& columns,
                  const ColumnStyle& style) {
    // The running left edge of the next column; after the loop it is the sum of all widths.
    double x = 0;
    for (const PrintedColumn& c : columns) {
        if (*c.caption)
            header.items.push_back(
                Item::Label({x + 0.5, style.captionTop, c.width - 1, 5}, c.caption,
                            style.captionFont, c.align)
                    .wrap());
        Item field = Item::Field({x + 0.5, style.fieldTop, c.width - 1, 4.5}, c.field, c.format,
                                 style.textFont, c.align);
        field.wrap();  // a figure never breaks, whatever its item says
        if (*c.title) field.titled(c.title);
        detail.items.push_back(field);
        x += c.width;
    }
    return x;
}

void SetColumns(Definition& d, const std::vector<PrintedColumn>& columns, const ColumnStyle& style) {
    Band header(BandKind::ColumnHeader, style.captionTop + 6);
    Band detail(BandKind::Detail, style.detailHeight);
    const double width = AddColumns(header, detail, columns, style);
    // The rule lies 0.5 mm below the 5 mm captions, within the header's extra millimetre.
    header.items.push_back(Item::HLine(0, style.captionTop + 5.5, width));
    d.columnHeader = header;
    d.detail = detail;
}

}  // namespace dx::report
