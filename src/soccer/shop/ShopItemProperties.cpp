/*
 * Fills in a shop item's label once, at creation, from the item's own price, so a price changed
 * after awake does not reach the text by itself.
 */
#include "soccer/shop/ShopItemProperties.h"

#include "engine/core/GameObject.h"

#include <string>

namespace soccer {

void ShopItemProperties::awake() {
    const auto& children = gameObject().children();
    auto* label = children.empty() ? nullptr : children.front()->getComponent<fb::ui::Text>();
    itemDescription = label;
    if (label) label->text = "Unlock for " + std::to_string(itemPrice) + " coin";
}

void ShopItemProperties::reflect(fb::Reflection& r) {
    r.field("itemIndex", itemIndex);
    r.field("itemPrice", itemPrice);
}

} // namespace soccer
