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
    /// The striker is only a little heavier than a disc and the pieces are lively, so that a straight
    /// pot at medium power nearly stops the striker where it met the disc (as on a real board) instead of
    /// sending it after the disc into the pocket; a full-power shot (impulse 12.3) still leaves at about
    /// 25 units a second and scatters the pack. The damping takes the place of the board's friction: a
    /// hard shot crosses the board a few times, a gentle one dies out within a few discs' width.
    static constexpr float StrikerMass = 0.5f;
    static constexpr float DiscMass = 0.4f;
    static constexpr float LinearDrag = 2.0f;
    static constexpr float AngularDrag = 3.0f;
    static constexpr float PieceFriction = 0.12f;
    static constexpr float PieceBounciness = 0.9f;
    static constexpr float WallFriction = 0.08f;
    static constexpr float WallBounciness = 0.7f;
    /// Seconds a side has to place and aim.
    static constexpr float TotalTurnTime = 18;
};

} // namespace scenes
