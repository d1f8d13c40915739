#pragma once

namespace fb {
class Engine;
}

/// Scene builders of the disc soccer menus: the mode menu "Menu-qz" (balance, wins, the five mode
/// buttons, the coin packs and the ways out) and the match set-up "Config-qz".
namespace scenes {

void buildSoccerMenu(fb::Engine& engine);
/// The match set-up "Config-qz": teams with their bars and locks, formations, and for two players the
/// match length and the field.
void buildSoccerSetup(fb::Engine& engine);
/// The league list "Leagues": four leagues with rising fees, prizes and lengths, the first one free.
void buildSoccerLeagues(fb::Engine& engine);

} // namespace scenes
