#pragma once

#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;

namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::service {

/// "Izrakstīšana": the number of the invoice a write-out makes (the digits
/// after "DX") and the sheet's parts that go onto it (none chosen at
/// first). "Veidot" checks the number and closes with OK; "Aizvērt" closes
/// without.
class TServisaPzUnPreceForm : public QDialog {
    Q_OBJECT
public:
    /// `parts` (columns PRECE, CENA, SKAITS) outlives the dialog.
    explicit TServisaPzUnPreceForm(data::Dataset& parts, QWidget* parent = nullptr);

    /// Runs modally with `number` in the number field, the parts chosen
    /// afresh (none) or, shown again for another number, as they were;
    /// true for OK.
    bool Execute(const QString& number, bool freshChoice = true);
    /// The checked number (after OK).
    const QString& Number() const { return m_number; }
    std::vector<int> ChosenParts() const;

private slots:
    void btnVeidotClick();

private:
    QString m_number;
    QLineEdit* edNumurs;
    widgets::DbGrid* dbgPreces;
    QPushButton* btnVeidot;
    QPushButton* btnAizvert;
};

}  // namespace dx::service
