#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QWidget;

namespace dx::core {
class TData;
}

namespace dx::reports {

class TAtlaseAtsk;

/// The report catalogue "Atskaites": the report form, the period and the
/// selection, then "Atskaite" shows the chosen report. Kept by the main
/// window, so its period and choices last while the program runs.
class TAtskaites : public QDialog {
    Q_OBJECT
public:
    /// `builder` gives the one selection builder (created on first use).
    TAtskaites(core::TData& app, std::function<TAtlaseAtsk&()> builder,
               QWidget* parent = nullptr);

    void rgAtskaitesFormaClick();
    void rgPelnakaAtskaitesFormaClick();
    void m_pSBtnAtlaseClick();
    /// Runs the chosen report; false when it did not show.
    bool VeidotBitBtnClick();

private:
    void UpdatePeriodNote();

    core::TData& m_app;
    std::function<TAtlaseAtsk&()> m_builder;
    QButtonGroup* m_forms = nullptr;
    QButtonGroup* m_ownForms = nullptr;
    QWidget* m_ownPanel = nullptr;
    QCheckBox* m_zeroHours = nullptr;
    QCheckBox* m_invoiced = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_periodNote = nullptr;
};

}  // namespace dx::reports
