#pragma once

#include <vector>

#include "report/Definition.h"

namespace dx::report {

/// One column of a report laid out as a table: its caption in the column
/// header and the field printed below it. A text value breaks into more
/// lines between words and the row grows; a figure never breaks (its
/// column must be wide enough, else the layout lists it as unfit).
struct PrintedColumn {
    const char* caption;
    const char* field;
    double width;
    Format format = {};
    Qt::Alignment align = Qt::AlignLeft;
    /// The column's own title in a table export when `caption` is empty and
    /// the caption of the column to its left stands over it too.
    const char* title = "";
};

/// Where and in which fonts the columns stand.
struct ColumnStyle {
    FontSpec captionFont{8, true};
    FontSpec textFont{8};
    double captionTop = 0;  ///< the captions' top in the column header
    double fieldTop = 0;    ///< the values' top in the detail band
    double detailHeight = 4.5;
};

/// Adds the columns side by side from the left edge: each caption (an empty
/// one adds nothing) to `header`, 5 mm high (growing the header when it
/// breaks between words) and as wide as its column; each value to `detail`,
/// 0.5 mm in from its column's edges, 4.5 mm high.
/// Returns the width of all the columns.
double AddColumns(Band& header, Band& detail, const std::vector<PrintedColumn>& columns,
                  const ColumnStyle& style = {});

/// The definition's column header (the captions with a line under them) and
/// detail band, from the columns.
void SetColumns(Definition& d, const std::vector<PrintedColumn>& columns, const ColumnStyle& style = {});

}  // namespace dx::report
