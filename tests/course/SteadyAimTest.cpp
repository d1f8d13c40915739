// Steady aim on the course ball, through the real pointer, aim and physics: the lift's jitter, the
// setting off as it always played, and the fine-turn control.
#include "CourseFixture.h"

#include "engine/core/Camera.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "kit/FineTurn.h"

#include <cmath>
#include <vector>

namespace coursetest {
namespace {

/// Pulled back from the ball and a little to the side, so the shot runs up the hole at a slant.
const fb::Vec3 Pull{0.15f, -0.55f, 0};
/// The finger's last 50 ms (three frames) before it lifts: 0.05 units off the held point each.
const std::vector<fb::Vec3> Jitter = {{0, -0.05f, 0}, {-0.035f, 0.035f, 0}, {0.05f, 0, 0}};

enum class Ending {
    Held,     ///< held still where the pull ended, then lifted there
    Jittered, ///< held, then the last three frames jitter, then lifted
    Straight, ///< pulled straight to the jitter's second last point, then on to its last, and lifted
};

struct Shot {
    fb::Vec2 velocity;  ///< the ball's, at the end of the release frame
    fb::Vec2 drawn;     ///< direction of the arrow shaft on the last held frame
    fb::Vec2 screenDir; ///< `velocity` as a direction on the screen
    int stepsAfter = 0; ///< the fine-turn's steps once the shot is away
};

float degreesBetween(fb::Vec2 a, fb::Vec2 b) {
    return static_cast<float>(std::atan2(a.x * b.y - a.y * b.x, fb::Vec2::dot(a, b)) * 180.0 /
                              3.14159265358979);
}

Shot play(bool steady, Ending ending, int turnSteps = 0) {
    auto e = courseEngine();
    if (steady) e->profile().setInt(keys::SteadyAim, 1);
    e->profile().setString(keys::Course, "Acorn Park");
    e->openScene(e->sceneIndex("Game"));
    e->runSeconds(0.5);
    fb::GameObject* control = e->findPath("Canvas/FineTurn");
    EXPECT_EQ(control != nullptr, steady) << "the fine-turn control stands only with the setting on";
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
    const fb::Vec3 end = ending == Ending::Straight ? held + Jitter[Jitter.size() - 2] : held;
    for (int i = 1; i <= 10; ++i)
        frame(from + (end - from) * (static_cast<float>(i) / 10));
    fb::Vec3 last = end;
    if (ending == Ending::Straight) {
        last = held + Jitter.back();
        frame(last);
    } else {
        for (int i = 0; i < 6; ++i)
            frame(held);
        if (ending == Ending::Jittered)
            for (const fb::Vec3& j : Jitter)
                frame(last = held + j);
    }
    auto* shot = e->findObjectOfType<course::CourseShot>();
    Shot s;
    const fb::LineRenderer& shaft = *shot->arrow;
    s.drawn = (shaft.getPosition(1) - shaft.getPosition(0)).xy().normalized();
    e->input().pointerUp(screen(last));
    e->runFrames(1);
    EXPECT_TRUE(shot->shotRunning) << "the release shot";
    s.velocity = ball.getComponent<fb::Rigidbody2D>()->velocity();
    const fb::Vec3 at = ball.transform().position();
    s.screenDir = (screen(at + fb::Vec3{s.velocity.normalized() * 0.1f}) - screen(at)).normalized();
    if (auto* f = kit::FineTurn::instance.get()) s.stepsAfter = f->steps;
    return s;
}

TEST(CourseSteadyAim, TheLiftsJitterMovesTheShotOnlyWithTheSettingOff) {
    const Shot reference = play(false, Ending::Held);
    ASSERT_GT(reference.velocity.length(), 1);
    struct Row {
        const char* what;
        bool steady;
        Ending ending;
        Ending sameAs; ///< bit for bit, with the setting off
    } rows[] = {
        {"off: only the finger's last points count, as they always did", false, Ending::Jittered,
         Ending::Straight},
        {"on: the jitter is ignored", true, Ending::Jittered, Ending::Held},
        {"on: a still finger shoots as with the setting off", true, Ending::Held, Ending::Held},
    };
    for (const auto& r : rows) {
        const Shot s = play(r.steady, r.ending);
        const Shot same = r.sameAs == Ending::Held ? reference : play(false, r.sameAs);
        EXPECT_EQ(s.velocity.x, same.velocity.x) << r.what;
        EXPECT_EQ(s.velocity.y, same.velocity.y) << r.what;
        EXPECT_NEAR(degreesBetween(s.drawn, s.velocity), 0, 1e-3) << r.what << ": what is drawn is shot";
    }
    const Shot off = play(false, Ending::Jittered);
    EXPECT_GT(std::fabs(degreesBetween(off.velocity, reference.velocity)), 2)
        << "the jitter moves today's shot, so the rows above tell the cases apart";
}

TEST(CourseSteadyAim, EachFineTurnStepTurnsTheShotAQuarterDegreeClockwiseAndTheShotResetsIt) {
    const Shot straight = play(true, Ending::Held);
    for (int steps : {1, 4, -2}) {
        const Shot s = play(true, Ending::Jittered, steps);
        EXPECT_NEAR(degreesBetween(s.velocity, straight.velocity), steps * 0.25f, 2e-3) << steps;
        EXPECT_NEAR(s.velocity.length(), straight.velocity.length(), 1e-5f * straight.velocity.length());
        EXPECT_NEAR(degreesBetween(s.screenDir, straight.screenDir), steps * 0.25f, 2e-3)
            << "clockwise on the screen for +";
        EXPECT_NEAR(degreesBetween(s.drawn, s.velocity), 0, 1e-3) << "the drawn aim is turned too";
        EXPECT_EQ(s.stepsAfter, 0) << "the shot resets the control";
    }
}

} // namespace
} // namespace coursetest
