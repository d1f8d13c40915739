/*
 * Holds one game type and mirrors it on several toggles. A press on one toggle runs its listener,
 * which goes through SetGameType and updates the others; the profile changes only in
 * WriteCounterType.
 */
#include "shell/GameTypeChoice.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "services/StoredKeys.h"

#include <string>

namespace keys = services::keys;

namespace shell {

void GameTypeChoice::start() {
    gameType_ = profile().getInt(keys::CounterType, 0) == Points ? Points : Classic;
    // The listeners test this reference on each call, so a toggle that outlives the component does
    // not call into a destroyed object.
    fb::Ref<GameTypeChoice> self(this);
    for (auto& t : Toggles)
        if (auto* toggle = t.get())
            toggle->onValueChanged.addListener([self](const bool& on) {
                if (auto* c = self.get()) c->SetGameType(on ? Classic : Points);
            });
    showOnToggles();
}

void GameTypeChoice::SetGameType(int type) {
    if (type != Classic && type != Points) {
        fb::Log::warn("GameTypeChoice: game type " + std::to_string(type) +
                      " is not 0 or 1; Classic is used");
        type = Classic;
    }
    if (type == gameType_) return;
    // Stored before the toggles change: their listeners call SetGameType again with this same
    // type, and the test above then returns at once.
    gameType_ = type;
    showOnToggles();
}

void GameTypeChoice::showOnToggles() {
    // Through setIsOn, so each toggle's own look follows; a toggle already showing the choice is left
    // alone, which ends the round trip through the listeners.
    for (auto& t : Toggles)
        if (auto* toggle = t.get(); toggle && toggle->isOn() != (gameType_ == Classic))
            toggle->setIsOn(gameType_ == Classic);
}

void GameTypeChoice::WriteCounterType() {
    profile().setInt(keys::CounterType, gameType_);
}

void GameTypeChoice::reflect(fb::Reflection& r) {
    r.op("SetGameType", this, &GameTypeChoice::SetGameType);
    r.op("WriteCounterType", this, &GameTypeChoice::WriteCounterType);
    r.field("Toggles", Toggles);
    r.field("gameType", gameType_);
}

} // namespace shell
