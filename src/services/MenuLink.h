#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace services {

/// What the games read of the main menu while it is open: the player's picture, the not-enough-coins
/// panel and the location table. The main menu derives from it and publishes itself as `instance` when
/// created; the games never include the menu itself.
///
/// The handle is not cleared when the menu's scene unloads: a user in another scene tests that it still
/// exists first. Every field is designer data, read and never written by the games.
class MenuLink : public fb::Component {
public:
    static fb::EngineLocal<MenuLink> instance;

    /// The player's picture; the match display shows it.
    std::shared_ptr<fb::Sprite> DpSprite;
    fb::Ref<fb::GameObject> NotEnoughCoinPanel;
    /// Prize and entry fee of each location, in coins, indexed by location.
    std::vector<int> LocationPrize;
    std::vector<int> LocationFees;
};

} // namespace services
