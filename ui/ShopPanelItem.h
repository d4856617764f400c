#pragma once
// One entry of the shop's grid: an item's icon, price and marks. A click equips an owned
// weapon or food at once; any other click selects the entry in the shop.
#include <memory>

#include "engine/core/Component.h"
#include "gameplay/GameData.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

class ShopPanelItem : public engine::Behaviour {
public:
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> equipMark;  // on the current weapon or food
    engine::Ref<engine::GameObject> selectMark; // on the selected entry
    engine::Ref<engine::Image> bgImage;
    ItemData dataBase;
    engine::Ref<engine::Text> priceText;
    int id = 0;

private:
    int itemState = 0; // as of the last Init

public:
    /// Shows `itemD`: icon, price coloured by what the coins cover (hidden once owned), the
    /// equip mark, and the entry's click handler in place of any earlier listener.
    void Init(ItemData itemD);
    /// "Weapon/<imageName>" or "Food/<imageName>"; nullptr for pets and missing art.
    std::shared_ptr<engine::Sprite> GetIcon() const;
    void SelectItem(bool isSelect);
    /// The click: equips an owned weapon or food and refreshes the shop, else selects the item.
    void OnItemClick();

    static void Reflect(engine::TypeBuilder<ShopPanelItem>& t);
};
