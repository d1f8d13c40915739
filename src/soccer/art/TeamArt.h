#pragma once
#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>

namespace soccer {

/// The disc soccer team pictures, drawn procedurally in the game's palette: each team's colours, its
/// emblem and the tops of its unit and goalkeeper discs.
///
/// Every picture is made once per process on first use and then shared (textures are plain data; headless
/// runs never upload them). It is read from the PictureCache when that holds it (keyed by art::Version),
/// else drawn (a few milliseconds, in bands of rows on a few threads of their own) and kept there. Safe to
/// call from several threads.
/// A team number that does not exist is bad data: it is logged and the first team is shown instead.
class TeamArt {
public:
    // --- Teams (the stored "PlayerFlag", "Player2Flag", "OpponentFlag") --------------------------------
    /// Team numbers 0 to TeamCount - 1, the same numbers as the team attribute table.
    static constexpr int TeamCount = 32;
    /// A team's colours: `primary` fills its discs, `secondary` is the second colour of its pattern and
    /// `rim` edges its discs and emblem (use it to tint a disc's side).
    struct TeamColors {
        fb::Color primary;
        fb::Color secondary;
        fb::Color rim;
    };
    static TeamColors teamColors(int team);
    /// The team's emblem (a shield, roundel or badge in its colours, 192 x 192 pixels, transparent round it).
    static std::shared_ptr<fb::Sprite> flag(int team);
    /// The top of an outfield unit's disc, 256 x 256: the round face fills the square edge to edge, the
    /// way Mesh::cylinder maps a cap. The cylinder's side samples the whole picture, so give the side its
    /// own material coloured with teamColors().rim.
    static std::shared_ptr<fb::Texture> unitTop(int team);
    /// The goalkeeper's disc top: a bright keeper colour that differs from the team's, edged in the team's
    /// colour, with a glove on it.
    static std::shared_ptr<fb::Texture> keeperTop(int team);

    // --- The pictures themselves, at any size (tests and previews) ------------------------------------
    static fb::Image drawFlag(int team, int pixels);
    static fb::Image drawUnitTop(int team, int pixels, bool keeper);

    // --- The pictures behind the sprites and textures above -----------------------------------------
    enum class Picture { Flag, UnitTop, KeeperTop };
    /// `which` of `team` as flag(), unitTop() and keeperTop() show it: read from the PictureCache, else
    /// drawn and kept there. Every call makes a new copy and asks the cache again.
    static fb::Image picture(Picture which, int team);
    /// The same picture drawn afresh, never through the cache.
    static fb::Image drawPicture(Picture which, int team);
};

} // namespace soccer
