#pragma once

namespace fb {
class Engine;
}

/// Scene builder of the disc soccer match, "Game-qz": the pitch on the 3D physics world, two goals with
/// their triggers, boundary walls, five units for each of the three sides ("Player", "Player_2",
/// "Opponent"; the match switches off the side that does not play), the ball, the shared aim objects,
/// the camera and the match display.
namespace scenes {

void buildSoccerMatch(fb::Engine& engine);
/// The penalty shoot-out, "Penalty-qz": the same pitch with one unit a side, both goal triggers on the
/// positive-X goal, ten kick lights and the keeper's hint arrow.
void buildPenaltyMatch(fb::Engine& engine);
/// The guided first kick, "Tutorial-qz": the shoot-out's pitch with the match controller's `IsToturial`
/// set, no lights and no clock, the hint panel over the pitch and the finished panel whose button opens
/// the soccer menu "Menu-qz".
void buildSoccerTutorial(fb::Engine& engine);

/// The designer values of the pitch's bodies: the game's feel. A full drag (an impulse of about 32 with the
/// usual teams) sends a unit off at about 19 units a second; the ball it strikes square leaves at about 20
/// and rolls some 21 units, two thirds of the pitch, under its drag of 0.9. Units stop within about four
/// seconds, the ball within six.
struct SoccerTuning {
    static constexpr float UnitMass = 1.7f;
    static constexpr float UnitDrag = 2;
    static constexpr float UnitAngularDrag = 5;
    static constexpr float UnitSize = 1.6f;   ///< diameter (the unit's scale)
    static constexpr float UnitHeight = 0.5f; ///< in the unit's local units
    static constexpr float UnitFriction = 0.1f;
    static constexpr float UnitBounciness = 0.85f;
    static constexpr float BallMass = 1;
    static constexpr float BallSize = 1; ///< diameter (the ball's scale)
    static constexpr float BallFriction = 0.1f;
    static constexpr float BallBounciness = 0.9f;
    static constexpr float WallBounciness = 0.7f;
    static constexpr float WallFriction = 0.1f;
};

} // namespace scenes
