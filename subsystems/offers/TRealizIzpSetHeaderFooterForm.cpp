/*
 * A modal dialog that edits ten offer text fields of a sheet's current row, five headers and five
 * footers, through bound memo and check box widgets. Prepare binds the widgets, decides whether
 * editing is allowed and fills each row's combo with its group's templates from system settings.
 * Execute runs the dialog between Prepare and Release, and Release unbinds every widget from the
 * dataset. Choosing a template writes its whole text into the row's field.
 */
#include "offers/TRealizIzpSetHeaderFooterForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/logic/SystemSettings.h"
#include "data/Dataset.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbMemo.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::offers {

namespace {

void SetBold(QWidget* edit, bool bold) {
    QFont font = edit->font();
    font.setBold(bold);
    edit->setFont(font);
}

// A combo item shows a template's first line, trimmed; the full text goes into its tooltip and,
// when chosen, into the field.
QString FirstLine(const QString& text) { return text.section('\n', 0, 0).trimmed(); }

}  // namespace

TRealizIzpSetHeaderFooterForm::TRealizIzpSetHeaderFooterForm(db::Database& db, QWidget* parent)
    : QDialog(parent), m_db(db) {
    setObjectName("TRealizIzpSetHeaderFooterForm");
    setWindowTitle("Uztaisīt piedavajumu");
    auto* layout = new QVBoxLayout(this);
    // Pass 0 builds the header group and pass 1 the footer group. Field names follow the row, e.g.
    // footer row 3 binds FOOTER_3 and FOOTER_3_IZCELT.
    for (int h = 0; h < 2; ++h) {
        const bool header = h == 0;
        auto* group = new QGroupBox(header ? "Galvenes" : "Kājenes", this);
        group->setObjectName(header ? "gbGalvenes" : "gbKajenes");
        auto* grid = new QGridLayout(group);
        auto& rows = header ? m_headers : m_footers;
        const QString stem = header ? "Galvene" : "Kajene";
        for (int i = 0; i < 5; ++i) {
            Row& row = rows[i];
            row.field = QStringLiteral("%1_%2").arg(header ? "HEADER" : "FOOTER").arg(i + 1);
            row.choice = new QComboBox(group);
            row.choice->setObjectName(QStringLiteral("cmb%1%2").arg(stem).arg(i + 1));
            row.choice->setFixedWidth(220);  // both groups alike
            row.text = new widgets::DbMemo(group);
            row.text->setObjectName(QStringLiteral("mem%1%2").arg(stem).arg(i + 1));
            row.text->setFixedHeight(48);
            row.bold = new widgets::DbCheckBox(group);
            row.bold->setObjectName(QStringLiteral("cb%1%2Izcelt").arg(stem).arg(i + 1));
            row.bold->setText("Izcelt");
            // Checked stores "1" and unchecked "0", the same text ReadOffer tests to print a line
            // in bold.
            row.bold->setValues("1", "0");
            widgets::DbMemo* memo = row.text;
            connect(row.bold, &QCheckBox::toggled, memo, [memo](bool on) { SetBold(memo, on); });
            // QComboBox::activated fires only on a user's choice, so filling the combo and
            // clearing its selection in Prepare writes nothing. The row is looked up by group and
            // index from the member arrays.
            connect(row.choice, &QComboBox::activated, this,
                    [this, header, i](int index) {
                        TemplateChosen(header ? m_headers[i] : m_footers[i], header, index);
                    });
            grid->addWidget(new QLabel(QStringLiteral("Nr. %1:").arg(i + 1), group), i, 0);
            grid->addWidget(row.choice, i, 1, Qt::AlignTop);
            grid->addWidget(row.text, i, 2);
            grid->addWidget(row.bold, i, 3, Qt::AlignTop);
        }
        grid->setColumnStretch(2, 1);
        layout->addWidget(group);
    }
    auto* close = new QPushButton("Aiz&vērt", this);
    close->setObjectName("btAizvert");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(820, 640);
}

void TRealizIzpSetHeaderFooterForm::Prepare(data::Dataset& sheet) {
    m_sheet = &sheet;
    // Editing is allowed only when the sheet is open, has a current row and that row is being
    // inserted or edited; otherwise the memos are read-only and the check boxes and combos
    // disabled.
    m_active = sheet.isOpen() && sheet.currentRow() >= 0 && sheet.isEditing();
    admin::SystemSettings settings;
    // If the settings cannot be read, the error is shown and the missing values become empty
    // strings, so each list still holds five entries.
    widgets::TryDataAction(this, [&] { settings = admin::ReadSystemSettings(m_db); });
    m_headerTemplates.clear();
    m_footerTemplates.clear();
    // Each row's combo later lists all five templates of its group, not only the one with its own
    // number.
    for (int i = 1; i <= 5; ++i) {
        m_headerTemplates << settings.values.value(admin::SystemSettings::Line(true, i)).toString();
        m_footerTemplates << settings.values.value(admin::SystemSettings::Line(false, i)).toString();
    }
    for (int h = 0; h < 2; ++h) {
        auto& rows = h == 0 ? m_headers : m_footers;
        const QStringList& templates = h == 0 ? m_headerTemplates : m_footerTemplates;
        for (Row& row : rows) {
            row.text->bind(&sheet, row.field);
            row.bold->bind(&sheet, row.field + "_IZCELT");
            // The memo's font is set from the check box right after binding, because the toggled
            // signal handles only later changes.
            SetBold(row.text, row.bold->isChecked());
            row.text->setReadOnly(!m_active);
            row.bold->setEnabled(m_active);
            row.choice->clear();
            for (int t = 0; t < templates.size(); ++t) {
                row.choice->addItem(FirstLine(templates[t]));
                row.choice->setItemData(t, templates[t], Qt::ToolTipRole);
            }
            // With nothing selected the placeholder shows the first line of the field's current
            // text. Choosing any template, even the same one twice, emits activated and writes it
            // again.
            row.choice->setCurrentIndex(-1);
            row.choice->setPlaceholderText(FirstLine(row.text->link().value().toString()));
            row.choice->setEnabled(m_active);
        }
    }
}

// Unbinding both groups and clearing m_sheet leaves no pointer to a dataset that may be gone after
// the dialog closes. Clearing m_active makes any later template choice a no-op.
void TRealizIzpSetHeaderFooterForm::Release() {
    for (auto* rows : {&m_headers, &m_footers})
        for (Row& row : *rows) {
            row.text->bind(nullptr, {});
            row.bold->bind(nullptr, {});
        }
    m_sheet = nullptr;
    m_active = false;
}

void TRealizIzpSetHeaderFooterForm::Execute(data::Dataset& sheet) {
    Prepare(sheet);
    // Release runs however the modal loop ends; the dialog saves nothing itself.
    widgets::Dialogs::exec(*this);
    Release();
}

void TRealizIzpSetHeaderFooterForm::TemplateChosen(const Row& row, bool header, int index) {
    const QStringList& templates = header ? m_headerTemplates : m_footerTemplates;
    // Over a sheet that is not being edited a choice changes nothing.
    if (!m_active || !m_sheet || !m_sheet->isEditing() || index < 0 || index >= templates.size())
        return;
    // The index was range-checked against the same list above, which holds five entries after
    // Prepare.
    const QString text = templates[index];
    widgets::TryDataAction(this, [&] { m_sheet->setValue(row.field, text); });
}

}  // namespace dx::offers
