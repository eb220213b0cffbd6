#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

class QComboBox;

namespace dx::data {
class Dataset;
}
namespace dx::db {
class Database;
}
namespace dx::widgets {
class DbCheckBox;
class DbMemo;
}  // namespace dx::widgets

namespace dx::offers {

/// "Uztaisīt piedavajumu": the offer texts of a sales execution sheet, five
/// header and five footer rows, each with a choice of the organisation's
/// templates (system settings), the text and its bold mark "Izcelt". It
/// edits the sheet's current row while that row is inserted or edited and
/// saves nothing itself: the sheet's own save writes the texts, its cancel
/// drops them. Over a sheet only being viewed it shows the texts and changes
/// nothing.
class TRealizIzpSetHeaderFooterForm : public QDialog {
    Q_OBJECT
public:
    explicit TRealizIzpSetHeaderFooterForm(db::Database& db, QWidget* parent = nullptr);

    /// Shows the dialog modally over the current row of `sheet`.
    void Execute(data::Dataset& sheet);
    /// Binds to the sheet and reads the templates (Execute does this first).
    void Prepare(data::Dataset& sheet);
    /// Lets go of the sheet.
    void Release();
    bool Active() const { return m_active; }

private:
    struct Row {
        QComboBox* choice = nullptr;
        widgets::DbMemo* text = nullptr;
        widgets::DbCheckBox* bold = nullptr;
        QString field;
    };
    void TemplateChosen(const Row& row, bool header, int index);

    db::Database& m_db;
    data::Dataset* m_sheet = nullptr;
    bool m_active = false;
    std::array<Row, 5> m_headers;
    std::array<Row, 5> m_footers;
    QStringList m_headerTemplates;
    QStringList m_footerTemplates;
};

}  // namespace dx::offers
