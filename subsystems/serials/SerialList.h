#pragma once

#include <QString>
#include <optional>

#include "goods/logic/GoodsCriteria.h"
#include "kit/RegisterPage.h"

class QWidget;

namespace dx::goods {
class TPrAtlForm;
class TfmIzveleNoPrGrupamForm;
}  // namespace dx::goods

namespace dx::serials {

class SerialPage;
class TSerialNrData;

/// The register's commands on the item list: new, edit, save, cancel,
/// delete, the selection through "Preču atlase" and the order chosen by a
/// column title; the buyer's addresses and the goods picker.
class SerialList : public kit::RegisterPage {
public:
    SerialList(TSerialNrData& data, SerialPage& page, const kit::CommandRights& rights,
               QWidget* window);
    ~SerialList() override;

    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;
    void WindowShown(bool active) override;
    void WindowClosing() override;

    bool NewItem();
    bool EditItem();
    bool SaveItem();
    void CancelItem();
    bool DeleteItem();
    /// "Atlasīt": the selection dialog, then the list built from its results.
    void SelectItems();
    /// A click on a column title: the list sorted by it, the item kept.
    void SortBy(const QString& field);
    /// Reads the list again with the selection and the order.
    void LoadItems();
    /// The buyer's addresses into the address drop-down.
    void LoadAddresses();
    /// "No saraksta": the goods picker by group; its choice into the item.
    void PickGoods();
    /// The client list read again (after the client register was shown).
    void ReloadClients();

    /// Whether "No saraksta" may be used while editing.
    bool GoodsPickerOn() const { return m_goodsPicker; }
    void SetGoodsPickerOn(bool on) { m_goodsPicker = on; }
    /// The ORDER BY column of the last title click (empty: none).
    const QString& SortColumn() const { return m_sortColumn; }
    goods::TPrAtlForm& Filter();

private:
    goods::GoodsSelection CurrentSelection();

    TSerialNrData& m_data;
    SerialPage& m_page;
    kit::CommandRights m_rights;
    QWidget* m_window;
    goods::TPrAtlForm* m_filter = nullptr;
    goods::TfmIzveleNoPrGrupamForm* m_picker = nullptr;
    std::optional<goods::GoodsSelection> m_selection;
    QString m_sortColumn;
    bool m_goodsPicker = true;
    bool m_opened = false;
};

}  // namespace dx::serials
