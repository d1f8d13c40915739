#pragma once

namespace fb {
class Engine;
}

/// Scene builders of the disc soccer menus: the mode menu "Menu-qz" (balance, wins, the five mode
/// buttons, the coin packs, the shop, the free-coin button and the ways out), the match set-up
/// "Config-qz", the league list "Leagues" and the coin packs "BuyCoinPack-qz".
namespace scenes {

/// The camera every soccer menu screen stands in front of: orthographic, navy behind the canvas.
void addSoccerMenuCamera(fb::Engine& engine);

void buildSoccerMenu(fb::Engine& engine);
/// The match set-up "Config-qz": teams with their bars and locks, formations, and for two players the
/// match length and the field.
void buildSoccerSetup(fb::Engine& engine);
/// The league list "Leagues": four leagues with rising fees, prizes and lengths, the first one free.
void buildSoccerLeagues(fb::Engine& engine);
/// The coin packs "BuyCoinPack-qz": four packs of soccer coins, added at once, and the way back.
void buildSoccerCoinPacks(fb::Engine& engine);

} // namespace scenes
