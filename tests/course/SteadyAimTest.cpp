// Steady aim on the course ball, through the real pointer, aim and physics: the lift's jitter, the
// setting off as it always played, and the fine-turn control.
#include "CourseFixture.h"
#include "support/SteadyAimChecks.h"

#include "engine/core/Camera.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "kit/FineTurn.h"

#include <cmath>
#include <vector>

namespace coursetest {
namespace {

using fbtest::steady::Ending;
using fbtest::steady::Shot;

/// Pulled back from the ball and a little to the side, so the shot runs up the hole at a slant.
const fb::Vec3 Pull{0.15f, -0.55f, 0};
/// The finger's last 50 ms (three frames) before it lifts: 0.05 units off the held point each.
const std::vector<fb::Vec3> Jitter = {{0, -0.05f, 0}, {-0.035f, 0.035f, 0}, {0.05f, 0, 0}};

// Plays one drag in an engine of its own, so no shot can affect another, and returns the arrow's
// direction before the lift and the ball's motion after it. The setting and the course go into the
// profile before the scene opens.
Shot play(bool steady, Ending ending, int turnSteps) {
    auto e = courseEngine();
    if (steady) e->profile().setInt(keys::SteadyAim, 1);
    e->profile().setString(keys::Course, "Acorn Park");
    e->openScene(e->sceneIndex("Game"));
    e->runSeconds(0.5);
    fb::GameObject* control = e->findPath("Canvas/FineTurn");
    EXPECT_EQ(control != nullptr, steady) << "the fine-turn control stands only with the setting on";
    // The sign picks the button and the size gives the number of clicks: -3 clicks Minus three
    // times. With the setting off there is no control, and the steps are skipped.
    for (int i = 0; i < std::abs(turnSteps) && control; ++i)
        control->findChild(turnSteps > 0 ? "Plus" : "Minus")->getComponent<fb::ui::Button>()->click();

    fb::Camera* cam = fb::Camera::main(*e);
    auto screen = [&](fb::Vec3 w) {
        fb::Vec3 s = cam->worldToScreenPoint(w);
        return fb::Vec2{s.x, s.y};
    };
    auto frame = [&](fb::Vec3 w) {
        e->input().pointerMove(screen(w));
        e->runFrames(1);
    };
    auto& gm = manager(*e);
    fb::GameObject& ball = gm.players[0].ball->gameObject();
    const fb::Vec3 from = ball.transform().position();
    const fb::Vec3 held = from + Pull;
    e->input().pointerDown(screen(from));
    e->runFrames(1);
    // A straight ending never rests at the held point. Its ten steps stop at the second-last
    // jitter offset, (0.115, -0.515) from the ball, and one more frame jumps to the last, (0.20,
    // -0.55), where the finger lifts.
    const fb::Vec3 end = ending == Ending::Straight ? held + Jitter[Jitter.size() - 2] : held;
    for (int i = 1; i <= 10; ++i)
        frame(from + (end - from) * (static_cast<float>(i) / 10));
    fb::Vec3 last = end;
    if (ending == Ending::Straight) {
        last = held + Jitter.back();
        frame(last);
    } else {
        // The other endings rest for six frames, longer than the four frames the shot looks back,
        // so the aim has settled before any jitter begins.
        for (int i = 0; i < 6; ++i)
            frame(held);
        // Each jitter point is kept in `last`, so the finger lifts where it last moved and the
        // release adds no movement of its own.
        if (ending == Ending::Jittered)
            for (const fb::Vec3& j : Jitter)
                frame(last = held + j);
    }
    auto* shot = e->findObjectOfType<course::CourseShot>();
    Shot s;
    const fb::LineRenderer& shaft = *shot->arrow;
    // Read before the release, while the arrow still shows the aim the player sees; the checks can
    // then compare it with the shot.
    s.drawn = fb::Vec3((shaft.getPosition(1) - shaft.getPosition(0)).xy().normalized());
    e->input().pointerUp(screen(last));
    e->runFrames(1);
    EXPECT_TRUE(shot->shotRunning) << "the release shot";
    s.velocity = fb::Vec3(ball.getComponent<fb::Rigidbody2D>()->velocity());
    const fb::Vec3 at = ball.transform().position();
    // Projecting two points 0.1 apart along the velocity and subtracting them leaves a pure
    // direction on the screen, whatever the ball's position.
    s.screenDir = (screen(at + fb::Vec3{s.velocity.xy().normalized() * 0.1f}) - screen(at)).normalized();
    // Read after the shot, so the checks can see whether the release reset the steps.
    if (auto* f = kit::FineTurn::instance.get()) s.stepsAfter = f->steps;
    return s;
}

// Drags through the given points, one frame each, and returns the ball's velocity, or nothing if
// the release started no shot. The points are offsets from the ball, not from one another, and
// there must be at least one, since the lift uses the last.
std::optional<fb::Vec3> playPath(bool steady, const std::vector<fb::Vec3>& path) {
    auto e = courseEngine();
    if (steady) e->profile().setInt(keys::SteadyAim, 1);
    e->profile().setString(keys::Course, "Acorn Park");
    e->openScene(e->sceneIndex("Game"));
    e->runSeconds(0.5);
    fb::Camera* cam = fb::Camera::main(*e);
    auto screen = [&](fb::Vec3 w) {
        fb::Vec3 s = cam->worldToScreenPoint(w);
        return fb::Vec2{s.x, s.y};
    };
    fb::GameObject& ball = manager(*e).players[0].ball->gameObject();
    const fb::Vec3 from = ball.transform().position();
    e->input().pointerDown(screen(from));
    e->runFrames(1);
    for (const fb::Vec3& p : path) {
        e->input().pointerMove(screen(from + p));
        e->runFrames(1);
    }
    e->input().pointerUp(screen(from + path.back()));
    e->runFrames(1);
    if (!e->findObjectOfType<course::CourseShot>()->shotRunning) return std::nullopt;
    return fb::Vec3(ball.getComponent<fb::Rigidbody2D>()->velocity());
}

TEST(CourseSteadyAim, EveryDragPastTheCancelShootsWithTheSamePowerOnAndOff) {
    fbtest::steady::everyDragPastTheCancelShootsWithTheSamePower(playPath, Pull);
}

TEST(CourseSteadyAim, TheShotLooksBackFourFrames) {
    fbtest::steady::theShotLooksBackFourFrames(playPath, Pull);
}

TEST(CourseSteadyAim, TheLiftsJitterMovesTheShotOnlyWithTheSettingOff) {
    fbtest::steady::jitterMovesTheShotOnlyWithTheSettingOff(play);
}

// Four steps therefore make one degree. `play` clicks them before the drag begins and reads the
// counter after the release.
TEST(CourseSteadyAim, EachFineTurnStepTurnsTheShotAQuarterDegreeClockwiseAndTheShotResetsIt) {
    fbtest::steady::eachFineTurnStepTurnsTheShotAQuarterDegree(play);
}

} // namespace
} // namespace coursetest
