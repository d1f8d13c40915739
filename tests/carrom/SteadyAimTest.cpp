// Steady aim on the carrom striker, through the real pointer, aim and physics: the lift's jitter, the
// setting off as it always played, and the fine-turn control.
#include "CarromFixture.h"
#include "support/SteadyAimChecks.h"

#include "engine/ui/Button.h"
#include "kit/BoardLayout.h"
#include "kit/FineTurn.h"
#include "services/StoredKeys.h"

#include <cmath>
#include <vector>

using carromtest::Match;

namespace {

using fbtest::steady::Ending;
using fbtest::steady::Shot;

// The y is negated because white's base line lies at negative y; the pull and path offsets in this
// file are added to this point.
constexpr fb::Vec2 WhiteSpot{0, -kit::layout::BaseLineY};
/// Pulled back and a little to the side, so the shot runs up the board at a slant.
constexpr fb::Vec2 Pull{0.18f, -0.6f};
/// The finger's last 50 ms (three frames) before it lifts: 0.05 units off the held point each.
const std::vector<fb::Vec2> Jitter = {{0, -0.05f}, {-0.035f, 0.035f}, {0.05f, 0}};

// Plays one drag in a fresh match and gathers what the shared checks compare: the arrow drawn just
// before the lift, the striker's velocity after it, that velocity's direction on screen, and the
// fine-turn steps left.
Shot play(bool steady, Ending ending, int turnSteps) {
    Match m = steady ? Match::open(scenes::buildMatchLocal, 0, {{std::string(services::keys::SteadyAim), 1}})
                     : Match::open(scenes::buildMatchLocal, 0);
    m.e().runSeconds(1.2);
    fb::GameObject* control = m.e().findPath("Canvas/WhitePanel/FineTurn");
    EXPECT_EQ(control != nullptr, steady) << "the fine-turn control stands only with the setting on";
    // The sign of turnSteps picks the button and its size the number of clicks, so -3 clicks Minus
    // three times. Without the control the loop does nothing.
    for (int i = 0; i < std::abs(turnSteps) && control; ++i)
        control->findChild(turnSteps > 0 ? "Plus" : "Minus")->getComponent<fb::ui::Button>()->click();
    const fb::Vec2 held = WhiteSpot + Pull;
    fb::Vec2 last = held;
    // The straight ending never visits the held point: it pulls to the second-last jitter point
    // and moves once to the last, the same lift point as the jittered ending.
    if (ending == Ending::Straight) {
        m.pull(WhiteSpot, held + Jitter[Jitter.size() - 2]);
        last = held + Jitter.back();
        m.move(last);
    } else {
        m.pull(WhiteSpot, held);
        // Staying still for six moves puts a run of identical samples behind the three jittered
        // ones, so a look back beyond the jitter finds the held point.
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
    // The arrow must be read before the lift, while the aim is still being drawn.
    s.drawn = fb::Vec3((shaft.getPosition(1) - shaft.getPosition(0)).xy().normalized());
    m.up(last);
    EXPECT_FALSE(m.strikerDisc().canHit) << "the release shot";
    s.velocity = fb::Vec3(m.strikerDisc().rig->velocity());
    const fb::Vec2 at = m.strikerAt();
    // Projecting two points 0.1 units apart along the velocity gives the direction as seen on
    // screen, whatever the camera does to the axes.
    s.screenDir = (m.screenOf(at + s.velocity.xy().normalized() * 0.1f) - m.screenOf(at)).normalized();
    // With the setting off there is no instance, and stepsAfter keeps its initial value.
    if (auto* f = kit::FineTurn::instance.get()) s.stepsAfter = f->steps;
    return s;
}

// Path points are offsets from the striker's spot, and the finger lifts at the last one, so the
// path must not be empty. Returns nullopt if the striker can still be hit, meaning the release did
// not shoot.
std::optional<fb::Vec3> playPath(bool steady, const std::vector<fb::Vec3>& path) {
    Match m = steady ? Match::open(scenes::buildMatchLocal, 0, {{std::string(services::keys::SteadyAim), 1}})
                     : Match::open(scenes::buildMatchLocal, 0);
    m.e().runSeconds(1.2);
    m.down(WhiteSpot);
    for (const fb::Vec3& p : path)
        m.move(WhiteSpot + p.xy());
    m.up(WhiteSpot + path.back().xy());
    if (m.strikerDisc().canHit) return std::nullopt;
    return fb::Vec3(m.strikerDisc().rig->velocity());
}

} // namespace

TEST(CarromSteadyAim, EveryDragPastTheCancelShootsWithTheSamePowerOnAndOff) {
    fbtest::steady::everyDragPastTheCancelShootsWithTheSamePower(playPath, fb::Vec3(Pull));
}

TEST(CarromSteadyAim, TheShotLooksBackFourFrames) {
    fbtest::steady::theShotLooksBackFourFrames(playPath, fb::Vec3(Pull));
}

TEST(CarromSteadyAim, TheLiftsJitterMovesTheShotOnlyWithTheSettingOff) {
    fbtest::steady::jitterMovesTheShotOnlyWithTheSettingOff(play);
}

TEST(CarromSteadyAim, EachFineTurnStepTurnsTheShotAQuarterDegreeClockwiseAndTheShotResetsIt) {
    fbtest::steady::eachFineTurnStepTurnsTheShotAQuarterDegree(play);
}
