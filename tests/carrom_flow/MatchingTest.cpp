/*
 * Runs the Matching search panel against a small hand-built scene and checks the match flow from
 * its first texts to the scene it opens. The fixture registers scenes and fills the profile, and
 * open() then builds the panel, so a test that wants other stakes or coins changes the profile
 * between the two. From there a test starts the search, steps frames and compares the texts,
 * profile keys, sound counts and active scene. The raw pointers belong to objects of the engine's
 * first scene, so they mean something only after open() and while that scene is up.
 */
#include "carrom_flow/Matching.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "services/SoundPlayer.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <set>

using carrom::Matching;
namespace w = fb::ui::widgets;

namespace {

// The pictures are the same white 4 by 4 image, so the name, read back through the sprite's
// texture, is what tells one from another.
std::shared_ptr<fb::Sprite> picture(const std::string& name) {
    return fb::Sprite::fromImage(fb::Image(4, 4, fb::Color::white()), 100, {0.5f, 0.5f}, name);
}

/// A search panel with its texts, picture, animator, loading panel and the menu's sound player; the
/// build list has stand-ins at 2 (match against the computer) and 3 (match on one device).
struct Search : ::testing::Test {
    std::unique_ptr<fb::Engine> e = fbtest::makeEngine();
    Matching* m = nullptr;
    fb::ui::Text *fee1 = nullptr, *fee2 = nullptr, *myName = nullptr, *otherName = nullptr, *total = nullptr;
    fb::ui::Image* dp = nullptr;
    fb::ui::Animator* anim = nullptr;
    fb::GameObject* loading = nullptr;
    services::SoundPlayer* sounds = nullptr;

    // Only registers the builder and sets the profile; the pointers are filled when the builder
    // runs. A test that replaces the engine must call this again before open(), or the new engine
    // has no scenes and no stakes.
    void SetUp() override {
        e->addScene("Panel", [this](fb::Engine& en) {
            auto& snd = en.create("Sound");
            sounds = &snd.addComponent<services::SoundPlayer>();
            // Gives a sound its own child object and clip name. The tests later ask the audio
            // system for play counts by that same clip name.
            auto source = [&](const char* name, const char* clip) {
                auto& s = en.create(name, &snd).addComponent<fb::AudioSource>();
                s.setClipNamed(clip);
                return &s;
            };
            sounds->SearchingSounds = source("Searching", "TurnChime");
            // A looping sound does not end by itself, so a later check that it is silent shows
            // that the search stopped it.
            sounds->SearchingSounds->setLoop(true);
            sounds->MatchCoinsSounds = source("Coins", "CoinJingle");
            sounds->doneSounds = source("Done", "WinFanfare");

            auto& canvas = w::canvas(en).gameObject();
            auto& panel = en.create("SearchPanel", &canvas);
            m = &panel.addComponent<Matching>();
            fee1 = &w::text(panel, "Fee1", "", {0.5f, 0.5f}, {0, 0}, {200, 50});
            fee2 = &w::text(panel, "Fee2", "", {0.5f, 0.5f}, {0, 0}, {200, 50});
            myName = &w::text(panel, "MyName", "", {0.5f, 0.5f}, {0, 0}, {200, 50});
            // The question mark here and the picture named Start below are what must remain when
            // the lists to draw from are empty.
            otherName = &w::text(panel, "OtherName", "?", {0.5f, 0.5f}, {0, 0}, {200, 50});
            total = &w::text(panel, "Total", "", {0.5f, 0.5f}, {0, 0}, {200, 50});
            dp = &w::image(panel, "OtherDp", picture("Start"), {0.5f, 0.5f}, {0, 0}, {100, 100});
            anim = &en.create("Banner", &panel).addComponent<fb::ui::Animator>();
            anim->addState("Hidden", fb::ui::Animator::Clip{});
            loading = &en.create("Loading", &panel);
            loading->setActive(false);
            m->Player1BitText = fee1;
            m->Player2BitText = fee2;
            m->MyPlayerNameText = myName;
            m->OtherPlayerNameText = otherName;
            m->TotalBitText = total;
            m->OtherPlayerDp = dp;
            // Twelve names and twelve pictures: with equal lengths, one shared index would give
            // exactly twelve pairs, which is what the flicker test rules out.
            m->OtherPlayersName = {"Ann", "Bob", "Cy",  "Dee", "Eve", "Fay",
                                   "Gus", "Hal", "Ivy", "Jo",  "Kim", "Lu"};
            for (int i = 0; i < 12; ++i)
                m->OtherPlayersSprites.push_back(picture("Face" + std::to_string(i)));
            m->MatchAnimator = anim;
            m->LoadingPanel = loading;
        });
        // Takes build index 1, so that the two match scenes land on 2 and 3. Adding or moving a
        // scene here shifts the numbers the tests compare.
        e->addScene("Spare", [](fb::Engine&) {});
        e->addScene("MatchAI", [](fb::Engine& en) { en.create("AI"); });
        e->addScene("MatchLocal", [](fb::Engine& en) { en.create("Local"); });
        e->profile().setInt("Fee_ModeSelected", 250);
        e->profile().setInt("Prize_ModeSelected", 500);
        e->profile().setString("OnlinePlayer1Name", "Guest_0321");
        e->profile().setInt("Coins", 1000);
    }
    // The frame after opening lets the panel start and write its texts, so profile changes meant
    // to show in them must come before this call.
    void open() {
        e->openScene(0);
        e->runFrames(1);
    }
    int scene() const { return e->activeScene()->buildIndex(); }
    /// Runs frames until the search stops; returns the frames it took.
    int runUntilFound() {
        // The cap is 720 frames, twelve seconds at 60 frames a second. That is beyond the longest
        // wait of nine, so a search that never stops ends the loop instead of hanging the test.
        int frames = 0;
        while (m->searching() && frames < 60 * 12) {
            e->runFrames(1);
            ++frames;
        }
        return frames;
    }
};

} // namespace

TEST_F(Search, StartShowsBothStakesThePrizeAndThePlayersName) {
    open();
    EXPECT_EQ(Matching::instance.get(), m);
    EXPECT_EQ(fee1->text, "250");
    EXPECT_EQ(fee2->text, "250");
    EXPECT_EQ(total->text, "500");
    EXPECT_EQ(myName->text, "Guest_0321");
    EXPECT_FALSE(m->searching());
}

TEST_F(Search, MissingStakeKeysShowZero) {
    e->profile().deleteKey("Fee_ModeSelected");
    e->profile().deleteKey("Prize_ModeSelected");
    open();
    EXPECT_EQ(fee1->text, "0");
    EXPECT_EQ(total->text, "0");
}

TEST_F(Search, FlickerDrawsNamesAndPicturesIndependentlyEveryFrame) {
    open();
    m->OnSearchForPlayers();
    std::set<std::string> names, pictures;
    std::set<std::pair<std::string, std::string>> pairs;
    // Four seconds of frames, less than the shortest wait of five, so the flicker is still running
    // when the last sample is taken.
    for (int i = 0; i < 240; ++i) {
        e->runFrames(1);
        names.insert(otherName->text);
        pictures.insert(dp->sprite->texture->name());
        pairs.insert({otherName->text, dp->sprite->texture->name()});
    }
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(pictures.size(), 12u);
    EXPECT_GT(pairs.size(), 12u) << "names and pictures are drawn independently";
}

TEST_F(Search, SearchLastsFiveToNineWholeSecondsOfRealTimeWhateverTheTimeScale) {
    std::set<int> seconds;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        // A fresh engine for each seed keeps one search from leaving profile values or a running
        // clock to the next. The generator is seeded before the scene opens, so a failing seed can
        // be repeated.
        e = fbtest::makeEngine();
        SetUp();
        e->device().random().seed(seed);
        open();
        // Every third seed runs at quarter speed. A wait counted in scaled time would need 1200
        // frames for five seconds, and the loop would give up at 720.
        if (seed % 3 == 0) e->time().setTimeScale(0.25f);
        m->OnSearchForPlayers();
        int frames = runUntilFound();
        // Found on the frame the real-time deadline passes: n whole seconds, within one frame.
        int whole = (frames + 30) / 60;
        // The rounding above finds the nearest whole second: 301 frames give 331 / 60 = 5, and 301
        // is within one of 300. A search of 5.5 seconds, 330 frames, would round to 6 and miss by
        // 30.
        EXPECT_NEAR(frames, whole * 60, 1) << "seed " << seed;
        seconds.insert(whole);
    }
    // The set is sorted, so its first and last entries are the shortest and longest waits. The
    // thirty seeds must reach both ends of the range as well as stay inside it.
    EXPECT_EQ(*seconds.begin(), 5);
    EXPECT_EQ(*seconds.rbegin(), 9);
}

TEST_F(Search, FoundOpponentIsTheNameAndPictureOnScreenWhenTheWaitEnds) {
    open();
    // Read before the search starts, because this count goes up when the search begins, not when
    // an opponent is found.
    int played = e->profile().getInt("TotalGamePlayed");
    m->OnSearchForPlayers();
    EXPECT_EQ(e->profile().getInt("TotalGamePlayed"), played + 1);
    EXPECT_TRUE(e->system<fb::AudioSystem>().playCount("TurnChime") >= 1);
    runUntilFound();
    // Taken right after the search ends, with no frame between, so it is the last flicker drawn.
    // The stored name and sprite must match it rather than come from a fresh draw.
    std::string shownName = otherName->text;
    auto shownPicture = dp->sprite;
    EXPECT_EQ(e->profile().getString("OnlinePlayer2Name"), shownName);
    EXPECT_EQ(m->tempOtherPlayerSprite, shownPicture);
    EXPECT_TRUE(anim->getBool("IsMatched"));
    EXPECT_EQ(e->profile().getInt("TotalPlayed"), 2) << "counted from 1";
    EXPECT_FALSE(sounds->SearchingSounds->isPlaying());
    EXPECT_EQ(e->system<fb::AudioSystem>().playCount("CoinJingle"), 1);
    e->runFrames(30);
    EXPECT_EQ(otherName->text, shownName) << "the flicker has stopped";
}

TEST_F(Search, FeeIsTakenThreeSecondsAfterTheMatchIsFoundAndTheComputerMatchOpens) {
    open();
    m->OnSearchForPlayers();
    runUntilFound();
    // The checks stand just before and just after each step: the loading panel appears between
    // 1.95 and 2.05 seconds after the match is found, and the fee and scene change come between
    // 2.95 and 3.05.
    e->runSeconds(1.95);
    EXPECT_FALSE(loading->activeSelf());
    e->runSeconds(0.1);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(e->profile().getInt("Coins"), 1000);
    e->runSeconds(0.9);
    EXPECT_EQ(scene(), 0);
    EXPECT_FALSE(e->profile().hasKey("MatchStake"));
    e->runSeconds(0.1);
    EXPECT_EQ(e->profile().getInt("Coins"), 750);
    // The default of -1 keeps a key that was never written apart from a stake of zero.
    EXPECT_EQ(e->profile().getInt("MatchStake", -1), 500) << "the fee stakes the table's prize";
    EXPECT_EQ(scene(), 2);
}

TEST_F(Search, FeeIsTakenWhateverTheBalanceAndPenaltyOpensIndexThree) {
    struct Case {
        int coins, fee, penalty, left, scene;
    };
    // Coins less fee may go below zero but stops at the ends of int: -2147483000 - 2000 stays at
    // the minimum, and 0 minus the minimum, one more than int can hold, stays at the maximum. A
    // penalty value of 7 opens index 3 just as 1 does, so the test is for non-zero.
    for (Case c : {Case{200, 300, 0, -100, 2}, Case{200, 300, 1, -100, 3}, Case{50, 0, 7, 50, 3},
                   Case{-2147483000, 2000, 0, -2147483647 - 1, 2}, Case{0, -2147483647 - 1, 0, 2147483647, 2},
                   Case{2147483000, -2000, 0, 2147483647, 2}}) {
        e = fbtest::makeEngine();
        SetUp();
        e->profile().setInt("Coins", c.coins);
        e->profile().setInt("Fee_ModeSelected", c.fee);
        e->profile().setInt("IsPenalty", c.penalty);
        open();
        // Called directly to skip the search and its delays; the frame after it lets the scene
        // change happen.
        m->PlayAIScene();
        e->runFrames(1);
        EXPECT_EQ(e->profile().getInt("Coins"), c.left) << c.coins << " - " << c.fee;
        EXPECT_EQ(scene(), c.scene);
    }
}

TEST_F(Search, DoneSoundAndEmptyListsAreSafe) {
    open();
    m->MAtchDone();
    EXPECT_EQ(e->system<fb::AudioSystem>().playCount("WinFanfare"), 1);
    // With nothing to draw from, the search must still run its time and end. It then stores the
    // name and picture that were on the panel from the start.
    m->OtherPlayersName.clear();
    m->OtherPlayersSprites.clear();
    m->OnSearchForPlayers();
    runUntilFound();
    EXPECT_EQ(e->profile().getString("OnlinePlayer2Name"), "?");
    EXPECT_EQ(m->tempOtherPlayerSprite->texture->name(), "Start");
}
