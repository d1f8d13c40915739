#pragma once

namespace fb {
class Engine;
}

/// Scene builders of the disc soccer shop: the shop menu "Shop-qz", the shop of teams "ShopTeam-qz" and
/// the formation shop "ShopFormation-qz", all paid in soccer coins.
namespace scenes {

/// The shop menu: the balance and the ways to the two shops and back to the soccer menu.
void buildSoccerShop(fb::Engine& engine);
/// The shop of teams: one item per team of the set-up (item number team + 101), each priced by its
/// attributes (soccerTeamPrice), in a scrolling grid.
void buildSoccerShopTeams(fb::Engine& engine);
/// The formation shop: formations 0 to 4 with their shapes, priced by the formation table.
void buildSoccerShopFormations(fb::Engine& engine);

/// The price of a team in the shop of teams, in soccer coins: it rises with each of the team's power,
/// turn time and aim (the table's values, whether or not the team is bought).
int soccerTeamPrice(int team);

} // namespace scenes
