#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/SoccerMenuScenes.h"
#include "support/TestEngine.h"

#include <map>
#include <memory>
#include <string>

namespace soccertest {

/// Whether the build list holds a stand-in for the soccer tutorial, which a first visit to the soccer menu
/// opens.
enum class Tutorial { Absent, StandIn };

/// An engine with the soccer menus' build list: 0 and 1 stand-ins for the splash and the main menu, the
/// soccer menus and the coin packs, and stand-ins for every other scene the menus open. `keys` are stored
/// before anything opens.
inline std::unique_ptr<fb::Engine> menuEngine(const std::map<std::string, int>& keys = {},
                                              Tutorial tutorial = Tutorial::Absent) {
    auto e = fbtest::makeEngine();
    for (const auto& [k, v] : keys)
        e->profile().setInt(k, v);
    auto stub = [](fb::Engine& en) { en.create("Stand-in"); };
    e->addScene("Splash", stub);
    e->addScene("MainMenu", stub);
    e->addScene("Menu-qz", scenes::buildSoccerMenu);
    e->addScene("Config-qz", scenes::buildSoccerSetup);
    e->addScene("Leagues", scenes::buildSoccerLeagues);
    e->addScene("BuyCoinPack-qz", scenes::buildSoccerCoinPacks);
    for (const char* name : {"Game-qz", "Tournament-qz", "Penalty-qz", "Shop-qz"})
        e->addScene(name, stub);
    if (tutorial == Tutorial::StandIn) e->addScene("Tutorial-qz", stub);
    return e;
}

/// Opens the named scene of the build list at once.
inline void open(fb::Engine& e, const std::string& scene) {
    e.openScene(e.sceneIndex(scene));
    e.runFrames(1);
}

inline std::string sceneName(fb::Engine& e) {
    return e.activeScene() ? e.activeScene()->name() : "";
}

/// Presses the button at `path` as a tap would; false when there is no such live, pressable button.
inline bool tap(fb::Engine& e, const std::string& path) {
    auto* o = e.findPath(path);
    auto* b = o ? o->getComponent<fb::ui::Button>() : nullptr;
    if (!b || !b->interactable() || !o->activeInHierarchy()) return false;
    b->click();
    return true;
}

/// The text on the object at `path`, or "<none>".
inline std::string textAt(fb::Engine& e, const std::string& path) {
    auto* o = e.findPath(path);
    auto* t = o ? o->getComponent<fb::ui::Text>() : nullptr;
    return t ? t->text : "<none>";
}

inline bool shownAt(fb::Engine& e, const std::string& path) {
    auto* o = e.findPath(path);
    return o && o->activeInHierarchy();
}

} // namespace soccertest
