#pragma once

#include <QDialog>
#include <memory>

class QButtonGroup;

namespace dx::core {
class TData;
}
namespace dx::service {
class TServisaPietDati;
class TServisaPietFiltrs;
}  // namespace dx::service

namespace dx::reports {

/// "Atskaite par pieteikumiem": the requests the request filter chooses,
/// printed. It holds its own request filter dialog, which starts from the
/// choices the service window stored and stores its own once a report has
/// read its rows with them. Sales requests wait for the sales window: their
/// item stays disabled until it exists.
class TAtskPieteikumiForm : public QDialog {
    Q_OBJECT
public:
    explicit TAtskPieteikumiForm(core::TData& app, QWidget* parent = nullptr);
    ~TAtskPieteikumiForm() override;

    service::TServisaPietFiltrs& Filter() { return *m_filter; }
    /// "&Atlase/Kārtošana": the filter dialog in the chosen mode, modal.
    void AtlaseClick();
    /// "Atskaite": false when no report was shown.
    bool VeidotClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void VeidsRGClick();

    core::TData& m_app;
    std::unique_ptr<service::TServisaPietDati> m_data;
    service::TServisaPietFiltrs* m_filter = nullptr;
    QButtonGroup* m_kind = nullptr;
};

}  // namespace dx::reports
