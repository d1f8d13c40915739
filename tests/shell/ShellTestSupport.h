#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "scenes/ShellScenes.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>

namespace shelltest {

/// An engine with the shell's build list: 0 splash, 1 main menu, 2 to 4 empty stand-ins for the match
/// and first-play scenes (so the shell is tested on its own).
inline std::unique_ptr<fb::Engine> shellEngine() {
    auto e = fbtest::makeEngine();
    e->addScene("Splash", scenes::buildSplash);
    e->addScene("MainMenu", scenes::buildMainMenu);
    auto stub = [](fb::Engine& en) { en.create("Stand-in"); };
    e->addScene("MatchAI", stub);
    e->addScene("MatchLocal", stub);
    e->addScene("FirstPlay", stub);
    return e;
}

/// A profile that has seen the menu before: no first grant, no first-visit search.
inline void returningPlayer(fb::Engine& e, int coins) {
    e.profile().setInt("FirstTime", 1);
    e.profile().setInt("FisrtPlay", 1);
    e.profile().setInt("Coins", coins);
    e.profile().setString("OnlinePlayer1Name", "Guest_0123");
}

/// Whether the object at `path` is active in the hierarchy (false when there is none).
inline bool shown(fb::Engine& e, const std::string& path) {
    auto* o = e.findPath(path);
    return o && o->activeInHierarchy();
}

/// Presses the button at `path` as a tap would; false when there is no such live button.
inline bool press(fb::Engine& e, const std::string& path) {
    auto* o = e.findPath(path);
    auto* b = o ? o->getComponent<fb::ui::Button>() : nullptr;
    if (!b || !b->interactable()) return false;
    b->click();
    return true;
}

inline int sceneIndex(fb::Engine& e) {
    return e.activeScene() ? e.activeScene()->buildIndex() : -1;
}

} // namespace shelltest
