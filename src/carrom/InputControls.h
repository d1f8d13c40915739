#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "kit/DragShot.h"
#include "kit/SteadyAim.h"

#include <memory>

namespace kit {
struct AimLines;
}

namespace kit {
class DiscBody;
}

namespace carrom {

class WhitePlacement;
class BlackPlacement;

/// The device player's hand on the striker: press on the striker, drag away from the direction of the
/// shot and lift the finger. Serves white always and black too in a match on one device (against the
/// computer black's turns belong to `ComputerAim`).
///
/// Every frame, unless the match display's `IsStopGame` is set:
/// - the pointer's world position is read into `mousePositon` (z = 0);
/// - while `cannotHit` (the overlap guard found the placed striker on a disc) the red marking shows, the
///   turn highlight goes off and nothing else happens;
/// - a press whose point query finds a collider tagged "PlayerDisc" (the striker's press area) starts an
///   aim when the striker is at rest: placement goes off and the aim visuals come on;
/// - while held, power = min(`maxPower`, 29 x drag length) (full power at one unit of drag) and the
///   direction is press point minus pointer;
/// - a release ends the aim: a cancel when the pointer is back within 0.16 of the striker (placement
///   comes back, the timer keeps running), otherwise the shot (collider on, `ColliderEnabled`, timer
///   halted, `HitBall`, `canHit` false);
/// - the aim visuals follow the pointer (kit/AimDrawing.h).
///
/// With `steadyAim` (the stored "SteadyAim", read at start) every held frame's pointer is kept
/// (kit::SteadyAim) and the direction, shot and drawn, is taken from the pointer as it stood 60 ms of game
/// time earlier (a drag younger than that: from its first point off the press), so the jerk of a lifting
/// finger does not turn the shot; the power and the cancel distance stay the drag's own. The release
/// shoots what was drawn last. The live fine-turn control (kit::FineTurn, shown only with the
/// setting on) turns `hitDirection` and the drawn aim by its offset, and is reset by each drag shot.
/// With the setting off nothing of this runs.
///
/// A press is not taken while the board manager's striker glide is running (the placement that a cancel
/// would switch on could otherwise hold the striker short of its base line for ever), nor when the UI
/// took it (a button or the slider). The release that follows a turn time-out fires nothing
/// (`IstimeFinish`, set by `SetArrowFalse`). The aim allocates nothing per frame.
///
/// Published as `instance` when created; `striker` is taken from the board manager when it starts.
/// Every scene reference is optional.
class InputControls : public fb::Component {
    FB_COMPONENT_AS(InputControls, "_Input_Controls")
public:
    static fb::EngineLocal<InputControls> instance;

    /// Aiming hint of the tutorial; hidden by a press on the striker in the tutorial.
    fb::Ref<fb::GameObject> Aimtutorial;
    /// An aim is in progress.
    bool preparingHit = false;
    /// The placed striker overlaps a disc; no aim can start.
    bool cannotHit = false;
    float maxPower = 29;
    /// Power of the aim in progress.
    float hitPower = 0;
    /// Press point minus pointer point: the direction of the shot, not normalised.
    fb::Vec2 hitDirection;
    /// Pointer position in world units, z = 0.
    fb::Vec3 mousePositon;
    fb::Ref<fb::LineRenderer> ArrowLineRendere;
    fb::Ref<fb::LineRenderer> Arrow_Head_LineRendere;
    fb::Ref<fb::LineRenderer> DottedLineRendere;
    std::shared_ptr<fb::Material> LineRendereMaterial;
    std::shared_ptr<fb::Material> Arrow_HeadRendereMaterial;
    /// Highlight of the striker that tells the shooter to play.
    fb::Ref<fb::GameObject> PlyerTurnEffect;
    /// The power circle around the striker, scaled with the drag.
    fb::Ref<fb::GameObject> PlyerBallCirleEffects;
    /// Red marking shown while a shot is not allowed.
    fb::Ref<fb::GameObject> PlayerRedLineEffect;
    /// Distance from the striker to the end of the back line, as last measured; a release below 0.16
    /// cancels.
    float MinDistancetoCancelHit = 0;
    /// Striker position minus pointer position.
    fb::Vec3 dri;
    fb::Vec3 MouseStartPosition;
    /// End of the arrow shaft.
    fb::Vec3 LineForward;
    /// End of the back line behind the striker.
    fb::Vec3 LineBAckward;
    fb::Ref<WhitePlacement> breakpointWhite;
    fb::Ref<BlackPlacement> breakpointBlack;
    /// The turn time ran out while the pointer was held; the next release is ignored.
    bool IstimeFinish = false;
    /// The striker's body component, taken from the board manager's `Striker` at start.
    fb::Ref<kit::DiscBody> striker;
    /// Shots take the drag as it stood kit::SteadyAim::Delay before; from "SteadyAim" at start.
    bool steadyAim = false;

    static constexpr float CancelDistance = kit::DragCancelDistance;

    /// Gives the arrow shaft and head their materials and widths.
    void awake() override;
    void start() override;
    void update() override;

    /// Drops the aim in progress and swallows the coming release (the turn timer ran out mid-aim).
    void SetArrowFalse();
    /// A shot without the pointer, for scripts and tests: what a release does, along (x, y) (normalised
    /// here) with `power` (clamped to 0..maxPower), after switching placement and the turn highlight off
    /// as a press would. Refused (logged), like a real press, while it is the computer's turn, the
    /// striker is not at rest, still gliding to its base line, stands on a disc, or the game is stopped.
    void ShootStriker(float x, float y, float power);

protected:
    void reflect(fb::Reflection& r) override;

private:
    kit::AimLines lines() const;
    void press();
    void release();
    void shoot(fb::Vec2 direction, float power);
    void placement(bool on);
    bool againstComputerOnBlack() const;
    /// The pointer the direction is taken from: this frame's, or with steadyAim the steadied one.
    fb::Vec3 aimPointer();

    kit::SteadyAim history_;
};

} // namespace carrom
