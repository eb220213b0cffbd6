#pragma once

#include <QDialog>

namespace dx::service {

class TServisaPietDati;

/// "Sistēmas": the firm's products the current request concerns and its
/// further parameters, bound to the request (editable while it is edited).
class TServisaPietSistemasForm : public QDialog {
    Q_OBJECT
public:
    TServisaPietSistemasForm(TServisaPietDati& data, QWidget* parent = nullptr);
};

}  // namespace dx::service
