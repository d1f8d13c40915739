#pragma once
#include "engine/math/Vec2.h"

#include <box2d/box2d.h>

namespace fb {

/// Vectors between the engine and Box2D (both single precision: exact both ways).
inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 toVec(const b2Vec2& v) {
    return {v.x, v.y};
}

} // namespace fb
