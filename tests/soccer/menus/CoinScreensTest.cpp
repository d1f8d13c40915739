/*
 * Checks the coin-pack screen and the free-coin button by pressing buttons in a running engine and
 * comparing the stored balance with the labels. Small helpers seed a profile, open a scene and
 * hand back the engine; the tests then press by object path and run game time to just before and
 * just after a delay. Two clocks matter: runSeconds passes the waits for reloads and scene
 * changes, while the device clock, set before the scene opens, decides whether the free-coin
 * interval is over.
 */
#include "soccer/MenuFixture.h"

#include "engine/device/DateTime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"
#include "soccer/menus/FreeCoinController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace soccertest {
namespace {

constexpr const char* FreeButton = "Canvas/Modes/FreeCoins";
/// 2026-12-22 10:00:00 UTC, in seconds since 1970-01-01 08:00:00 UTC.
constexpr int Now = 1797904800;
constexpr int Hour = 3600;

std::unique_ptr<fb::Engine> coinPacks(int balance) {
    auto e = menuEngine({{"PlayerMoney", balance}});
    open(*e, "BuyCoinPack-qz");
    return e;
}

// Packs count from 0, so packButton(1) presses the second one.
std::string packButton(int index) {
    return "Canvas/Packs/CoinPack" + std::to_string(index) + "/Add";
}

TEST(CoinPacks, APackAddsItsCoinsAtOnceAndTheScreenReloadsASecondLater) {
    auto e = coinPacks(120);
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "120");
    ASSERT_EQ(textAt(*e, "Canvas/Packs/CoinPack1/Amount"), "500");
    // The pack's 500 coins join the 120 held: 620 is in the profile and on the label with no time
    // run in between.
    ASSERT_TRUE(tap(*e, packButton(1)));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 620);
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "620");

    // Presses before the reload do nothing: neither another pack nor the way back.
    e->runSeconds(0.5);
    // tap reports that the button took the press, not that it had an effect; the unchanged 620
    // below shows the presses were ignored.
    EXPECT_TRUE(tap(*e, packButton(1)));
    EXPECT_TRUE(tap(*e, packButton(3)));
    EXPECT_TRUE(tap(*e, "Canvas/Back"));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 620);

    // Kept only as an address to compare after the reload; the object may be gone by then, so it
    // must not be dereferenced.
    auto* before = e->findPath("CoinPacks");
    // 0.5 s and 0.55 s make 1.05 s since the purchase, just past the delay.
    e->runSeconds(0.55);
    EXPECT_EQ(sceneName(*e), "BuyCoinPack-qz");
    EXPECT_NE(e->findPath("CoinPacks"), before) << "the screen was opened anew";
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "620");
    // Time enough for a late effect of the ignored presses to surface, had one been queued.
    e->runSeconds(1.5);
    EXPECT_EQ(sceneName(*e), "BuyCoinPack-qz");
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 620);

    // After the reload the packs pay again.
    ASSERT_TRUE(tap(*e, packButton(0)));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 820);
}

TEST(CoinPacks, EveryShippedPackAddsTheAmountItShows) {
    for (int i = 0; i < 4; ++i) {
        // Starting from zero makes the stored total equal to the single pack's amount.
        auto e = coinPacks(0);
        std::string shown = textAt(*e, "Canvas/Packs/CoinPack" + std::to_string(i) + "/Amount");
        // The label may carry thousands separators and to_string writes none, so a shown "1,000"
        // is compared as "1000".
        shown.erase(std::remove(shown.begin(), shown.end(), ','), shown.end());
        ASSERT_TRUE(tap(*e, packButton(i))) << i;
        EXPECT_EQ(std::to_string(e->profile().getInt("PlayerMoney", -1)), shown) << i;
    }
}

TEST(CoinPacks, TheMenuOpensThePacksAndBackReturnsASecondLater) {
    auto e = menuEngine({{"PlayerMoney", 30}});
    open(*e, "Menu-qz");
    ASSERT_TRUE(tap(*e, "Canvas/Modes/CoinShop"));
    e->runSeconds(0.55);
    ASSERT_EQ(sceneName(*e), "BuyCoinPack-qz");
    ASSERT_TRUE(tap(*e, "Canvas/Back"));
    e->runSeconds(0.9);
    EXPECT_EQ(sceneName(*e), "BuyCoinPack-qz");
    EXPECT_TRUE(tap(*e, packButton(2)));
    e->runSeconds(0.15);
    EXPECT_EQ(sceneName(*e), "Menu-qz");
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 30) << "a pack pressed on the way out adds nothing";
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "30");
}

/// The soccer menu opened at 2026-12-22 10:00:00 UTC with the free-coin stamp given (absent when unset).
std::unique_ptr<fb::Engine> menuAt(std::optional<int> stamp, int balance = 0) {
    auto e = menuEngine({{"PlayerMoney", balance}});
    // Tests whether a stamp was given, not its value: a stamp of 0 would still be stored.
    if (stamp) e->profile().setInt("lastPlayTime", *stamp);
    e->device().setClock(*fb::DateTime::parse("2026-12-22T10:00:00Z"));
    open(*e, "Menu-qz");
    return e;
}

TEST(FreeCoins, TheTimerShowsTheButtonOnlyOnceTheIntervalHasPassed) {
    // Six hours are 21600 s: 5 h 59 min (21540 s) falls short and exactly 6 h is enough. A stamp
    // ahead of the clock gives a negative wait, so the button stays hidden.
    struct Case {
        const char* what;
        std::optional<int> stamp;
        bool shown;
        int stampAfter;
    } cases[] = {
        {"first visit", std::nullopt, true, Now},
        {"5 h 59 min later", Now - 5 * Hour - 59 * 60, false, Now - 5 * Hour - 59 * 60},
        {"6 h later", Now - 6 * Hour, true, Now},
        {"two days later", Now - 48 * Hour, true, Now},
        {"clock set back an hour", Now + Hour, false, Now + Hour},
        {"clock set back a year", Now + 365 * 24 * Hour, false, Now + 365 * 24 * Hour},
    };
    for (const Case& c : cases) {
        auto e = menuAt(c.stamp);
        EXPECT_EQ(shownAt(*e, FreeButton), c.shown) << c.what;
        // The stamp moves to the present when the button is shown, before any press; a hidden
        // button leaves it as it was.
        EXPECT_EQ(e->profile().getInt("lastPlayTime", -1), c.stampAfter) << c.what;
        EXPECT_EQ(textAt(*e, std::string(FreeButton) + "/Text"), "10 free coin every 6 hours!") << c.what;
    }
}

TEST(FreeCoins, AShownButtonPaysOnceAfterASecondAndHidesAfterTheReload) {
    auto e = menuAt(std::nullopt, 35);
    EXPECT_FALSE(tap(*e, FreeButton)) << "not pressable at once";
    e->runSeconds(0.9);
    EXPECT_FALSE(tap(*e, FreeButton));
    e->runSeconds(0.15);
    ASSERT_TRUE(tap(*e, FreeButton));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 45);
    e->runSeconds(0.5);
    // The result of tap is ignored on purpose, since only the balance matters here.
    tap(*e, FreeButton);
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 45) << "a second press pays nothing";

    e->runSeconds(0.55);
    EXPECT_EQ(sceneName(*e), "Menu-qz");
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "45");
    EXPECT_FALSE(shownAt(*e, FreeButton)) << "the timer restarted when the button first showed";
    EXPECT_TRUE(shownAt(*e, "Canvas/Modes/FreeCoinsLater"));

    // Six hours on the device clock bring it back.
    e->device().advanceClock(6 * Hour);
    open(*e, "Menu-qz");
    EXPECT_TRUE(shownAt(*e, FreeButton));
    e->runSeconds(1.05);
    ASSERT_TRUE(tap(*e, FreeButton));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 55);
}

TEST(FreeCoins, ThePrizeAndIntervalAreTheButtonsOwn) {
    struct Case {
        int hoursAgo;
        bool shown;
    } cases[] = {{1, false}, {2, true}};
    // Two hours would be too short for the menu's own six-hour button, so the second case passes
    // only if the component's interval is used.
    for (const Case& c : cases) {
        auto e = fbtest::makeEngine();
        e->device().setClock(*fb::DateTime::parse("2026-12-22T10:00:00Z"));
        e->profile().setInt("lastPlayTime", Now - c.hoursAgo * Hour);
        e->addScene("Free", [](fb::Engine& en) {
            auto& canvas = fb::ui::widgets::canvas(en, "Canvas").gameObject();
            auto& b = kit::rewardButton(canvas, "Free", "", {0.5f, 0.5f}, {0, 0}, {600, 120});
            auto& fc = b.gameObject().addComponent<soccer::FreeCoinController>();
            fc.prizeAmount = 25;
            fc.prizeTimeInterval = 2;
            // The button is created with an empty text; the controller fills this label from the
            // two values above.
            fc.buttonLabel = kit::labelOf(b);
            b.onClick.addOp(fc, "GetFreeCoins");
        });
        e->openScene(0);
        EXPECT_EQ(shownAt(*e, "Canvas/Free"), c.shown) << c.hoursAgo;
        EXPECT_EQ(textAt(*e, "Canvas/Free/Text"), "25 free coin every 2 hours!") << c.hoursAgo;
        e->runSeconds(1.05);
        if (!c.shown) continue;
        ASSERT_TRUE(tap(*e, "Canvas/Free"));
        // No balance was stored beforehand, so the absent key counts as 0 and the prize is the
        // whole total.
        EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 25);
    }
}

} // namespace
} // namespace soccertest
