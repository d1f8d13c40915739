#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "soccer/shop/ShopItemProperties.h"

#include <string>
#include <vector>

namespace soccer {

/// The shop of teams "ShopTeam-qz": item i of `totalItemsForSale` stands for team i. Each item object
/// has a ui::Image, a ui::Button, a first child with a ui::Text and a ShopItemProperties.
///
/// When the screen starts (after every item was created) it reads the soccer coin balance
/// ("PlayerMoney") into `availableMoney` and shows it, and marks each item unlocked when its purchase
/// key "shopItem-" + `itemIndex` is 1 or the table says item i is available (isAvailable): an unlocked
/// item turns dark green, its button cannot be pressed and its label reads "Unlocked!" in green.
///
/// A purchase the balance covers takes the price, writes "PlayerMoney" and the purchase key together,
/// plays `coinsCheckout` and reloads the screen one second later; a price above the balance does nothing
/// at all. One purchase is taken per visit: presses after an accepted purchase and before the reload are
/// ignored (each would otherwise take the price again for the one item). The balance shown is the one
/// read at the start, until the reload.
class ShopController : public fb::Component {
    FB_COMPONENT(ShopController)
public:
    /// Seconds from a press to the scene it opens.
    static constexpr double LoadDelay = 1;

    fb::AudioClipPtr coinsCheckout;
    fb::Ref<fb::GameObject> playerMoney; ///< an object with a text
    std::vector<fb::Ref<fb::GameObject>> totalItemsForSale;

    void start() override;
    /// The device back key (Escape) leaves at once, for "Menu-qz", where GoBack leads.
    void update() override;

    /// Buys the item `stp` when the balance covers its price.
    void BuyTeam(ShopItemProperties& stp);
    /// "Menu-qz" one second later.
    void GoBack();

    int balance() const { return availableMoney; }

protected:
    void reflect(fb::Reflection& r) override;
    /// Whether the table makes item `i` available without a purchase: team i's available value.
    virtual bool isAvailable(int i) const;
    /// The purchase of the item at `path` as its button would make it (the scenario driver's way in):
    /// refused, and logged, when there is no item there or its button cannot be pressed.
    void buyAt(const std::string& path);

private:
    int availableMoney = 0;
    bool purchased_ = false;
    void playSfx(const fb::AudioClipPtr& clip);
    void markUnlocked(fb::GameObject& item);
    fb::Sequence ReloadCo();
    fb::Sequence GoBackCo();
};

} // namespace soccer
