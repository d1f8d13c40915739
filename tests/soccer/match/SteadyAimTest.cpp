// Steady aim on the soccer disc, through the real pointer, finger marker, aim and physics: the lift's
// jitter, the setting off as it always played, and the fine-turn control.
#include "soccer/SoccerFixture.h"
#include "support/SteadyAimChecks.h"

#include "engine/ui/Button.h"
#include "kit/FineTurn.h"
#include "services/StoredKeys.h"

#include <cmath>
#include <vector>

namespace soccertest {
namespace {

using fbtest::steady::Ending;
using fbtest::steady::Shot;

const std::string Unit = "PlayerUnit-4";
/// Pulled back towards the own goal and to the side.
const fb::Vec3 Pull{-1.6f, 0.5f, 0};
/// The finger's last 50 ms (three frames) before it lifts: 0.05 units off the held point each.
const std::vector<fb::Vec3> Jitter = {{0.05f, 0, 0}, {0.015f, 0.048f, 0}, {-0.05f, 0, 0}};
// With the three jitter points these make every path 15 frames long: 6 of pull, 6 of hold and 3
// that may jitter.
constexpr int PullFrames = 6, HoldFrames = 6;

// Plays one whole drag in a fresh match and returns the direction drawn just before the lift, the
// velocity just after it and that velocity's direction on screen. The sign of turnSteps picks the
// Plus or Minus button and its size the number of clicks.
Shot play(bool steady, Ending ending, int turnSteps) {
    std::map<std::string, int> keys;
    if (steady) keys[std::string(services::keys::SteadyAim)] = 1;
    Match m = Match::open(keys);
    m.settle();
    fb::GameObject* control = m.e().findPath("FineTurnCanvas/FineTurn");
    EXPECT_EQ(control != nullptr, steady) << "the fine-turn control stands only with the setting on";
    // The clicks come before the press, so the turn is already set when the drag begins. Without
    // the control the loop ends at once.
    for (int i = 0; i < std::abs(turnSteps) && control; ++i)
        control->findChild(turnSteps > 0 ? "Plus" : "Minus")->getComponent<fb::ui::Button>()->click();

    fb::Camera* cam = fb::Camera::main(m.e());
    auto screen = [&](fb::Vec3 w) {
        fb::Vec3 s = cam->worldToScreenPoint(w);
        return fb::Vec2{s.x, s.y};
    };
    const fb::Vec3 from = m.pos(Unit);
    const fb::Vec3 held = from + Pull;
    std::vector<fb::Vec3> path;
    const int frames = PullFrames + HoldFrames + static_cast<int>(Jitter.size());
    // Every ending lifts on the same frame, so that the physics steps after each release agree.
    const fb::Vec3 end = ending == Ending::Straight ? held + Jitter[Jitter.size() - 2] : held;
    // A straight ending takes 14 of the 15 frames to reach the second jitter point, then jumps to
    // the third, so its last two points equal those of a jittered ending.
    const int pullFrames = ending == Ending::Straight ? frames - 1 : PullFrames;
    for (int i = 1; i <= pullFrames; ++i)
        path.push_back(from + (end - from) * (static_cast<float>(i) / static_cast<float>(pullFrames)));
    // Adds one frame to a straight path, or nine at the held point to the others.
    while (static_cast<int>(path.size()) < frames)
        path.push_back(ending == Ending::Straight ? held + Jitter.back() : held);
    // Overwrites the last three held frames, so the length stays at 15.
    if (ending == Ending::Jittered)
        for (size_t i = 0; i < Jitter.size(); ++i)
            path[path.size() - Jitter.size() + i] = held + Jitter[i];

    m.e().input().pointerDown(screen(from));
    m.e().runFrames(2);
    for (const fb::Vec3& p : path) {
        m.e().input().pointerMove(screen(p));
        m.e().runFrames(1);
    }
    Shot s;
    fb::GameObject* plate = m.e().findWithTag("helperArrow");
    // Read before the lift, while the plate still shows the aim; its local X axis is taken as the
    // drawn direction.
    s.drawn = plate->transform().rotation() * fb::Vec3{1, 0, 0};
    m.e().input().pointerUp(screen(path.back()));
    m.e().runFrames(1);
    EXPECT_TRUE(matchState().shootHappened);
    s.velocity = m.unit(Unit).getComponent<fb::Rigidbody>()->velocity();
    const fb::Vec3 at = m.pos(Unit);
    // The camera maps points, not directions, so the screen direction is the difference between
    // two projected points 0.1 units apart.
    s.screenDir = (screen(at + s.velocity.normalized() * 0.1f) - screen(at)).normalized();
    if (auto* f = kit::FineTurn::instance.get()) s.stepsAfter = f->steps;
    return s;
}

// Drags through the given offsets from the unit, one per frame, and lifts at the last, so the path
// must not be empty. Returns the release velocity, or nullopt when the drag was cancelled.
std::optional<fb::Vec3> playPath(bool steady, const std::vector<fb::Vec3>& path) {
    std::map<std::string, int> keys;
    if (steady) keys[std::string(services::keys::SteadyAim)] = 1;
    Match m = Match::open(keys);
    m.settle();
    fb::Camera* cam = fb::Camera::main(m.e());
    auto screen = [&](fb::Vec3 w) {
        fb::Vec3 s = cam->worldToScreenPoint(w);
        return fb::Vec2{s.x, s.y};
    };
    const fb::Vec3 from = m.pos(Unit);
    m.e().input().pointerDown(screen(from));
    m.e().runFrames(1);
    for (const fb::Vec3& p : path) {
        m.e().input().pointerMove(screen(from + p));
        m.e().runFrames(1);
    }
    m.e().input().pointerUp(screen(from + path.back()));
    m.e().runFrames(1);
    // A cancelled drag has to be told apart from a shot here, since the unit has a velocity to
    // read either way.
    if (!matchState().shootHappened) return std::nullopt;
    return m.unit(Unit).getComponent<fb::Rigidbody>()->velocity();
}

TEST(SoccerSteadyAim, EveryDragPastTheCancelShootsWithTheSamePowerOnAndOff) {
    fbtest::steady::everyDragPastTheCancelShootsWithTheSamePower(playPath, Pull, 1e-2f);
}

TEST(SoccerSteadyAim, TheShotLooksBackFourFrames) {
    fbtest::steady::theShotLooksBackFourFrames(playPath, Pull);
}

TEST(SoccerSteadyAim, TheLiftsJitterMovesTheShotOnlyWithTheSettingOff) {
    fbtest::steady::jitterMovesTheShotOnlyWithTheSettingOff(
        play, {.drawnDegrees = 1e-2f, .screenDegreesPerStep = 0.05f, .jitterMovesDegrees = 1});
}

TEST(SoccerSteadyAim, EachFineTurnStepTurnsTheShotAQuarterDegreeClockwiseAndTheShotResetsIt) {
    fbtest::steady::eachFineTurnStepTurnsTheShotAQuarterDegree(
        play, {.drawnDegrees = 1e-2f, .screenDegreesPerStep = 0.05f, .jitterMovesDegrees = 1});
}

} // namespace
} // namespace soccertest
