#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace soccer {

/// One item on sale in the shop of teams or the formation shop: the number of its purchase key
/// ("shopItem-" + `itemIndex`: team t is item t + 101, formation f is item f) and its price in soccer
/// coins. When created (before any shop screen starts) it finds the text of its object's first child and
/// labels it "Unlock for " + price + " coin"; a missing child or text is skipped.
class ShopItemProperties : public fb::Component {
    FB_COMPONENT(ShopItemProperties)
public:
    /// Item numbers of the two kinds of item: team t is item TeamItemOffset + t.
    static constexpr int TeamItemOffset = 101;

    int itemIndex = 0;
    int itemPrice = 0;

    void awake() override;

    /// The label found when the item was created (null when there is none).
    fb::ui::Text* description() const { return itemDescription.get(); }

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::Ref<fb::ui::Text> itemDescription;
};

} // namespace soccer
