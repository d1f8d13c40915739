#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/DiscBody.h"

#include <string>
#include <vector>

namespace course {

/// One player of the course game: a plain record made by `CourseManager`, not a scene object.
struct CoursePlayer {
    /// The player's name; empty in single player.
    std::string name;
    /// The player's ball: the disc body component on the ball object.
    fb::Ref<kit::DiscBody> ball;
    /// The stroke value on the current hole: 0 at the start of every hole, one more for every shot after
    /// the first, one more when the player's own shot puts the ball in water.
    int curStroke = 0;
    /// Strokes played on the current hole, penalties included (what the stroke list shows): 0 at the
    /// start of every hole, then one more than `curStroke`.
    int strokes = 0;
    /// One entry per hole: the stroke value recorded when the ball was sunk (0 for a hole not played).
    std::vector<int> scores;
    /// The ball is in the current hole.
    bool sunkBall = false;
};

} // namespace course
