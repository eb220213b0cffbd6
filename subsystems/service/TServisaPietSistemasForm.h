#pragma once

#include <QDialog>

class QBoxLayout;

namespace dx::data {
class Dataset;
}

namespace dx::service {

class TServisaPietDati;

/// Lays into `layout` the group of the firm's products (" Sistēmas " on a
/// request, " Izmainītās sistēmas " on a sheet): one check box per product,
/// bound to `prefix` + the product's column (GREVO ... KASVIO) of `dataset`.
void AddSystemsGroup(QWidget& owner, QBoxLayout& layout, data::Dataset& dataset,
                     const QString& title, const QString& prefix);

/// The one button of a dialog that only closes it.
void AddCloseButton(QDialog& dialog, QBoxLayout& layout, const QString& caption);

/// "Sistēmas": the firm's products the current request concerns and its
/// further parameters, bound to the request (editable while it is edited).
class TServisaPietSistemasForm : public QDialog {
    Q_OBJECT
public:
    TServisaPietSistemasForm(TServisaPietDati& data, QWidget* parent = nullptr);
};

/// "Izmainītās sistēmas": the firm's products the current execution sheet
/// changed, bound to the sheet.
class TServisaPietIzmSistemasForm : public QDialog {
    Q_OBJECT
public:
    TServisaPietIzmSistemasForm(TServisaPietDati& data, QWidget* parent = nullptr);
};

/// "Citie parametri": the route-sheet number of the current execution sheet
/// and its check result (date, person, "Ok"), bound to the sheet.
class TServisaPietCitieParametriForm : public QDialog {
    Q_OBJECT
public:
    TServisaPietCitieParametriForm(TServisaPietDati& data, QWidget* parent = nullptr);
};

}  // namespace dx::service
