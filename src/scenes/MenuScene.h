#pragma once
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace fb {
class Engine;
}

namespace shell {
class MainMenu;
class GameTypeChoice;
} // namespace shell

/// The parts of the main-menu scene, built by buildMainMenu (ShellScenes.h) in this order. Each part
/// makes its objects under the menu canvas and wires the designer references of `menu`.
namespace scenes::menu {

/// One stake level of the location carousel.
struct Location {
    std::string name;
    int prize;
    int fee;
};
/// The designer's stake levels: the lowest fee is the online button's 150-coin threshold, so the first
/// grant of 1000 coins buys six matches at the first table; each prize is both stakes.
const std::vector<Location>& locations();
/// The designer's list of opponents the search may show.
const std::vector<std::string>& opponentNames();

struct Context {
    fb::Engine& engine;
    fb::GameObject& canvas;
    shell::MainMenu& menu;
    /// The Classic / Points choice, made with the home group; the one-device panel shows it too.
    shell::GameTypeChoice* gameType = nullptr;
};

/// Top bar (portrait, name, balances), the three panel groups and the bottom navigation.
void buildGroups(Context& c);
/// The location carousel panel (`GlobalPanel`), with the friends entry.
void buildLocationPanel(Context& c);
/// Play on one device, friends, not enough coins, special offer, login, connection failed, waiting,
/// and the empty store, skins and gift parents.
void buildPanels(Context& c);
/// The opponent search panel (`GlobalMatchPanel`) with its loading panel.
void buildSearchPanel(Context& c);

} // namespace scenes::menu
