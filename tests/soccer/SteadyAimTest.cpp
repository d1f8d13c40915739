// Steady aim on the soccer disc, through the real pointer, finger marker, aim and physics: the lift's
// jitter, the setting off as it always played, and the fine-turn control.
#include "SoccerFixture.h"

#include "engine/ui/Button.h"
#include "kit/FineTurn.h"
#include "services/StoredKeys.h"

#include <cmath>
#include <vector>

namespace soccertest {
namespace {

const std::string Unit = "PlayerUnit-4";
/// Pulled back towards the own goal and to the side.
const fb::Vec3 Pull{-1.6f, 0.5f, 0};
/// The finger's last 50 ms (three frames) before it lifts: 0.05 units off the held point each.
const std::vector<fb::Vec3> Jitter = {{0.05f, 0, 0}, {0.015f, 0.048f, 0}, {-0.05f, 0, 0}};
constexpr int PullFrames = 6, HoldFrames = 6;

enum class Ending {
    Held,     ///< held still where the pull ended, then lifted there
    Jittered, ///< held, then the last three frames jitter, then lifted
    Straight, ///< pulled straight to the jitter's second last point, then on to its last, and lifted
};

struct Shot {
    fb::Vec3 velocity;  ///< the unit's, at the end of the release frame
    fb::Vec3 drawn;     ///< the aim plate's own x axis on the last held frame
    fb::Vec2 screenDir; ///< `velocity` as a direction on the screen
    int stepsAfter = 0; ///< the fine-turn's steps once the shot is away
};

float degreesBetween(fb::Vec2 a, fb::Vec2 b) {
    return static_cast<float>(std::atan2(a.x * b.y - a.y * b.x, fb::Vec2::dot(a, b)) * 180.0 /
                              3.14159265358979);
}

Shot play(bool steady, Ending ending, int turnSteps = 0) {
    std::map<std::string, int> keys;
    if (steady) keys[std::string(services::keys::SteadyAim)] = 1;
    Match m = Match::open(keys);
    m.settle();
    fb::GameObject* control = m.e().findPath("FineTurnCanvas/FineTurn");
    EXPECT_EQ(control != nullptr, steady) << "the fine-turn control stands only with the setting on";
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
    const int pullFrames = ending == Ending::Straight ? frames - 1 : PullFrames;
    for (int i = 1; i <= pullFrames; ++i)
        path.push_back(from + (end - from) * (static_cast<float>(i) / static_cast<float>(pullFrames)));
    while (static_cast<int>(path.size()) < frames)
        path.push_back(ending == Ending::Straight ? held + Jitter.back() : held);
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
    s.drawn = plate->transform().rotation() * fb::Vec3{1, 0, 0};
    m.e().input().pointerUp(screen(path.back()));
    m.e().runFrames(1);
    EXPECT_TRUE(GC::shootHappened);
    s.velocity = m.unit(Unit).getComponent<fb::Rigidbody>()->velocity();
    const fb::Vec3 at = m.pos(Unit);
    s.screenDir = (screen(at + s.velocity.normalized() * 0.1f) - screen(at)).normalized();
    if (auto* f = kit::FineTurn::instance.get()) s.stepsAfter = f->steps;
    return s;
}

TEST(SoccerSteadyAim, TheLiftsJitterMovesTheShotOnlyWithTheSettingOff) {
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
        EXPECT_EQ(s.velocity.z, same.velocity.z) << r.what;
        EXPECT_NEAR(degreesBetween(s.drawn.xy(), s.velocity.xy()), 0, 1e-2)
            << r.what << ": what is drawn is shot";
    }
    const Shot off = play(false, Ending::Jittered);
    EXPECT_GT(std::fabs(degreesBetween(off.velocity.xy(), reference.velocity.xy())), 1)
        << "the jitter moves today's shot, so the rows above tell the cases apart";
}

TEST(SoccerSteadyAim, EachFineTurnStepTurnsTheShotAQuarterDegreeClockwiseAndTheShotResetsIt) {
    const Shot straight = play(true, Ending::Held);
    for (int steps : {1, 4, -2}) {
        const Shot s = play(true, Ending::Jittered, steps);
        EXPECT_NEAR(degreesBetween(s.velocity.xy(), straight.velocity.xy()), steps * 0.25f, 2e-3) << steps;
        EXPECT_NEAR(s.velocity.length(), straight.velocity.length(), 1e-5f * straight.velocity.length());
        // The camera looks down at a slant, so a turn on the pitch is a little more or less on the screen.
        EXPECT_NEAR(degreesBetween(s.screenDir, straight.screenDir), steps * 0.25f, 0.05f * std::abs(steps))
            << "clockwise on the screen for +";
        EXPECT_NEAR(degreesBetween(s.drawn.xy(), s.velocity.xy()), 0, 1e-2) << "the drawn aim is turned too";
        EXPECT_EQ(s.stepsAfter, 0) << "the shot resets the control";
    }
}

} // namespace
} // namespace soccertest
