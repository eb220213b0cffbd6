#pragma once

#include <QDialog>
#include <vector>

class QPushButton;

namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::goods {

/// A grid of goods lines (`dbgPreces`: name, price, quantity) over `lines`
/// in which several rows can be chosen.
widgets::DbGrid* MakeLinesChoiceGrid(QWidget* parent, data::Dataset& lines);
/// The rows chosen in a grid that allows several, in row order.
std::vector<int> ChosenRows(const widgets::DbGrid& grid);

/// "Preces pavadzīmes izvele": which goods lines (a sheet's parts) go onto a
/// warehouse document. Every line starts chosen, whatever was chosen the
/// time before; "Veidot" closes with OK, "Atlikt" with Cancel.
class TIzvelePrecePavadzimeiForm : public QDialog {
    Q_OBJECT
public:
    /// `lines` (columns PRECE, CENA, SKAITS) outlives the dialog.
    explicit TIzvelePrecePavadzimeiForm(data::Dataset& lines, QWidget* parent = nullptr);

    /// Runs modally; the chosen rows of `lines`, none when cancelled.
    std::vector<int> Execute();
    widgets::DbGrid* Grid() const { return dbgPreces; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::DbGrid* dbgPreces;
    QPushButton* btnVeidot;
    QPushButton* btnAtlikt;
};

}  // namespace dx::goods
