#include "carrom/FreeSpot.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace carrom {

namespace {
/// Room kept between a placed piece and its neighbours, so that they do not start out touching.
constexpr float Clearance = 0.004f;
} // namespace

float pieceRadius(const fb::GameObject& o, float fallback) {
    auto* c = o.getComponent<fb::CircleCollider2D>();
    if (!c) return fallback;
    fb::Vec3 s = o.transform().lossyScale();
    return c->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

std::vector<PieceCircle> piecesOnBoard(const std::vector<fb::GameObject*>& objects, float fallbackRadius,
                                       const fb::GameObject* except) {
    std::vector<PieceCircle> out;
    out.reserve(objects.size());
    for (fb::GameObject* o : objects) {
        if (!o || o == except || !o->activeInHierarchy()) continue;
        out.push_back({o->transform().position().xy(), pieceRadius(*o, fallbackRadius)});
    }
    return out;
}

bool spotIsFree(fb::Vec2 at, float radius, const std::vector<PieceCircle>& pieces) {
    for (const PieceCircle& p : pieces) {
        float gap = radius + p.radius + Clearance;
        if (fb::Vec2::distance(at, p.centre) < gap) return false;
    }
    return true;
}

fb::Vec2 nearestFreeSpot(fb::Vec2 from, float radius, const std::vector<PieceCircle>& pieces, float reach) {
    if (spotIsFree(from, radius, pieces)) return from;
    // Rings a quarter of the radius apart, their points no farther apart than that either: the spot found
    // is within that much of the truly nearest one.
    const float step = std::max(radius * 0.25f, 0.005f);
    const float twoPi = 6.2831853f;
    for (float d = step; d <= reach; d += step) {
        int n = std::max(6, static_cast<int>(std::ceil(twoPi * d / step)));
        for (int k = 0; k < n; ++k) {
            float a = twoPi * static_cast<float>(k) / static_cast<float>(n);
            fb::Vec2 at{from.x + d * std::cos(a), from.y + d * std::sin(a)};
            if (spotIsFree(at, radius, pieces)) return at;
        }
    }
    fb::Log::warn("carrom: no free spot within " + std::to_string(reach) +
                  " of the board point asked for; the piece is put there all the same");
    return from;
}

} // namespace carrom
