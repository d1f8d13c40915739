#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/Rigidbody.h"
#include "kit/SteadyAim.h"

namespace soccer {

class GameController;

/// A human unit (tag "Player" for the first side, "Player_2" for the second): a finger that went down
/// on its collider drags an aim display out of it, and lifting the finger shoots the unit away from the
/// finger with one impulse. Strong shots and passes are counted, and the controller's after-shot
/// sequence is started.
///
/// The aim objects (finger marker, its mirror, power plate and ring, aim arrow) are single scene objects
/// shared by every unit, found by tag at creation; the unit being dragged moves them under itself. The
/// unit's object must be turned so that its forward is world +Y and its right world -X (the scene's
/// units are): the plate's angle is measured against those two directions.
///
/// `canShoot` (MatchState::humanCanShoot, reflected here) is shared by every human unit and set by the
/// controller at each turn change.
///
/// With `steadyAim` (the stored "SteadyAim", read at start) each drag frame's finger point is kept
/// (kit::SteadyAim) and the direction, shot and displayed, is taken from the point as it stood 60 ms of
/// game time earlier, so the release shoots what was drawn last and the lift does not turn it; the
/// distance and power stay the drag's own. The
/// live fine-turn control (kit::FineTurn) turns the direction and the display by its offset and is reset
/// by the shot. With the setting off nothing of this runs.
class HumanUnit : public fb::Component {
    FB_COMPONENT_AS(HumanUnit, "player")
public:
    /// Drags shorter than this are a cancel.
    static constexpr float MinDrag = 0.75f;
    /// A penalty kick's force is this many times a shot's, so that a full drag carries the ball from the
    /// spot over the goal line between the posts well inside the kick's time.
    static constexpr float PenaltyKickBoost = 1.15f;

    fb::Ref<fb::GameObject> selectionCircle;
    fb::Ref<fb::GameObject> helperBegin;
    fb::Ref<fb::GameObject> helperEnd;
    fb::Ref<fb::GameObject> arrowPlane;
    fb::Ref<fb::GameObject> shootCircle;
    fb::Ref<fb::GameObject> aimPivot;
    fb::Ref<fb::GameObject> aimArrow;
    fb::Ref<fb::GameObject> aimArrowBody;
    fb::Ref<fb::GameObject> gameController;
    float currentDistance = 0;
    float safeDistance = 0;
    float pwr = 0.1f;
    fb::Vec3 shootDirectionVector{};
    /// Shots take the drag as it stood kit::SteadyAim::Delay before; from "SteadyAim" at start.
    bool steadyAim = false;
    fb::Ref<fb::Rigidbody> rig;
    fb::Ref<GameController> controller;

    void awake() override;
    void start() override;
    /// The selection ring.
    void update() override;
    /// A new touch: the last touch's drag (distance, power, direction, kept path) is dropped, so a
    /// release shoots only with what this touch dragged.
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

    /// The aim display for the finger marker where it is now.
    void aimDisplay();
    void hideAimDisplay();
    /// The force a release would apply now (before it is applied); for tests and the log.
    fb::Vec3 releaseForce() const;

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool sideToMove() const;
    /// A goal is being celebrated or the match is over: drags and releases are ignored.
    bool playFrozen() const;
    /// The team attribute vector index ("PlayerFlag" or "Player2Flag") of the side to move, or -1.
    int movingTeam() const;
    /// The aim display along `d`, from the unit towards the (measured) finger.
    void showAim(fb::Vec3 d);

    kit::SteadyAim history_;
};

} // namespace soccer
