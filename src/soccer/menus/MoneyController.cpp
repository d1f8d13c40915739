/*
 * Adds a chosen pack of coins to the stored balance and reopens the screen. start reads the
 * balance for display; BuyCoinpack adds to the profile, takes the resulting total back into
 * availableMoney and redraws the label. BuyCoinpack and GoBack share taken_, so the first one
 * accepted decides the next scene, while Escape in update does not consult that flag.
 */
#include "soccer/menus/MoneyController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "services/BalanceLabel.h"
#include "services/StoredKeys.h"

namespace soccer {

namespace keys = services::keys;

void MoneyController::start() {
    availableMoney = profile().getInt(keys::PlayerMoney, 0);
    showBalance();
}

void MoneyController::showBalance() {
    if (auto* g = playerMoney.get())
        if (auto* t = g->getComponent<fb::ui::Text>())
            t->text = services::BalanceLabel::withSeparators(availableMoney);
}

void MoneyController::update() {
    if (input().keyDown(fb::Key::Escape)) engine().loadScene("Menu-qz");
}

void MoneyController::playSfx(const fb::AudioClipPtr& clip) {
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !clip) return;
    src->setClip(clip);
    if (!src->isPlaying()) src->play();
}

void MoneyController::BuyCoinpack(int a) {
    if (taken_) return;
    // Tested before taken_ is set, so a refused pack does not use up the visit's one press. A pack
    // of 0 passes and leads to the reload with nothing added.
    if (a < 0) {
        fb::Log::warn("MoneyController.BuyCoinpack: a pack of " + std::to_string(a) +
                      " coins is not a pack; nothing is added");
        return;
    }
    taken_ = true;
    // The stored balance is the one to add to (the screen read it when it opened), saturating.
    availableMoney = profile().addInt(keys::PlayerMoney, a, 0);
    showBalance();
    playSfx(coinsCheckout);
    // The scene's name is read at the press and kept by value in the sequence, ready for use after
    // the wait.
    if (engine().activeScene()) startSequence(LoadScene(engine().activeScene()->name()));
}

void MoneyController::GoBack() {
    if (taken_) return;
    taken_ = true;
    playSfx(tapSfx);
    startSequence(LoadScene("Menu-qz"));
}

fb::Sequence MoneyController::LoadScene(std::string name) {
    co_await fb::Wait(LoadDelay);
    engine().loadScene(name);
}

void MoneyController::reflect(fb::Reflection& r) {
    r.op("BuyCoinpack", this, &MoneyController::BuyCoinpack);
    r.op("GoBack", this, &MoneyController::GoBack);
    r.field("playerMoney", playerMoney);
    r.field("availableMoney", availableMoney);
}

} // namespace soccer
