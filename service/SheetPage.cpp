/*
 * Constructs the page as a child of parent, keeping the shared data reference.
 */
#include "service/SheetPage.h"

#include "service/TServisaPietDati.h"

namespace dx::service {

SheetPage::SheetPage(TServisaPietDati& data, QWidget* parent) : QWidget(parent), m_data(data) {
    setObjectName("tsIzpildesLapas");
}

}  // namespace dx::service
