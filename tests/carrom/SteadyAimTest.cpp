// Steady aim on the carrom striker, through the real pointer, aim and physics: the lift's jitter, the
// setting off as it always played, and the fine-turn control.
#include "CarromFixture.h"

#include "engine/ui/Button.h"
#include "kit/BoardLayout.h"
#include "kit/FineTurn.h"
#include "services/StoredKeys.h"

#include <cmath>
#include <vector>

using carromtest::Match;

namespace {

constexpr fb::Vec2 WhiteSpot{0, -kit::layout::BaseLineY};
/// Pulled back and a little to the side, so the shot runs up the board at a slant.
constexpr fb::Vec2 Pull{0.18f, -0.6f};
/// The finger's last 50 ms (three frames) before it lifts: 0.05 units off the held point each.
const std::vector<fb::Vec2> Jitter = {{0, -0.05f}, {-0.035f, 0.035f}, {0.05f, 0}};

enum class Ending {
    Held,     ///< held still where the pull ended, then lifted there
    Jittered, ///< held, then the last three frames jitter, then lifted
    Straight, ///< pulled straight to the jitter's second last point, then on to its last, and lifted
};

struct Shot {
    fb::Vec2 velocity;  ///< the striker's, at the end of the release frame
    fb::Vec2 drawn;     ///< direction of the arrow shaft on the last held frame
    fb::Vec2 screenDir; ///< `velocity` as a direction on the screen
    int stepsAfter = 0; ///< the fine-turn's steps once the shot is away
};

Shot play(bool steady, Ending ending, int turnSteps = 0) {
    Match m = steady ? Match::open(scenes::buildMatchLocal, 0, {{std::string(services::keys::SteadyAim), 1}})
                     : Match::open(scenes::buildMatchLocal, 0);
    m.e().runSeconds(1.2);
    fb::GameObject* control = m.e().findPath("Canvas/WhitePanel/FineTurn");
    EXPECT_EQ(control != nullptr, steady) << "the fine-turn control stands only with the setting on";
    for (int i = 0; i < std::abs(turnSteps) && control; ++i)
        control->findChild(turnSteps > 0 ? "Plus" : "Minus")->getComponent<fb::ui::Button>()->click();
    const fb::Vec2 held = WhiteSpot + Pull;
    fb::Vec2 last = held;
    if (ending == Ending::Straight) {
        m.pull(WhiteSpot, held + Jitter[Jitter.size() - 2]);
        last = held + Jitter.back();
        m.move(last);
    } else {
        m.pull(WhiteSpot, held);
        for (int i = 0; i < 6; ++i)
            m.move(held);
        if (ending == Ending::Jittered)
            for (fb::Vec2 j : Jitter) {
                last = held + j;
                m.move(last);
            }
    }
    Shot s;
    const fb::LineRenderer& shaft = *m.input().ArrowLineRendere;
    s.drawn = (shaft.getPosition(1) - shaft.getPosition(0)).xy().normalized();
    m.up(last);
    EXPECT_FALSE(m.strikerDisc().canHit) << "the release shot";
    s.velocity = m.strikerDisc().rig->velocity();
    const fb::Vec2 at = m.strikerAt();
    s.screenDir = (m.screenOf(at + s.velocity.normalized() * 0.1f) - m.screenOf(at)).normalized();
    if (auto* f = kit::FineTurn::instance.get()) s.stepsAfter = f->steps;
    return s;
}

float degreesBetween(fb::Vec2 a, fb::Vec2 b) {
    return static_cast<float>(std::atan2(a.x * b.y - a.y * b.x, fb::Vec2::dot(a, b)) * 180.0 /
                              3.14159265358979);
}

} // namespace

TEST(CarromSteadyAim, TheLiftsJitterMovesTheShotOnlyWithTheSettingOff) {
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

TEST(CarromSteadyAim, EachFineTurnStepTurnsTheShotAQuarterDegreeClockwiseAndTheShotResetsIt) {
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
