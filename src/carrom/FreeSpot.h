#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

#include <vector>

namespace fb {
class GameObject;
}

namespace carrom {

/// A piece lying on the board, as the free-spot search sees it: its centre and the radius of its circle
/// collider (scaled like the collider).
struct PieceCircle {
    fb::Vec2 centre;
    float radius = 0;
};

/// The pieces of `objects` that lie on the board now: the active ones, with the radius of their circle
/// collider (a piece without one counts with `fallbackRadius`). `except` is left out (the piece about to
/// be placed).
std::vector<PieceCircle> piecesOnBoard(const std::vector<fb::GameObject*>& objects, float fallbackRadius,
                                       const fb::GameObject* except = nullptr);

/// The radius of the object's circle collider, scaled like the collider; `fallback` without one.
float pieceRadius(const fb::GameObject& o, float fallback);

/// Whether a circle of `radius` at `at` keeps clear of every piece (touching counts as overlapping).
bool spotIsFree(fb::Vec2 at, float radius, const std::vector<PieceCircle>& pieces);

/// The free spot nearest `from` for a circle of `radius`, no farther than `reach` from it: `from` itself
/// when it is free, else the first free point on rings of growing distance (the ring points run
/// anticlockwise from +x, so the answer is the same on every run). When nothing within `reach` is free
/// the answer is `from`, and the caller's piece will lie on another (logged).
fb::Vec2 nearestFreeSpot(fb::Vec2 from, float radius, const std::vector<PieceCircle>& pieces, float reach);

} // namespace carrom
