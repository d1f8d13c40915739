/*
 * Shows which items are already owned and sells the others for coins. start loads the balance and
 * marks the owned items; a purchase enters at BuyTeam, or at buyAt when the item is named by its
 * object path. BuyTeam spends through Balances and, once paid, schedules a scene reload, after
 * which start finds the new purchase key and marks the item. Subclasses swap the availability
 * table by overriding isAvailable and share the rest of the flow.
 */
#include "soccer/shop/ShopController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/BalanceLabel.h"
#include "services/Balances.h"
#include "services/StoredKeys.h"
#include "soccer/teams/TeamsManager.h"

namespace soccer {

namespace keys = services::keys;

namespace {
const fb::Color UnlockedItem{0, 0.5f, 0, 1};
const fb::Color UnlockedLabel{0, 1, 0, 1};
} // namespace

void ShopController::start() {
    availableMoney = profile().getInt(keys::PlayerMoney, 0);
    if (auto* o = playerMoney.get())
        if (auto* t = o->getComponent<fb::ui::Text>())
            t->text = services::BalanceLabel::withSeparators(availableMoney);
    for (size_t i = 0; i < totalItemsForSale.size(); ++i) {
        auto* item = totalItemsForSale[i].get();
        auto* props = item ? item->getComponent<ShopItemProperties>() : nullptr;
        // One bad entry is passed over so that the items after it are still marked.
        if (!props) {
            fb::Log::warn("ShopController: item " + std::to_string(i) +
                          " has no ShopItemProperties; skipped");
            continue;
        }
        // Two different numbers are in play: the purchase key uses itemIndex, while isAvailable
        // gets the position in the list. An item at position 3 with itemIndex 7 is looked up under
        // key 7 but table row 3, so the list order must follow the table. A negative itemIndex
        // skips the key and leaves the decision to the table.
        bool bought = props->itemIndex >= 0 &&
                      profile().getInt(keys::indexed(keys::ShopItem, props->itemIndex), 0) == 1;
        if (bought || isAvailable(static_cast<int>(i))) markUnlocked(*item);
    }
}

bool ShopController::isAvailable(int i) const {
    return TeamsManager::getTeamSettings(profile(), i).w == 1;
}

void ShopController::markUnlocked(fb::GameObject& item) {
    if (auto* img = item.getComponent<fb::ui::Image>()) img->color = UnlockedItem;
    if (auto* b = item.getComponent<fb::ui::Button>()) b->setInteractable(false);
    // Only the first child is tried as the label, so the order of children matters; an item
    // without children is still coloured and locked.
    const auto& children = item.children();
    if (auto* t = children.empty() ? nullptr : children.front()->getComponent<fb::ui::Text>()) {
        t->text = "Unlocked!";
        t->color = UnlockedLabel;
    }
}

void ShopController::update() {
    if (input().keyDown(fb::Key::Escape)) engine().loadScene("Menu-qz");
}

void ShopController::playSfx(const fb::AudioClipPtr& clip) {
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !clip) return;
    src->setClip(clip);
    if (!src->isPlaying()) src->play();
}

void ShopController::BuyTeam(ShopItemProperties& stp) {
    fb::Log::debug("ShopItemProperties ID: " + std::to_string(stp.itemIndex));
    fb::Log::debug("ShopItemProperties Price: " + std::to_string(stp.itemPrice));
    if (purchased_) {
        fb::Log::debug("ShopController: a purchase is already under way; the press is ignored");
        return;
    }
    // A negative price would pass the balance test below, since -5 is less than a balance of 0, so
    // it is refused here.
    if (stp.itemPrice < 0 || stp.itemIndex < 0) {
        fb::Log::warn("ShopController: item " + std::to_string(stp.itemIndex) + " at price " +
                      std::to_string(stp.itemPrice) + " cannot be sold; nothing happens");
        return;
    }
    // An early exit against the balance this screen last read; an equal balance goes on, so 50
    // coins pass for a price of 50. spendIfEnough then decides on the stored balance.
    if (availableMoney < stp.itemPrice) return;
    // The price and the item last together, checked and taken against the stored balance (another game
    // on this profile may have spent or added coins since the screen opened): never paid without the
    // item, nor the item without the price, and nothing charged for an item already owned.
    const std::string item = keys::indexed(keys::ShopItem, stp.itemIndex);
    const services::Balances::Spend spend =
        services::Balances(profile()).spendIfEnough(keys::PlayerMoney, stp.itemPrice, 0, {item});
    availableMoney = spend.balance;
    // A refused spend leaves purchased_ false, so another item can still be tried, and the label
    // is brought up to date with the balance the spend reported.
    if (!spend.paid()) {
        if (auto* o = playerMoney.get())
            if (auto* t = o->getComponent<fb::ui::Text>())
                t->text = services::BalanceLabel::withSeparators(availableMoney);
        return;
    }
    purchased_ = true;
    playSfx(coinsCheckout);
    startSequence(ReloadCo());
}

void ShopController::buyAt(const std::string& path) {
    auto* o = engine().findPath(path);
    auto* stp = o ? o->getComponent<ShopItemProperties>() : nullptr;
    if (!stp) {
        fb::Log::warn("ShopController: no item for sale at \"" + path + "\"; nothing happens");
        return;
    }
    auto* b = o->getComponent<fb::ui::Button>();
    // An item without a Button passes this test; only a button that is present and locked refuses.
    // markUnlocked locks owned items, so they are turned away here.
    if (b && !b->interactable()) {
        fb::Log::warn("ShopController: the item at \"" + path + "\" cannot be pressed; nothing happens");
        return;
    }
    BuyTeam(*stp);
}

fb::Sequence ShopController::ReloadCo() {
    co_await fb::Wait(LoadDelay);
    engine().reloadActiveScene();
}

void ShopController::GoBack() {
    startSequence(GoBackCo());
}

fb::Sequence ShopController::GoBackCo() {
    co_await fb::Wait(LoadDelay);
    engine().loadScene("Menu-qz");
}

void ShopController::reflect(fb::Reflection& r) {
    // The operation named BuyTeam is bound to buyAt because its caller supplies a path, which must
    // be resolved to an item before BuyTeam can run.
    r.op("BuyTeam", this, &ShopController::buyAt);
    r.op("GoBack", this, &ShopController::GoBack);
    r.field("playerMoney", playerMoney);
    r.field("availableMoney", availableMoney);
}

} // namespace soccer
