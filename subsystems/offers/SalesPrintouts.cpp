/*
 * Builds the sales printouts. Each function reads its data inside TryDataAction, which reports a
 * failed read to the user. The logic layer then turns that data into report rows and a definition,
 * and PreviewReport shows both. A false return means nothing was previewed: the read failed, the
 * data was empty or the preview itself returned false.
 */
#include "offers/SalesPrintouts.h"

#include <QHeaderView>

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "offers/logic/Offer.h"
#include "offers/logic/SalesPrintouts.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/GridExport.h"
#include "widgets/ReportPreview.h"

namespace dx::offers {

bool PreviewOffer(QWidget* parent, db::Database& db, int sheet, bool withTotal) {
    OfferPrintout offer;
    // A failed read returns before the empty-report message, so the user sees only the error;
    // `found` is false only when the sheet row is missing.
    if (!widgets::TryDataAction(parent, [&] { offer = ReadOffer(db, sheet); })) return false;
    if (!offer.found) {
        widgets::Dialogs::information(parent, "Atskaite ir tukša!");
        return false;
    }
    return widgets::PreviewReport(parent, OfferReport(offer, withTotal), OfferRows(offer.lines));
}

bool PreviewSalesRequest(QWidget* parent, db::Database& db, int request) {
    SalesRequestPrintout printout;
    if (!widgets::TryDataAction(parent, [&] { printout = ReadSalesRequestPrintout(db, request); }))
        return false;
    // No rows at all is what a request that is not there produces.
    if (printout.rows.isEmpty()) {
        widgets::Dialogs::information(parent, "Pieteikums nav atrasts.");
        return false;
    }
    return widgets::PreviewReport(parent, SalesRequestReport(printout.organisation), printout.rows);
}

bool PreviewList(QWidget* parent, const QString& title, widgets::DbGrid& grid) {
    data::Dataset* dataset = grid.dataset();
    data::DatasetModel* model = grid.datasetModel();
    if (!dataset || !model || !dataset->isOpen()) {
        widgets::Dialogs::information(parent, "Saraksts nav atvērts.");
        return false;
    }
    // The dataset is read to its end first, so the printout holds every row and not only those
    // fetched so far for the screen.
    if (!widgets::ReadAllRows(parent, *dataset)) return false;
    const QHeaderView* header = grid.horizontalHeader();
    std::vector<ListColumn> columns;
    std::vector<int> fields;
    // The header is walked in visual order, so columns print as the user arranged them. Hidden
    // sections and columns with no dataset field are skipped. Report fields are named by printed
    // position, e.g. the third printed column reads its values from "C2".
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        const int field = model->fieldOfColumn(logical);
        if (field < 0) continue;
        ListColumn c;
        c.title = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        c.field = QStringLiteral("C%1").arg(columns.size());
        c.width = header->sectionSize(logical);
        c.align = dataset->field(field).effectiveAlignment() & Qt::AlignHorizontal_Mask;
        columns.push_back(c);
        fields.push_back(field);
    }
    QStringList names;
    for (const ListColumn& c : columns) names << c.field;
    report::Rows rows(names);
    bool read = widgets::TryDataAction(parent, [&] {
        for (int r = 0; r < dataset->rowCount(); ++r) {
            QVariantList values;
            // Cells carry the displayed text, trimmed, so numbers and dates print as the grid
            // formats them.
            for (int f : fields) values << dataset->displayText(r, f).trimmed();
            rows.append(values);
        }
    });
    if (!read) return false;
    return widgets::PreviewReport(parent, ListReport(title, columns, rows), rows);
}

}  // namespace dx::offers
