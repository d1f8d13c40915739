#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "kit/SteadyAim.h"

#include <vector>

namespace course {

class CourseManager;

/// The player's hand on the current ball, the drag shot of the carrom striker (kit/DragShot.h): press on
/// the ball of the player whose turn it is (`curBall`) while every ball is at rest, drag away from the
/// direction of the shot and let go. The power grows with the drag to `maxPower` at FullPowerDrag() (a
/// third of the screen's shorter side) and the drawn arrow with it, to its full length at full power; a
/// release with the pointer back within 0.16 of the press point cancels. The release point counts, so
/// a flick let go on the frame after the press shoots like any drag. A press nearer another ball than the
/// current one, a press on any other ball, over the UI, during the slide to the next hole or after the course
/// end starts nothing.
///
/// Strokes: the first shot of a player on a hole is free, every later one raises `curStroke` by one.
/// Once the shot is over (every ball at rest) the turn passes in multiplayer, unless the shooter's ball
/// dropped (the sink passed it already). Every shot counts in the shooter's `strokes`; a shooter who has
/// played CourseManager::StrokeLimit strokes without sinking is picked up once the shot is over.
///
/// A ball whose centre rolls onto water leaves the hole with "Water! +1" (`waterText`) over the splash,
/// and WaterFrames later comes back at rest to its own tee spot (the nearest free place when another ball
/// lies there); the shot is over only after that. The
/// stroke belongs to the shot: the shooter's own ball in water costs the shooter one stroke, a ball
/// knocked in by another player's shot goes back with "Water!" and no stroke.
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
    fb::Ref<CourseManager> gameManager;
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
    /// Says so over a ball that went into water (optional; a child "Shadow" copies its text).
    fb::Ref<fb::TextMesh> waterText;
    /// Fixed steps (of 0.02 s) a ball stays out after a splash before it is back on the tee: one second.
    static constexpr int WaterFrames = 50;

    // State, for scripts and tests.
    bool preparingHit = false;
    float hitPower = 0;
    /// Press point minus pointer point.
    fb::Vec2 hitDirection;
    fb::Vec3 MouseStartPosition;
    /// The drag's length as last measured; a release under kit::DragCancelDistance cancels.
    float MinDistanceToCancelHit = 0;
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
    /// The drag, in world units, that gives full power: a third of the shorter side of the main
    /// camera's view (at least half a unit).
    float FullPowerDrag() const;
    /// Where the drawn arrow starts in front of the ball, and how far it reaches at full power
    /// (kit::drawAim draws at most that far).
    static constexpr float ArrowStart = 0.26f;
    static constexpr float FullArrow = 0.8f;

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool canStart() const;
    bool allAtRest() const;
    /// The shown ball nearest a world point: a press between two balls belongs to the nearer one.
    fb::GameObject* nearestBall(fb::Vec2 point) const;
    void showAim(bool on);
    void fire(fb::Vec2 direction, float power);
    void applyLies();
    /// Ball `id` went into water at `at`.
    void splash(int id, fb::Vec3 at);
    /// Brings back the balls whose time in the water is over.
    void returnSplashes();

    struct Splash {
        int player;
        int framesLeft;
    };
    std::vector<Splash> splashes_;
    /// The hole the running shot was played on.
    int hole_ = 0;
    int shooter_ = -1;
    float fullPowerDrag_ = 1;
    kit::SteadyAim history_;
};

} // namespace course
