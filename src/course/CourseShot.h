#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/LineRenderer.h"
#include "kit/SteadyAim.h"

#include <vector>

namespace course {

class _Game_Manager;

/// The player's hand on the current ball, the drag shot of the carrom striker (kit/DragShot.h): press on
/// the ball of the player whose turn it is (`curBall`) while every ball is at rest, drag away from the
/// direction of the shot and let go. The power is 29 per unit of drag, up to `maxPower`; a release with
/// the pointer back within 0.16 of the ball cancels. A press on any other ball, over the UI, during the
/// slide to the next hole or after the course end starts nothing.
///
/// Strokes: the first shot of a player on a hole is free, every later one raises `curStroke` by one.
/// Once the shot is over (every ball at rest) the turn passes in multiplayer, unless the shooter's ball
/// dropped (the sink passed it already). A ball whose centre rolls onto water goes back to the tee at
/// rest, with one stroke more.
///
/// How fast a rolling ball slows depends on what lies under it: `fairwayDrag` on the fairway, tee and
/// green, `roughDrag` in the rough, `sandDrag` in a bunker.
///
/// With `steadyAim` (the stored "SteadyAim", read at start) the direction, shot and drawn, is taken from
/// the pointer as it stood 60 ms of game time earlier (kit::SteadyAim), so a lifting finger does not turn
/// the shot; the power and the cancel stay the drag's own. The live fine-turn control (kit::FineTurn)
/// turns the aim by its offset until the drag shot it turned is away. With the setting off nothing of this
/// runs.
class CourseShot : public fb::Component {
    FB_COMPONENT(CourseShot)
public:
    fb::Ref<_Game_Manager> gameManager;
    float maxPower = 29;
    /// Grab radius round the ball's centre for a press (world units).
    float pressRadius = 0.5f;
    float fairwayDrag = 1.15f;
    float roughDrag = 2.6f;
    float sandDrag = 5.5f;
    float greenDrag = 0.95f;

    // Aim visuals (optional): as in carrom's aim.
    fb::Ref<fb::LineRenderer> backLine;
    fb::Ref<fb::LineRenderer> arrow;
    fb::Ref<fb::LineRenderer> arrowHead;
    fb::Ref<fb::LineRenderer> dotted;
    fb::Ref<fb::GameObject> powerCircle;
    /// Marks the ball to shoot while no aim is in progress (follows the current ball).
    fb::Ref<fb::GameObject> turnMarker;

    // State, for scripts and tests.
    bool preparingHit = false;
    float hitPower = 0;
    /// Press point minus pointer point.
    fb::Vec2 hitDirection;
    fb::Vec3 MouseStartPosition;
    /// Distance from the ball to the end of the back line, as last drawn.
    float MinDistancetoCancelHit = 0;
    /// A shot is rolling.
    bool shotRunning = false;
    /// Shots take the drag as it stood kit::SteadyAim::Delay before; from "SteadyAim" at start.
    bool steadyAim = false;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    /// A shot without the pointer (scripts and tests): along (x, y), normalised here, with `power`
    /// (clamped to 0..maxPower), counted like a drag. Refused (logged) when a drag would be.
    void Shoot(float x, float y, float power);

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool canStart() const;
    bool allAtRest() const;
    void showAim(bool on);
    void fire(fb::Vec2 direction, float power);
    void trackHole();
    void applyLies();

    std::vector<int> shots_;
    int hole_ = 0;
    int shooter_ = -1;
    fb::Vec3 backEnd_;
    kit::SteadyAim history_;
};

} // namespace course
