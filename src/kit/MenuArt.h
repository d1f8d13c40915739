#pragma once
#include "engine/render/Sprite.h"

#include <memory>

/// The pictures of the splash and the main menu, drawn procedurally on first request, once per process,
/// and shared (a portrait or a location card is drawn when it is first asked for, not with its set). The
/// larger ones are kept in the PictureCache between runs. Each texture carries a name ("Avatar3",
/// "CarromEmblem") that dumps and tests can read. Safe from any thread.
namespace kit::art {

/// Full-screen backgrounds (portrait, stretched over the canvas).
std::shared_ptr<fb::Sprite> splashBackground();
std::shared_ptr<fb::Sprite> menuBackground();
/// The three games' emblems (square).
std::shared_ptr<fb::Sprite> carromEmblem();
std::shared_ptr<fb::Sprite> soccerEmblem();
std::shared_ptr<fb::Sprite> courseEmblem();
std::shared_ptr<fb::Sprite> coinIcon();
std::shared_ptr<fb::Sprite> gemIcon();
/// A gift box, for the free-gift and offer buttons.
std::shared_ptr<fb::Sprite> giftIcon();
/// Round opponent portraits; `index` wraps around avatarCount().
std::shared_ptr<fb::Sprite> avatar(int index);
constexpr int avatarCount() {
    return 12;
}
/// The player's own portrait.
std::shared_ptr<fb::Sprite> playerAvatar();
/// The illustration of location card `index` (wraps around locationLooks()).
std::shared_ptr<fb::Sprite> locationArt(int index);
constexpr int locationLooks() {
    return 5;
}

} // namespace kit::art
