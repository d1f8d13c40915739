/*
 * Checks the match display on its own, with no board or discs: how it publishes itself, shows
 * pop-ups and scores, opens the result panel after a delay, copes with unwired parts and exposes
 * its fields to scripts. Tests open a scene first and then reach the display through
 * GameplayUi::Instance1, so that pointer is read only after the scene is open. Time is moved on
 * explicitly with runSeconds, which lets the delay be checked from both sides. Results are read
 * from the text parts, the log and the audio system's play counts.
 */
#include "carrom/GameplayUi.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/log/Log.h"
#include "kit/SoundControl.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using carrom::GameplayUi;

/// A display with its pop-up, scores, result panel and a result sound.
void buildDisplay(fb::Engine& e) {
    auto& sound = e.create("Sound");
    auto& s = sound.addComponent<kit::SoundControl>();
    auto& result = e.create("Result", &sound).addComponent<fb::AudioSource>();
    result.setClip(fb::SoundBank::shared().clip(fb::SoundBank::WinFanfare));
    // The display is not given the sound directly; the source hangs on SoundControl, and the
    // result test counts the plays of its clip.
    s.ResultAudioSource = &result;
    auto& o = e.create("GameplayUI");
    auto& ui = o.addComponent<GameplayUi>();
    auto& popup = e.create("TurnPopup");
    auto& popupText = e.create("Text", &popup).addComponent<fb::ui::Text>();
    auto& white = e.create("WhiteScore").addComponent<fb::ui::Text>();
    auto& black = e.create("BlackScore").addComponent<fb::ui::Text>();
    auto& panel = e.create("ResultPanel");
    // Starts hidden, so a panel found active later can only have been shown by the display.
    panel.setActive(false);
    ui.hud.TurnPopup = &popup;
    ui.hud.PlyersTurnText = &popupText;
    ui.hud.myScoreText = &white;
    ui.hud.OtherScoreText = &black;
    ui.ResultPanel = &panel;
}

// Compares whole lines, so a log line that merely contains the text is not counted.
int count(const std::string& line) {
    int n = 0;
    for (const auto& l : fb::Log::lines())
        n += l == line ? 1 : 0;
    return n;
}

TEST(GameplayUi, PublishesItselfAndReadsTheGameTypeWhenCreated) {
    auto e = fbtest::makeEngine();
    // Has to be stored before the scene opens, because the display reads it while being created.
    // That is why the engine is set up by hand here.
    e->profile().setInt("CounterType", 1);
    e->addScene("D", buildDisplay);
    e->openScene(0);
    ASSERT_TRUE(GameplayUi::Instance1);
    EXPECT_TRUE(GameplayUi::Instance1->IsCounterType);
    EXPECT_EQ(GameplayUi::Instance1->hud.myScoreText->text, "0");
    EXPECT_EQ(GameplayUi::Instance1->hud.OtherScoreText->text, "0");
}

TEST(GameplayUi, ShowsPopupsAndScores) {
    auto e = fbtest::openScene(buildDisplay);
    auto& ui = *GameplayUi::Instance1;
    // This test stores no CounterType, so this is the default.
    EXPECT_FALSE(ui.IsCounterType);
    ui.ShowTurnPopup("Your's Turn");
    EXPECT_TRUE(ui.hud.TurnPopup->activeSelf());
    EXPECT_EQ(ui.hud.PlyersTurnText->text, "Your's Turn");
    ui.WhiteScoreCouter(4);
    ui.BlackScoreCouter(2);
    EXPECT_EQ(ui.hud.myScoreText->text, "4");
    EXPECT_EQ(ui.hud.OtherScoreText->text, "2");
}

TEST(GameplayUi, TheMatchEndsOnceAndTheResultFollowsThreeSecondsLater) {
    auto e = fbtest::openScene(buildDisplay);
    auto& ui = *GameplayUi::Instance1;
    ui.Winner = "White";
    ui.ResultCall();
    // The repeated call is the point of the test: both calls are logged, yet a single result may
    // follow.
    ui.ResultCall();
    EXPECT_EQ(count("CompleteCalled"), 2);
    EXPECT_TRUE(ui.IsStopGame);
    EXPECT_EQ(ui.hud.PlyersTurnText->text, "Finished");
    // The two runs stop at 2.9 and 3.1 seconds, so the panel has to open between them.
    e->runSeconds(2.9);
    EXPECT_FALSE(ui.ResultPanel->activeSelf());
    e->runSeconds(0.2);
    EXPECT_TRUE(ui.ResultPanel->activeSelf());
    EXPECT_EQ(e->findSystem<fb::AudioSystem>()->playCount(fb::SoundBank::WinFanfare), 1);
    // Goes on to about 7.1 seconds, well past the moment when a second result started by the
    // repeated call would have played its sound.
    e->runSeconds(4);
    EXPECT_EQ(e->findSystem<fb::AudioSystem>()->playCount(fb::SoundBank::WinFanfare), 1) << "shown once";
}

TEST(GameplayUi, EveryPartIsOptional) {
    // Only the component is added: the texts, the pop-up, the panel and the sound control are all
    // absent, so the calls below have to work without them.
    auto e = fbtest::openScene([](fb::Engine& en) { en.create("GameplayUI").addComponent<GameplayUi>(); });
    auto& ui = *GameplayUi::Instance1;
    ui.ShowTurnPopup("FAUL");
    ui.WhiteScoreCouter(1);
    ui.ResultCall();
    // Runs past the three-second delay, so the postponed part of the result also meets the absent
    // panel and sound.
    e->runSeconds(3.5);
    EXPECT_TRUE(ui.once);
}

} // namespace

// Scripts read the display's parts through `_Gameplay_UI` by the names they have always had; a field that is
// no longer shown there, or shows another member, breaks every script that reads it.
TEST(GameplayUi, ShowsItsPartsFieldsUnderTheNamesScriptsRead) {
    auto e = fbtest::openScene(buildDisplay);
    auto& ui = *GameplayUi::Instance1;
    // Written through the nested parts but read back by flat names. The four values differ, so a
    // name tied to the wrong member fails.
    ui.network.WaitForReconnection = 4.5f;
    ui.network.isDisconnected = true;
    ui.payout.whitePrizeCoins = 1234;
    ui.payout.BlackPrizeCoins = 56;
    auto& r = ui.reflection();
    // An absent field yields a text value instead of a null dereference, so the comparison fails
    // and prints the name.
    auto get = [&](const std::string& name) {
        const auto* f = r.findField(name);
        return f ? f->get() : nlohmann::json("missing " + name);
    };
    EXPECT_EQ(get("WaitForReconnection"), 4.5f);
    EXPECT_EQ(get("isDisconnected"), true);
    EXPECT_EQ(get("whitePrizeCoins"), 1234);
    EXPECT_EQ(get("BlackPrizeCoins"), 56);
    // In the order they are shown, as every scene dump lists them.
    const std::string design =
        "IsCounterType PlyersTurnText MyPlayerNameText OtherPlayerNameText R_myPlayerName "
        "R_otherName myScoreText OtherScoreText R_PrizeText WaitText TurnPopup exitPanel "
        "ResultPanel LoadingPanel InternetAlertPanel InternetLostPanel MyRequest "
        "OpponentRequest quitRequestPanel button_rematch AgainMatchingPanel ResultMenuButton "
        "MyPlayer_ProfilePic OtherPlayer_ProfilePic R_mypic R_Otherpic DoubleRewardVideoButton "
        "My_Player_Queen Other_Player_Queen ToturialPanel MyPlayer_ResultAnimator "
        "OtherPlayer_ResultAnimator CounterWText CounterBText CounterAssets "
        "StandardCarromAssets BoardSpriteRender BGSpriteRendere Winner _carromMAnger once "
        "IsStopGame whitePrizeCoins BlackPrizeCoins WaitForReconnection isDisconnected ";
    // A space follows each name, which is why the expected text ends in one too. A missing, extra
    // or moved name breaks the comparison.
    std::string shown;
    for (const auto& n : r.fieldNames())
        shown += n + " ";
    EXPECT_EQ(shown, design);
    // Pictures and clips are shown by name, outside the ordered list.
    EXPECT_TRUE(r.findField("BoardSprites") && r.findField("LossClip"));
}
