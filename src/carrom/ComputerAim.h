#pragma once
#include "carrom/ShotPlanner.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <memory>
#include <optional>
#include <vector>

namespace kit {
struct AimLines;
}

namespace kit {
class DiscBody;
}

namespace carrom {

/// The computer's hand on the striker: what `InputControls` does for a person, driven by three request
/// flags that `ComputerTurn` sets instead of the pointer. Every frame, unless the match display's
/// `IsStopGame` is set or it is white's turn:
/// - while `cannotHit` the red marking shows, the turn highlight goes off and nothing else happens (a
///   pending request waits for the overlap to clear);
/// - `AIHitDown` (a press) starts an aim when the striker is at rest;
/// - `AIHitDownHold` keeps aiming with power 28 at the target: the queen when five black discs are off
///   and it is on the board, otherwise the first active disc of `AiDisc` (`GetTargetDisc`);
/// - `AIHitUp` (a release) shoots: collider on, timer halted, `HitBall`, `canHit` false. The computer's
///   shot leaves the board manager's `ColliderEnabled` as it is.
/// The aim is drawn like the player's (shaft from 0.15 in front of the striker, no power circle), its
/// length following the device pointer's last position.
///
/// `ComputerTurn` may hand it a planned shot (`SetPlan`): the aim then goes at the plan's aim point with the
/// plan's power instead of at the target's centre with power 28, until the shot is released.
///
/// It remembers its last shot (where the striker stood, where it aimed and how hard). When that shot
/// ended (`ShotEnded`, from the board manager) with nothing pocketed it is barred for the computer's
/// next turn; a shot that fouled (`ShotFouled`) stays barred for the rest of the match, so that a board
/// that comes back after a foul cannot bring the same foul back (`Barred`, `RepeatsBarredShot`).
///
/// `ClearRequests` drops the pending requests and any aim in progress; the turn timer calls it (through
/// `ComputerTurn::CancelAiHit`) when the computer's turn runs out, so that a press or release asked for in
/// that turn cannot fire in the next one.
///
/// Published as `instance` when created; `striker` is taken from the board manager when it starts.
class ComputerAim : public fb::Component {
    FB_COMPONENT_AS(ComputerAim, "_AI_Controls")
public:
    static fb::EngineLocal<ComputerAim> instance;

    /// Press request, consumed by the next update that gets past its first two steps.
    bool AIHitDown = false;
    /// Hold request: keep aiming.
    bool AIHitDownHold = false;
    /// Release request.
    bool AIHitUp = false;
    bool preparingHit = false;
    /// The device pointer's world position, z = 0; only the length of the drawn aim follows it.
    fb::Vec3 mousePositon;
    float hitPower = 0;
    /// Target minus striker.
    fb::Vec2 hitDirection;
    /// The discs the computer aims at, in order of preference.
    std::vector<fb::Ref<fb::GameObject>> AiDisc;
    /// Position of the current target.
    fb::Vec3 TohitDist;
    fb::Ref<fb::GameObject> Queen;
    fb::Ref<fb::LineRenderer> ArrowLineRendere;
    fb::Ref<fb::LineRenderer> Arrow_Head_LineRendere;
    fb::Ref<fb::LineRenderer> DottedLineRendere;
    std::shared_ptr<fb::Material> LineRendereMaterial;
    /// Turn highlight of the striker.
    fb::Ref<fb::GameObject> PlyerTurnEffect;
    /// Red marking shown while the striker stands on a disc.
    fb::Ref<fb::GameObject> PlayerRedLineEffect;
    /// Striker position plus target position: where the striker's `Direction` looks.
    fb::Vec3 dri;
    /// Pointer position at the computer's press (not used further).
    fb::Vec3 MouseStartPosition;
    fb::Vec3 LineForward;
    fb::Vec3 LineBAckward;
    /// The striker overlaps a disc; set and cleared by the overlap guard.
    bool cannotHit = false;
    fb::Ref<kit::DiscBody> striker;

    static constexpr float Power = 28;

    /// Gives the arrow shaft its material.
    void awake() override;
    void start() override;
    void update() override;

    /// Position of the first active disc of `AiDisc`; in the points game, once none is, of the first
    /// active white or black disc or the queen; otherwise the board's origin.
    fb::Vec3 GetTargetDisc() const;
    /// What the computer aims at now: the queen when five black discs are off and it is on the board,
    /// otherwise `GetTargetDisc()`. After `QueenTries` shots in a row at the queen one shot goes at its
    /// last disc, so that a queen the computer cannot pot does not hold the match up for ever.
    fb::Vec3 CurrentTarget() const;
    static constexpr int QueenTries = 3;
    /// The board manager's report that the computer's last shot ended in a foul.
    void ShotFouled();
    /// The board manager's report that the computer's last shot is over: a shot that pocketed nothing or
    /// fouled is barred for the computer's next turn, any other lifts the bar.
    void ShotEnded();
    /// The shots the computer may not take on this turn: the last one when it pocketed nothing, and every
    /// shot that fouled in this match (the most recent `FouledKept`).
    std::vector<PlannedShot> Barred() const;
    static constexpr size_t FouledKept = 16;
    /// Whether a straight shot from `from` at `target` with `power` is the barred one.
    bool RepeatsBarredShot(fb::Vec2 from, fb::Vec2 target, float power) const;
    /// The shot to aim next (`nominal` as planned; `aim` where the striker is actually sent, the plan's
    /// aim point with the hand's error), and whether it goes at the queen.
    void SetPlan(const PlannedShot& nominal, fb::Vec2 aim, bool atQueen);
    void ClearPlan();
    /// The shot planned for this turn, as planned (empty when the computer aims at its target's centre).
    const std::optional<PlannedShot>& Plan() const { return plan_; }
    /// Pieces (discs and the queen) off the board now.
    int PiecesOff() const;
    /// Drops the press, hold and release requests and ends an aim in progress (its visuals hidden).
    void ClearRequests();

protected:
    void reflect(fb::Reflection& r) override;

private:
    kit::AimLines lines() const;

    std::optional<PlannedShot> plan_;
    fb::Vec2 planAim_;
    bool planAtQueen_ = false;
    /// The last shot released (as planned), whether it fouled, and the pieces off at its release.
    std::optional<PlannedShot> lastShot_;
    bool lastFouled_ = false;
    int offAtRelease_ = 0;
    std::optional<PlannedShot> barred_;
    std::vector<PlannedShot> fouled_;
    int queenShots_ = 0; ///< shots in a row aimed at the queen
};

} // namespace carrom
