#pragma once

#include <QWidget>

namespace dx::service {

class TServisaPietDati;

/// The "Izpildes lapas" page of the service request window: the execution
/// sheets of the requests, their fields, commands and filter.
class SheetPage : public QWidget {
    Q_OBJECT
public:
    SheetPage(TServisaPietDati& data, QWidget* parent = nullptr);

private:
    TServisaPietDati& m_data;
};

}  // namespace dx::service
