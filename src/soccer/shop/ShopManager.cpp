/*
 * Runs the shop's menu screen. At creation it puts the stored balance in a label, and each button
 * handler goes through open, which plays the tap sound and starts the delayed scene load. Escape
 * bypasses that path and loads the menu directly.
 */
#include "soccer/shop/ShopManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Text.h"
#include "services/BalanceLabel.h"
#include "services/StoredKeys.h"

namespace soccer {

namespace keys = services::keys;

void ShopManager::awake() {
    availableMoney = profile().getInt(keys::PlayerMoney, 0);
    if (auto* o = playerMoney.get())
        if (auto* t = o->getComponent<fb::ui::Text>())
            t->text = services::BalanceLabel::withSeparators(availableMoney);
}

void ShopManager::update() {
    if (input().keyDown(fb::Key::Escape)) engine().loadScene("Menu-qz");
}

// A missing source or clip means silence, not an error. When the source is already playing, the
// clip is set but play is not called again.
void ShopManager::playSfx(const fb::AudioClipPtr& clip) {
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !clip) return;
    src->setClip(clip);
    if (!src->isPlaying()) src->play();
}

void ShopManager::open(std::string scene) {
    playSfx(tapSfx);
    startSequence(LoadScene(std::move(scene)));
}

// Takes the scene name by value so that the suspended sequence owns it; a reference into open
// would dangle after open returns.
fb::Sequence ShopManager::LoadScene(std::string scene) {
    co_await fb::Wait(LoadDelay);
    engine().loadScene(scene);
}

void ShopManager::BuyTeams() {
    open("ShopTeam-qz");
}

void ShopManager::BuyFormations() {
    open("ShopFormation-qz");
}

void ShopManager::GoBack() {
    open("Menu-qz");
}

void ShopManager::reflect(fb::Reflection& r) {
    r.op("BuyTeams", this, &ShopManager::BuyTeams);
    r.op("BuyFormations", this, &ShopManager::BuyFormations);
    r.op("GoBack", this, &ShopManager::GoBack);
    r.field("playerMoney", playerMoney);
    r.field("availableMoney", availableMoney);
}

} // namespace soccer
