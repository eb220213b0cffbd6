/*
 * Base of the filter dialogs. Execute clears the applied mark and shows the dialog. "Atlasīt" runs
 * Build, which sets the mark and stores BuildWhere() as the fragment, then Store, then closes.
 * "Atlikt" clears the mark and rejects. Callers read Applied() and Where() afterwards.
 */
#include "kit/FilterDialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "widgets/Dialogs.h"

namespace dx::kit {

FilterDialog::FilterDialog(const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
}

QLayout* FilterDialog::ButtonRow() {
    // The buttons exist only once ButtonRow has run; before that ApplyButton() returns null.
    bbAtlasit = new QPushButton("Atlasīt", this);
    bbAtlasit->setObjectName("bbAtlasit");
    bbAtlasit->setDefault(true);
    bbAtlikt = new QPushButton("Atlikt", this);
    bbAtlikt->setObjectName("bbAtlikt");
    connect(bbAtlasit, &QPushButton::clicked, this, &FilterDialog::bbAtlasitClick);
    connect(bbAtlikt, &QPushButton::clicked, this, &FilterDialog::bbAtliktClick);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bbAtlasit);
    row->addWidget(bbAtlikt);
    return row;
}

bool FilterDialog::Execute() {
    m_applied = false;
    // The exec result is ignored: m_applied alone decides, so closing the window without "Atlasīt"
    // gives false.
    widgets::Dialogs::exec(*this);
    return m_applied;
}

void FilterDialog::Build() {
    m_applied = true;
    m_where = BuildWhere();
}

void FilterDialog::bbAtlasitClick() {
    Build();
    // Store runs after Build, so the choices are written only once a fragment was built from them.
    Store();
    accept();
}

void FilterDialog::bbAtliktClick() {
    m_applied = false;
    reject();
}

}  // namespace dx::kit
