/*
 * Builds three small dialogs whose controls are bound directly to fields of the shared request and
 * sheet datasets. Values change in the dataset as the user edits, and nothing is written here.
 * AddSystemsGroup lays out the product check boxes for either dataset, with a column prefix
 * choosing between the request's own columns and the sheet's changed-systems columns.
 * AddCloseButton adds the single default button that only accepts the dialog.
 */
#include "service/TServisaPietSistemasForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "service/TServisaPietDati.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbLineEdit.h"

namespace dx::service {
namespace {

// The object name is "dbcb" plus the full field, for example "dbcbIZMGREVO" for a prefixed sheet
// column, so names differ between the two product groups.
widgets::DbCheckBox* boundCheck(QWidget* owner, data::Dataset& dataset, const QString& caption,
                                const QString& field) {
    auto* box = new widgets::DbCheckBox(owner);
    box->setObjectName("dbcb" + field);
    box->setText(caption);
    box->bind(&dataset, field);
    return box;
}

}  // namespace

void AddSystemsGroup(QWidget& owner, QBoxLayout& layout, data::Dataset& dataset,
                     const QString& title, const QString& prefix) {
    auto* group = new QGroupBox(title, &owner);
    auto* groupLayout = new QVBoxLayout(group);
    // Each pair is a caption and a column suffix. With prefix "IZM", "GREVO" binds to IZMGREVO;
    // with an empty prefix it binds to GREVO.
    for (const auto& [caption, field] :
         QList<std::pair<QString, QString>>{{"Grevo", "GREVO"},
                                            {"Talmor", "TALMOR"},
                                            {"Vesko", "VESKO"},
                                            {"Brudin", "BRUDIN"},
                                            {"Dorvinex", "DORVINEX"},
                                            {"Kasvio", "KASVIO"}})
        groupLayout->addWidget(boundCheck(group, dataset, caption, prefix + field));
    layout.addWidget(group);
}

void AddCloseButton(QDialog& dialog, QBoxLayout& layout, const QString& caption) {
    auto* ok = new QPushButton(caption, &dialog);
    ok->setObjectName("btnOk");
    // Being the default button, it is pressed by Enter. Accepting only closes the dialog, because
    // the bound values are already in the dataset.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout.addWidget(ok);
}

TServisaPietSistemasForm::TServisaPietSistemasForm(TServisaPietDati& data, QWidget* parent)
    : QDialog(parent) {
    setObjectName("TServisaPietSistemasForm");
    setWindowTitle("Sistēmas");
    data::Dataset& p = data.O_SERVIS_PIET;
    auto* layout = new QVBoxLayout(this);
    // An empty prefix binds the request's own product columns.
    AddSystemsGroup(*this, *layout, p, " Sistēmas ", {});
    layout->addWidget(boundCheck(this, p, "Nepieciešama instalācija", "NEP_INSTAL"));
    layout->addWidget(boundCheck(this, p, "Nepieciešams Upgrade", "NEP_UPGR"));
    layout->addWidget(boundCheck(this, p, "Pirms braukšanas sazvanīties", "OBLIG_KONT"));
    AddCloseButton(*this, *layout, "Ok");
}

TServisaPietIzmSistemasForm::TServisaPietIzmSistemasForm(TServisaPietDati& data, QWidget* parent)
    : QDialog(parent) {
    setObjectName("TServisaPietIzmSistemasForm");
    setWindowTitle("Izmainītās sistēmas");
    auto* layout = new QVBoxLayout(this);
    // Bound to the sheet dataset O_SERVIS_IZP rather than to the request.
    AddSystemsGroup(*this, *layout, data.O_SERVIS_IZP, " Izmainītās sistēmas ", "IZM");
    AddCloseButton(*this, *layout, "Ok");
}

TServisaPietCitieParametriForm::TServisaPietCitieParametriForm(TServisaPietDati& data,
                                                               QWidget* parent)
    : QDialog(parent) {
    setObjectName("TServisaPietCitieParametriForm");
    setWindowTitle("Citie parametri");
    data::Dataset& s = data.O_SERVIS_IZP;
    auto* layout = new QVBoxLayout(this);

    auto* routeRow = new QHBoxLayout;
    routeRow->addWidget(new QLabel("Maršruta lapas numurs:", this));
    auto* route = new widgets::DbLineEdit(this);
    route->setObjectName("dbeMarsLapasNum");
    route->bind(&s, "MARS_LAPAS_NUM");
    routeRow->addWidget(route);
    layout->addLayout(routeRow);

    // The check result is filled seldom: Tab passes it by.
    auto* checks = new QGroupBox(" Pārbaudes rezultāti [datums, persona, rezultāts] ", this);
    auto* checksRow = new QHBoxLayout(checks);
    auto* date = new widgets::DbDateEdit(checks);
    date->setObjectName("dbeParbD1");
    date->bind(&s, "PARB_D1");
    auto* person = new widgets::DbLineEdit(checks);
    person->setObjectName("dbeParbText1");
    person->bind(&s, "PARB_TEXT1");
    auto* ok = boundCheck(checks, s, "Ok", "PARB_OK1");
    // The three controls remain editable by mouse click. Only their keyboard focus is limited.
    for (QWidget* w : std::initializer_list<QWidget*>{date, person, ok}) {
        w->setFocusPolicy(Qt::ClickFocus);
        checksRow->addWidget(w);
    }
    layout->addWidget(checks);
    AddCloseButton(*this, *layout, "Labi");
}

}  // namespace dx::service
