#pragma once

namespace fb {
class Engine;
}

/// Scene builders of the course game: "Menu" (the course menu) and "Game" (the course scene).
namespace scenes {

void buildCourseMenu(fb::Engine& engine);
void buildCourseGame(fb::Engine& engine);

/// Designer values of the course ball.
struct BallTuning {
    /// With the disc body's impulse (0.425 x power) a full drag leaves at about 11 units a second: across
    /// a hole and off the far wall on the fairway, a few units out of the rough, a short hop from sand.
    static constexpr float Mass = 1.1f;
    static constexpr float Friction = 0.1f;
    static constexpr float Bounciness = 0.7f;
    static constexpr float Radius = 0.2f;
};

} // namespace scenes
