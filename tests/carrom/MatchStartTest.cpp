/*
 * Checks the state of a match right after its scene opens: who breaks, what is announced, where
 * the striker stands, which skin it wears and how the discs are packed. Match::open takes the
 * scene builder, the breaker (0 for white, 1 for black) and optional stored numbers, which must be
 * in the profile before the scene is built. Tests that need a stored text or their own random seed
 * build the engine by hand and read the PlayControls singleton instead. Most of them run no
 * frames, so they see what the opening itself has set.
 */
#include "CarromFixture.h"

#include "carrom/BlackPlacement.h"
#include "carrom/CarromArt.h"
#include "carrom/ComputerTurn.h"
#include "carrom/WhitePlacement.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "kit/BoardLayout.h"

using carromtest::Match;
namespace layout = kit::layout;

namespace {

// White's base line lies at negative y and black's at positive y; x 0 is the middle of either.
fb::Vec3 whiteSpot() {
    return {0, -kit::layout::BaseLineY, 0};
}
fb::Vec3 blackSpot() {
    return {0, kit::layout::BaseLineY, 0};
}

TEST(MatchStart, ComputerBreaksAtOnceAndThePlayersControlsStayAsTheSceneLeftThem) {
    Match m = Match::open(scenes::buildMatchAI, 1);
    EXPECT_EQ(m.e().profile().getInt("Turn", -1), 1);
    EXPECT_TRUE(m.pc().BlackTurn);
    EXPECT_FALSE(m.pc().WhiteTurn);
    EXPECT_TRUE(fb::Log::contains("Aihitcaaled"));
    EXPECT_EQ(m.popup(), "Opponent Start");
    EXPECT_TRUE(carrom::ComputerTurn::instance->IsAIBreak);
    // Neither slider may hold the striker while the computer breaks, so both placement flags stay
    // off, unlike in the two-player match where black's is on.
    EXPECT_FALSE(m.pc().WhiteBreakPoint->IsBreakPoint);
    EXPECT_FALSE(m.pc().BlackBreakPoint->IsBreakPointBlack);
    EXPECT_TRUE(fb::Vec3::approxEqual(m.striker().transform().position(), blackSpot()));
    EXPECT_EQ(m.e().device().sleepTimeout(), fb::DeviceServices::NeverSleep);
}

TEST(MatchStart, PlayerBreaksAgainstTheComputer) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    EXPECT_EQ(m.e().profile().getInt("Turn", -1), 0);
    EXPECT_TRUE(m.pc().WhiteTurn);
    EXPECT_FALSE(m.pc().BlackTurn);
    EXPECT_EQ(m.popup(), "You start");
    EXPECT_TRUE(m.pc().WhiteBreakPoint->IsBreakPoint);
    // The slider's middle belongs to x 0, so switching placement on does not move the striker off
    // its spot.
    EXPECT_FLOAT_EQ(m.pc().WhiteBreakPoint->slider->value(), 0.5f);
    EXPECT_FALSE(fb::Log::contains("Aihitcaaled"));
    EXPECT_TRUE(fb::Vec3::approxEqual(m.striker().transform().position(), whiteSpot()));
}

TEST(MatchStart, TwoPlayersAreAnnouncedByTheirStoredNames) {
    {
        // The inner scope destroys this match before the second engine is made, so the singletons
        // read below belong to the second scene.
        Match m = Match::open(scenes::buildMatchLocal, 0);
        EXPECT_EQ(m.popup(), "Player1 Start");
    }
    auto e = fbtest::makeEngine();
    e->profile().setString("OfflinePlayer2Name", "Ann");
    // The break is drawn at random; this seed makes black the breaker.
    e->device().random().seed(carromtest::seedForBreak(1));
    e->addScene("Match", scenes::buildMatchLocal);
    e->openScene(0);
    auto& pc = *carrom::PlayControls::instance;
    EXPECT_EQ(carrom::GameplayUi::Instance1->hud.PlyersTurnText->text, "Ann Start");
    EXPECT_TRUE(pc.BlackTurn);
    EXPECT_TRUE(pc.BlackBreakPoint->IsBreakPointBlack);
    EXPECT_FALSE(pc.WhiteBreakPoint->IsBreakPoint);
    EXPECT_TRUE(fb::Vec3::approxEqual(pc.Striker->transform().position(), blackSpot()));
}

TEST(MatchStart, TutorialAlwaysLetsWhiteBreakWithoutPopupOrSkin) {
    // Asks for a black break and skin 3. The tutorial has to disregard both, so white breaks and
    // skin 0 is worn.
    Match m = Match::open(scenes::buildFirstPlay, 1, {{"ActiveSkinIndex", 3}});
    EXPECT_TRUE(m.pc().WhiteTurn);
    EXPECT_FALSE(m.pc().BlackTurn);
    EXPECT_EQ(m.popup(), "");
    EXPECT_FALSE(m.ui().hud.TurnPopup->activeSelf());
    EXPECT_EQ(m.striker().getComponent<fb::SpriteRenderer>()->sprite, carrom::CarromArt::strikerSkins()[0]);
}

TEST(MatchStart, TheStrikerWearsTheStoredSkin) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {{"ActiveSkinIndex", 5}});
    EXPECT_EQ(m.striker().getComponent<fb::SpriteRenderer>()->sprite, carrom::CarromArt::strikerSkins()[5]);
}

TEST(MatchStart, AnUnknownSkinIsLoggedAndTheStrikerKeepsItsPicture) {
    Match m = Match::open(scenes::buildMatchLocal, 0, {{"ActiveSkinIndex", 40}});
    EXPECT_EQ(m.striker().getComponent<fb::SpriteRenderer>()->sprite, carrom::CarromArt::strikerSkins()[0]);
    bool logged = false;
    // Looks for the front part of the message only, so the test does not depend on how many skins
    // there are.
    for (const auto& l : fb::Log::lines())
        logged |= l.find("stored \"ActiveSkinIndex\" 40 is not 0 to") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(MatchStart, BreakersAreDrawnWithEqualChance) {
    int black = 0;
    // The seeds are fixed, so the outcome is the same on each run. An even draw gives about 20
    // black breaks of 40, and 9 to 31 are accepted.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        auto e = fbtest::makeEngine();
        e->device().random().seed(seed);
        e->addScene("Match", scenes::buildMatchLocal);
        e->openScene(0);
        black += carrom::PlayControls::instance->BlackTurn ? 1 : 0;
        EXPECT_NE(carrom::PlayControls::instance->BlackTurn, carrom::PlayControls::instance->WhiteTurn);
    }
    EXPECT_GT(black, 8);
    EXPECT_LT(black, 32);
}

TEST(MatchStart, TheBreakPackIsTheQueenInTheMiddleOfTwelveDiscs) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    EXPECT_TRUE(fb::Vec3::approxEqual(m.obj("Discs/Queen").transform().position(), {0, 0, 0}));
    ASSERT_EQ(m.pc().WhiteDiscs.size(), 6u);
    ASSERT_EQ(m.pc().BlackDiscs.size(), 6u);
    std::vector<fb::Vec3> all;
    for (auto& d : m.pc().WhiteDiscs)
        all.push_back(d->transform().position());
    for (auto& d : m.pc().BlackDiscs)
        all.push_back(d->transform().position());
    // Stands for the queen, whose place was checked above, and brings the list to 13 discs.
    all.push_back({0, 0, 0});
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_LT(all[i].length(), 0.6f) << "disc " << i << " lies outside the pack";
        // Starting at i + 1 compares each of the 78 pairs once. Centres closer than two radii
        // would mean overlapping discs, which physics would push apart before the break.
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GE(fb::Vec3::distance(all[i], all[j]), 2 * kit::layout::DiscRadius)
                << i << " overlaps " << j;
    }
    EXPECT_EQ(m.strikerDisc().Allballs.size(), 13u);
}

} // namespace
