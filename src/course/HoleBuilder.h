#pragma once

namespace fb {
class Engine;
class GameObject;
} // namespace fb

namespace course {

class CourseManager;

/// Sorting orders of the course's world pictures.
namespace order {
inline constexpr int Ground = 0;
inline constexpr int Mat = 1;
inline constexpr int Wall = 3;
inline constexpr int Aim = 4;
inline constexpr int Ball = 5;
inline constexpr int Pin = 6;
inline constexpr int Tag = 8;
} // namespace order

/// Designer values of the holes' bodies.
struct HoleTuning {
    /// Thickness of a wall's collider (the rail picture is a little wider, for its shadow).
    static constexpr float WallThickness = 0.24f;
    static constexpr float WallFriction = 0.1f;
    static constexpr float WallBounciness = 0.6f;
    static constexpr float BumperRadius = 0.3f;
    static constexpr float BumperBounciness = 0.95f;
};

/// Builds the course object of layout `layout` (1 to LayoutCount, CourseBook.h), named "Course_" + n,
/// under `parent` at its local origin: the ground tiles, a wall along every outer edge (tag "Wall"),
/// the tee mat, the bumpers, and the cup with its pin flag, whose trigger reports a sunk ball to
/// `manager`. A layout number out of range is a programmer's mistake (asserts).
fb::GameObject& buildHole(fb::Engine& engine, int layout, fb::GameObject* parent, CourseManager* manager);

} // namespace course
