/*
 * Shows check boxes bound to fields of the request dataset O_SERVIS_PIET held by the data object.
 * Each box reads and writes its field through its binding. The dialog keeps no values of its own.
 */
#include "service/TServisaPietSistemasForm.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "service/TServisaPietDati.h"
#include "widgets/DbCheckBox.h"

namespace dx::service {

TServisaPietSistemasForm::TServisaPietSistemasForm(TServisaPietDati& data, QWidget* parent)
    : QDialog(parent) {
    setObjectName("TServisaPietSistemasForm");
    setWindowTitle("Sistēmas");
    data::Dataset& p = data.O_SERVIS_PIET;
    // Each box is named "dbcb" plus its field, so "NEP_INSTAL" gives "dbcbNEP_INSTAL", and all
    // bind to the same dataset `p`. The lambda holds `p` by reference, so it is only used while
    // the constructor runs.
    auto check = [&](QWidget* owner, const QString& caption, const QString& field) {
        auto* box = new widgets::DbCheckBox(owner);
        box->setObjectName("dbcb" + field);
        box->setText(caption);
        box->bind(&p, field);
        return box;
    };
    auto* group = new QGroupBox(" Sistēmas ", this);
    auto* groupLayout = new QVBoxLayout(group);
    // The six product fields go inside the group box in the listed order; the three further fields
    // sit below it, directly in the dialog.
    for (const auto& [caption, field] :
         QList<std::pair<QString, QString>>{{"Grevo", "GREVO"},
                                            {"Talmor", "TALMOR"},
                                            {"Vesko", "VESKO"},
                                            {"Brudin", "BRUDIN"},
                                            {"Dorvinex", "DORVINEX"},
                                            {"Kasvio", "KASVIO"}})
        groupLayout->addWidget(check(group, caption, field));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(check(this, "Nepieciešama instalācija", "NEP_INSTAL"));
    layout->addWidget(check(this, "Nepieciešams Upgrade", "NEP_UPGR"));
    layout->addWidget(check(this, "Pirms braukšanas sazvanīties", "OBLIG_KONT"));
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("btnOk");
    // "Ok" only accepts; no field is written here, since any change goes through the boxes'
    // bindings.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
}

}  // namespace dx::service
