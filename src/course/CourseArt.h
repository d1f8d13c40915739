#pragma once
#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace course {

/// The course game's pictures, drawn procedurally in the game's palette and seen from straight above: the
/// ground tiles a hole is laid out with, the wooden walls and bumpers, the start mat, the cup and its pin
/// flag, and the players' balls.
///
/// Sizes are in world units at a SpriteRenderer scale of 1: a tile is TileSize units square (TilePixels
/// pixels). The ground tiles (fairway, rough, sand, water, green) repeat seamlessly, so rows of them join
/// without visible edges; the wall joins end to end along its length. Every picture is drawn once per
/// process on first use and then shared; a first call costs a millisecond or two. Safe to call from several
/// threads. A tile kind or ball colour that does not exist is bad data: it is logged and the fairway or the
/// first ball is shown instead.
class CourseArt {
public:
    static constexpr float TileSize = 1.0f;
    static constexpr int TilePixels = 128;
    static constexpr float PixelsPerUnit = TilePixels / TileSize;
    /// The ball as drawn by ball(): its radius in world units (the sprite's centre is the ball's centre).
    static constexpr float BallRadius = 0.2f;
    /// The hole as drawn by cup() and in the GreenHole tile (the sprites' centre is the hole's centre).
    static constexpr float CupRadius = 0.3f;

    enum class Tile {
        Fairway,   ///< mowed grass in a light check (repeats)
        Rough,     ///< darker, longer grass (repeats)
        Sand,      ///< raked bunker sand (repeats)
        Water,     ///< a water hazard with glints (repeats)
        Green,     ///< the smooth putting surface (repeats)
        GreenHole, ///< the green with the cup and its pin flag in the middle
        Bunker,    ///< fairway with a round sand bunker in it
        Pond,      ///< fairway with a small pond in it
        Wall,      ///< a wooden rail across the middle, along x, transparent round it (turn it for y)
        Bumper,    ///< a round rubber bumper post, transparent round it
        StartMat,  ///< the tee mat the balls start from, transparent round it
    };
    static constexpr int TileKindCount = 11;
    static std::shared_ptr<fb::Sprite> tile(Tile kind);
    /// "Fairway", "Rough", ... as in the enumeration.
    static const char* tileName(Tile kind);

    /// Ball colours by player index 0 to BallColorCount - 1: white, coral, sky, gold, green, purple, teal,
    /// pink.
    static constexpr int BallColorCount = 8;
    static std::shared_ptr<fb::Sprite> ball(int colour);
    static fb::Color ballColor(int colour);
    /// The hole: a dark cup with its white liner and a trimmed lip, transparent round it (96 x 96 pixels).
    static std::shared_ptr<fb::Sprite> cup();
    /// The pin flag standing in the hole, seen slightly from the front so that the flag reads, with its
    /// shadow; the pole's foot is the sprite's centre (128 x 128 pixels, transparent round it).
    static std::shared_ptr<fb::Sprite> pinFlag();

    /// The pictures themselves (tests and previews): a tile at TilePixels, a ball at 64 x 64.
    static fb::Image drawTile(Tile kind);
    static fb::Image drawBall(int colour);
};

} // namespace course
