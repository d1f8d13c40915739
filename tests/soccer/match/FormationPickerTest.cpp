/*
 * Drives the formation picker by taps, as a player would: pause, open it for one side, pick,
 * close, resume. The picker learns which side it serves from
 * matchState().formationChangeRequestID, and a pick goes to that side's key in the profile. The
 * tests read the result from the buttons' colliders and colours, the tick's position and the
 * stored keys. A pick does not move the units at once; the last test scores a goal to see the new
 * line-up.
 */
#include "soccer/PenaltyFixture.h"

#include "engine/physics3d/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "soccer/match/IngameFormation.h"
#include "soccer/match/PauseManager.h"
#include "soccer/teams/FormationManager.h"

namespace soccertest {
namespace {

using soccer::IngameFormation;

// Formations count from 0 and button names from 1, so formation 3 is "BtnFormation-04".
std::string button(int formation) {
    return "BtnFormation-0" + std::to_string(formation + 1);
}

/// Pauses by the on-screen button and opens the picker for `side` by its button on the pause panel.
IngameFormation& openPicker(const Match& m, int side) {
    // The match must be running, since the formation buttons sit on the pause panel. The second
    // side's button is there in a two-player match.
    tapObject(m, "PauseBtn");
    tapObject(m, side == 2 ? "P2-newFormationButton" : "P1-newFormationButton");
    auto* picker = m.e().findObjectOfType<IngameFormation>();
    EXPECT_NE(picker, nullptr) << "the picker did not open";
    return *picker;
}

// A button that is off has its collider disabled, so a tap passes through it.
bool pickable(const Match& m, int formation) {
    return m.unit(button(formation)).getComponent<fb::BoxCollider>()->enabled();
}

// Dimming is done through alpha, 1 for an owned formation and 0.5 for a locked one.
float brightness(const Match& m, int formation) {
    return m.unit(button(formation)).getComponent<fb::MeshRenderer>()->material().color.a;
}

fb::Vec3 tick(const Match& m) {
    return m.unit("Tick").transform().position();
}

// Looks at the renderer and not at the object's active flag, so a tick that is active but not
// drawn counts as hidden.
bool tickShown(const Match& m) {
    return m.unit("Tick").getComponentInChildren<fb::MeshRenderer>(true)->enabled();
}

TEST(FormationPicker, OwnedFormationsAreBrightAndPickableTheOthersDimmedAndOff) {
    struct Case {
        std::map<std::string, int> keys;
        std::vector<bool> owned;
    } cases[] = {
        {{}, {true, false, false, false, false}},
        // Bought in the shop, or marked bought for the set-up's lock: either counts.
        {{{"shopItem-2", 1}, {"shopFormation-4", 1}}, {true, false, true, false, true}},
    };
    // Formation 0 is owned with no key stored. The second case adds 2 by a shop key and 4 by a
    // set-up key, while 1 and 3 stay locked.
    for (const Case& c : cases) {
        Match m = Match::open(c.keys);
        m.settle();
        IngameFormation& picker = openPicker(m, 1);
        ASSERT_EQ(picker.availableFormationButtons.size(), 5u);
        for (int f = 0; f < 5; ++f) {
            EXPECT_EQ(pickable(m, f), c.owned[f]) << f;
            EXPECT_FLOAT_EQ(brightness(m, f), c.owned[f] ? 1 : 0.5f) << f;
            EXPECT_EQ(m.unit(button(f)).findChild("Lock")->activeSelf(), !c.owned[f]) << f;
        }
    }
}

TEST(FormationPicker, TheTickStandsOneUnitInFrontOfTheServedSidesFormation) {
    // Two players, so that the second side's button is on the pause panel.
    Match m = Match::open({{"GameMode", 1}, {"PlayerFormation", 1}, {"Player2Formation", 3}});
    m.settle();
    openPicker(m, 2);
    EXPECT_EQ(matchState().formationChangeRequestID, 2);
    EXPECT_TRUE(tickShown(m));
    const fb::Vec3 b = m.pos(button(3));
    EXPECT_NEAR(tick(m).x, b.x, 1e-4);
    EXPECT_NEAR(tick(m).y, b.y, 1e-4);
    // In front means a smaller Z here, hence the minus 1.
    EXPECT_NEAR(tick(m).z, b.z - 1, 1e-4);
    EXPECT_EQ(m.unit("RequestBy").getComponent<fb::TextMesh>()->text, "(Player 2)");
    // Done closes the picker but leaves the match paused, so the other side can be served without
    // pausing again.
    tapObject(m, "BtnDone");
    EXPECT_FALSE(m.unit("FormationPlane").activeSelf());
    EXPECT_TRUE(m.e().findObjectOfType<soccer::PauseManager>()->isPaused);
    // Still paused: the pause panel's button for the first side.
    tapObject(m, "P1-newFormationButton");
    EXPECT_NEAR(tick(m).y, m.pos(button(1)).y, 1e-4);
}

TEST(FormationPicker, APickWritesOnlyTheServedSidesKeyAndALockedOneIsRefused) {
    Match m = Match::open({{"shopItem-1", 1}});
    m.settle();
    openPicker(m, 1);
    tapObject(m, button(1));
    fb::Profile& p = m.e().profile();
    // The default of -1 is no formation, so a key that was never written cannot pass for a pick.
    EXPECT_EQ(p.getInt("PlayerFormation", -1), 1);
    EXPECT_FALSE(p.hasKey("Player2Formation"));
    EXPECT_NEAR(tick(m).x, m.pos(button(1)).x, 1e-4);
    // Formation 4 is not owned: the finger reaches the panel behind it.
    tapObject(m, button(4));
    EXPECT_EQ(p.getInt("PlayerFormation", -1), 1);
    EXPECT_NEAR(tick(m).x, m.pos(button(1)).x, 1e-4);
}

TEST(FormationPicker, WithNoSideServedAPickMovesTheTickAndWritesNothing) {
    Match m = Match::open({{"shopItem-3", 1}});
    m.settle();
    IngameFormation& picker = openPicker(m, 1);
    // Side 0 stands for nobody. One update by hand lets the picker run with it before the tap.
    matchState().formationChangeRequestID = 0;
    picker.update();
    tapObject(m, button(3));
    EXPECT_TRUE(tickShown(m));
    EXPECT_NEAR(tick(m).y, m.pos(button(3)).y, 1e-4);
    EXPECT_FALSE(m.e().profile().hasKey("PlayerFormation"));
    EXPECT_EQ(m.unit("RequestBy").getComponent<fb::TextMesh>()->text, "(Player 0)");
}

TEST(FormationPicker, TheSideLinesUpInThePickedFormationAfterTheNextGoal) {
    Match m = Match::open({{"GameMode", 1}, {"shopItem-3", 1}});
    m.settle();
    openPicker(m, 1);
    tapObject(m, button(3));
    tapObject(m, "BtnDone");
    tapObject(m, "ResumeBtn");
    // The waits below need running game time, so a match still paused has to stop the test here.
    ASSERT_EQ(m.e().time().timeScale(), 1);
    // Still in the first formation until a goal lines the sides up again.
    const fb::Vec3 before = m.pos("PlayerUnit-2");
    m.seconds(0.5);
    EXPECT_NEAR(m.pos("PlayerUnit-2").x, before.x, 1e-3);
    m.ball().transform().setPosition({13.8f, -3.8f, -0.5f});
    m.ballBody().setVelocity({8, 0, 0});
    // Long enough for the goal, its celebration and the line-up that reads the new formation.
    m.seconds(5.5);
    ASSERT_EQ(matchState().playerGoals, 1);
    for (int unit = 0; unit < 5; ++unit) {
        // Spots count from 0 and unit names from 1: spot 0 belongs to PlayerUnit-1.
        const fb::Vec3 spot = soccer::FormationManager::getPositionInFormation(3, unit);
        const fb::Vec3 at = m.pos("PlayerUnit-" + std::to_string(unit + 1));
        EXPECT_NEAR(at.x, spot.x, 0.05f) << unit;
        EXPECT_NEAR(at.y, spot.y, 0.05f) << unit;
    }
}

} // namespace
} // namespace soccertest
