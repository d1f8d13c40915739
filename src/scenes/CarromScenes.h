#pragma once

namespace fb {
class Engine;
}

/// Scene builders of the carrom match: build index 2 (against the computer), 3 (two players on one device)
/// and 4 (the first-play tutorial). All three share one board; they differ in `IsAI`, `Istutorial` and
/// the computer's objects.
namespace scenes {

void buildMatchAI(fb::Engine& engine);
void buildMatchLocal(fb::Engine& engine);
void buildFirstPlay(fb::Engine& engine);

/// The designer values of the board's bodies, shared by the three scenes (and by tests that build their
/// own boards).
struct BodyTuning {
    /// Striker: a full-power shot (impulse 12.3) leaves at about 14 units a second.
    static constexpr float StrikerMass = 0.9f;
    static constexpr float DiscMass = 0.4f;
    /// Linear damping of every piece: the board's felt-free wood lets a hard shot cross it a few times.
    static constexpr float LinearDrag = 1.3f;
    static constexpr float AngularDrag = 3.0f;
    static constexpr float PieceFriction = 0.12f;
    static constexpr float PieceBounciness = 0.8f;
    static constexpr float WallFriction = 0.08f;
    static constexpr float WallBounciness = 0.7f;
    /// Seconds a side has to place and aim.
    static constexpr float TotalTurnTime = 18;
};

} // namespace scenes
