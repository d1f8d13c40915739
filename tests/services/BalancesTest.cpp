/*
 * Checks stored coin balances: additions that clamp at the int32 limits, purchases that take the
 * price and set their unlock keys together, and a grant paid once per marker key. The fixture's
 * tests work on a profile in memory. The last two fork child processes that change the coins of
 * one profile file at the same time, with pipes to start or stop them. The parent waits for both
 * children before it reopens the file and checks the final balance.
 */
#include "services/Balances.h"

#include "carrom/GameplayUi.h"
#include "economy/PlayerSkinUnlock.h"
#include "economy/PurchaseStore.h"
#include "economy/SkinCard.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/CarromScenes.h"
#include "services/StoredKeys.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using services::Balances;
using Outcome = Balances::Spend::Outcome;

// GoogleTest builds a new fixture for each test, so no test sees another's keys. profile_ has to
// stay declared above balances_: members are initialised in declaration order, and balances_ is
// built from *profile_.
class BalancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        fb::Log::clear();
    }
    std::unique_ptr<fb::Profile> profile_ = fb::Profile::open(":memory:");
    fb::Profile& p() { return *profile_; }
    Balances balances_{*profile_};
};

// The amount is 64-bit because -INT32_MIN is 2147483648, one more than an int32 can hold. Added to
// INT32_MIN + 5 it gives exactly 5, so clamping the amount before adding would be wrong; added to
// 0 it ends at INT32_MAX.
TEST_F(BalancesTest, AddSaturatesWhateverIsStored) {
    struct Row {
        std::optional<int32_t> stored;
        int64_t amount;
        int32_t def, expected;
    } rows[] = {
        {INT32_MAX - 100, 300, 100, INT32_MAX}, // a prize near the top
        {INT32_MAX, 1, 0, INT32_MAX},           // "TotalWins" at the top
        {INT32_MIN, -1, 1, INT32_MIN},          // "TotalPlayed" at the bottom
        {INT32_MIN, 1, 1, INT32_MIN + 1},
        {200, -300, 0, -100}, // an entry fee may leave the balance below 0
        {INT32_MIN + 5, -static_cast<int64_t>(INT32_MIN), 0, 5},
        {0, -static_cast<int64_t>(INT32_MIN), 0, INT32_MAX},
        {std::nullopt, 100, 100, 200}, // the result screen's default
        {std::nullopt, 1000, 10, 1010},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << (r.stored ? std::to_string(*r.stored) : "absent") << " + " << r.amount);
        p().deleteKey("Coins");
        if (r.stored) p().setInt("Coins", *r.stored);
        EXPECT_EQ(balances_.add("Coins", r.amount, r.def), r.expected);
        EXPECT_EQ(p().getInt("Coins"), r.expected);
    }
}

// A purchase here names two unlock keys. The row that starts out owned has just the first one set,
// and that is enough for Owned: no coins are taken and Badge is not written.
TEST_F(BalancesTest, SpendIfEnoughTakesThePriceAndUnlocksTogetherOrChangesNothing) {
    struct Row {
        const char* label;
        std::optional<int32_t> balance;
        int32_t price, def;
        bool owned;
        Outcome outcome;
        int32_t after;
    } rows[] = {
        {"enough", 1200, 500, 10, false, Outcome::Paid, 700},
        {"exactly enough", 500, 500, 10, false, Outcome::Paid, 0},
        {"too little", 499, 500, 10, false, Outcome::NotEnough, 499},
        {"absent balance counts as its default", std::nullopt, 10, 10, false, Outcome::Paid, 0},
        {"absent and too little", std::nullopt, 11, 10, false, Outcome::NotEnough, 10},
        {"free", 0, 0, 0, false, Outcome::Paid, 0},
        {"already owned", 1200, 500, 10, true, Outcome::Owned, 1200},
        {"at the bottom", INT32_MIN, 1, 0, false, Outcome::NotEnough, INT32_MIN},
        {"at the top", INT32_MAX, INT32_MAX, 0, false, Outcome::Paid, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        p().deleteKey("Coins");
        p().deleteKey("UnlockSkins3");
        p().deleteKey("Badge");
        if (r.balance) p().setInt("Coins", *r.balance);
        if (r.owned) p().setInt("UnlockSkins3", 1);
        const auto spend = balances_.spendIfEnough("Coins", r.price, r.def, {"UnlockSkins3", "Badge"});
        EXPECT_EQ(spend.outcome, r.outcome);
        EXPECT_EQ(spend.balance, r.after);
        EXPECT_EQ(p().getInt("Coins", r.def), r.after);
        const bool unlocked = r.outcome == Outcome::Paid || r.owned;
        EXPECT_EQ(p().getInt("UnlockSkins3"), unlocked ? 1 : 0);
        EXPECT_EQ(p().hasKey("Badge"), r.outcome == Outcome::Paid);
        // A refused purchase must not store the default as a side effect. With no balance stored,
        // a default of 10 and a price of 11, the key stays absent and still reads as 10.
        EXPECT_EQ(p().hasKey("Coins"), r.balance.has_value() || r.outcome == Outcome::Paid);
    }
}

TEST(BalancesDeathTest, ANegativePriceIsAProgrammerError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto profile = fb::Profile::open(":memory:");
    EXPECT_DEATH(Balances(*profile).spendIfEnough("Coins", -1, 0), "price of 0 or more");
}

TEST_F(BalancesTest, GrantOnceAddsToWhatIsThereAndOnlyTheFirstTime) {
    EXPECT_TRUE(balances_.grantOnce("FirstTime", "Coins", 1000));
    EXPECT_EQ(p().getInt("Coins"), 1000);
    EXPECT_EQ(p().getInt("FirstTime"), 1);
    p().addInt("Coins", -300);
    EXPECT_FALSE(balances_.grantOnce("FirstTime", "Coins", 1000));
    EXPECT_EQ(p().getInt("Coins"), 700);

    // Coins another process added before the first start stay.
    p().deleteKey("FirstTime");
    p().setInt("Coins", 100000);
    EXPECT_TRUE(balances_.grantOnce("FirstTime", "Coins", 1000));
    EXPECT_EQ(p().getInt("Coins"), 101000);
    p().setInt("Coins", INT32_MAX - 1);
    // A marker stored as 0 counts as not yet granted, the same as a missing one. The grant then
    // clamps: INT32_MAX - 1 plus 1000 ends at INT32_MAX.
    p().setInt("FirstTime", 0);
    EXPECT_TRUE(balances_.grantOnce("FirstTime", "Coins", 1000));
    EXPECT_EQ(p().getInt("Coins"), INT32_MAX);
    EXPECT_TRUE(fb::Log::lines().empty());
}

// --- Two processes on one profile ------------------------------------------------------------------

/// A child process running `body`; what it writes to `out` comes back through a pipe.
struct Child {
    pid_t pid = -1;
    int from = -1;
};

Child spawn(const std::function<int(int out)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        // _exit ends the child without running the exit handlers and static destructors copied
        // from the parent, and without flushing inherited stdio buffers, which could print the
        // parent's pending output a second time.
        _exit(body(fds[1]));
    }
    // The parent must drop its own write end, or finish() would never see end of file on the pipe.
    close(fds[1]);
    return {pid, fds[0]};
}

/// Waits for the child; its exit status (-1 when it did not exit) and what it wrote.
std::pair<int, std::string> finish(const Child& c) {
    std::string out;
    char buf[256];
    // Reading to end of file comes before waitpid: a child blocked on a full pipe could not exit
    // until its output was drained.
    for (ssize_t n; (n = read(c.from, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(c.from);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void say(int fd, const std::string& text) {
    if (write(fd, text.data(), text.size()) < 0) _exit(92);
}

// Start covers the 20 purchases (20 * 500 = 10000) even if no pack has arrived yet, so no round
// can fail for lack of coins.
constexpr int Rounds = 20, SkinPrice = 500, Prize = 300, Pack = 1000;
constexpr int32_t Start = 1000000;

/// The skins screen with 2 * Rounds + 1 cards, every odd skin priced in coins.
void buildSkins(fb::Engine& e) {
    auto& root = e.create("Skins");
    auto& s = root.addComponent<economy::PlayerSkinUnlock>();
    // Prices and cards grow together, so index i means the same card in both lists. The indices
    // run from 0 to 40, and the last one bought is 2 * 19 + 1 = 39.
    for (int i = 0; i <= 2 * Rounds; ++i) {
        s.skinspricesList.push_back(SkinPrice);
        auto& card = e.create("Card" + std::to_string(i), &root);
        auto& info = card.addComponent<economy::SkinCard>();
        for (const char* part : {"Picture", "Name", "Outline", "Lock"})
            e.create(part, &card);
        info.BuyButton = &e.create("Buy", &card);
        info.SelectButton = &e.create("Select", &card);
        s.StrikersList.emplace_back(&info);
    }
}

void buildStore(fb::Engine& e) {
    auto& s = e.create("Store").addComponent<economy::PurchaseStore>();
    s.CoinsAwardAmount = {Pack};
}

TEST(BalancesAcrossProcesses, SkinsAndPayoutsInOneAndCoinPacksInTheOtherLoseNothing) {
    fbtest::TempFolder folder{"fb-balances"};
    const std::string path = folder.file("profile.db");
    {
        // The profile that seeds the file is closed at the end of this block, before the forks, so
        // each child opens its own instead of inheriting an open one.
        auto p = fb::Profile::open(path);
        ASSERT_NE(p, nullptr);
        p->setInt(services::keys::Coins, Start);
        p->setInt(services::keys::PrizeModeSelected, Prize);
    }
    // Nothing is written to this pipe. Closing the last copy of its write end makes poll() report
    // a hang-up on the read end, which is why the packs child first closes the copy it inherited.
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);

    // The coin packs: as many as fit while the other process plays its rounds.
    const Child packs = spawn([&](int out) {
        close(stop[1]);
        fb::Engine e(fb::Profile::open(path));
        e.addScene("Store", buildStore);
        e.openScene(0);
        auto* store = economy::PurchaseStore::instance.get();
        if (!store) return 3;
        store->PurchaseCoinPack(0);
        int n = 0;
        pollfd done{stop[0], POLLIN, 0};
        // Packs with a breath of 100 microseconds between them: far quicker than a player taps, often
        // enough to fall between any read and write of the other process that are not one transaction,
        // and with room for that process to take the write lock.
        while (poll(&done, 1, 0) == 0) {
            store->AwardCoins();
            ++n;
            usleep(100);
        }
        say(out, std::to_string(n));
        return 0;
    });
    // Each round buys the next coin skin, then wins a match against the computer.
    const Child player = spawn([&](int) {
        close(stop[0]);
        close(stop[1]);
        fb::Engine e(fb::Profile::open(path));
        e.addScene("Skins", buildSkins);
        e.addScene("Match", scenes::buildMatchAI);
        for (int r = 0; r < Rounds; ++r) {
            e.openScene(0);
            auto* skins = e.findObjectOfType<economy::PlayerSkinUnlock>();
            if (!skins) return 3;
            skins->BuySkinByCoins(2 * r + 1);
            // As the opponent search leaves it when it has taken the fee.
            e.profile().setInt(services::keys::MatchStake, Prize);
            e.openScene(1);
            auto* ui = carrom::GameplayUi::Instance1.get();
            if (!ui) return 4;
            ui->Winner = "White";
            ui->ResultCall();
            e.runSeconds(3.05);
            // The player's exit codes 3, 4 and 5 tell the parent which step of a round failed.
            if (!ui->ResultPanel || !ui->ResultPanel->activeSelf()) return 5;
        }
        return 0;
    });
    close(stop[0]);
    // The order matters: the packs child loops until stop[1] is closed, so waiting for it before
    // that would hang, and closing stop[1] before the player is done would cut the overlap short.
    const auto [playerStatus, unused] = finish(player);
    close(stop[1]); // the player is done: the packs stop
    const auto [packsStatus, packCount] = finish(packs);
    ASSERT_EQ(playerStatus, 0);
    ASSERT_EQ(packsStatus, 0);
    const int awarded = std::stoi(packCount);
    EXPECT_GT(awarded, 0);

    auto p = fb::Profile::open(path);
    ASSERT_NE(p, nullptr);
    for (int r = 0; r < Rounds; ++r)
        EXPECT_EQ(p->getInt(services::keys::indexed(services::keys::UnlockSkins, 2 * r + 1)), 1) << r;
    EXPECT_EQ(p->getInt(services::keys::TotalWins), Rounds);
    // With 50 packs, for example: 1000000 + 50 * 1000 - 20 * 500 + 20 * 300 = 1046000. An update
    // overwritten by the other process would leave a different sum.
    const int64_t expected =
        int64_t{Start} + int64_t{awarded} * Pack - int64_t{Rounds} * SkinPrice + int64_t{Rounds} * Prize;
    EXPECT_EQ(p->getInt(services::keys::Coins), expected) << awarded << " packs";
}

TEST(BalancesAcrossProcesses, TheFirstStartGrantNeverWipesCoinsAddedMeanwhile) {
    constexpr int Trials = 20;
    fbtest::TempFolder folder{"fb-grant"};
    for (int t = 0; t < Trials; ++t) {
        const std::string path = folder.file("profile-" + std::to_string(t) + ".db");
        ASSERT_NE(fb::Profile::open(path), nullptr);
        // Both children block on this pipe until the last copy of its write end is closed, in the
        // parent and in each child, so they set off together. read() then returns 0; a negative
        // result is an error.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        auto atOnce = [&](const std::function<void(Balances&)>& act) {
            return spawn([&, act](int) {
                close(gate[1]);
                char b = 0;
                if (read(gate[0], &b, 1) < 0) return 4;
                auto p = fb::Profile::open(path);
                if (!p) return 3;
                Balances balances(*p);
                act(balances);
                return 0;
            });
        };
        const Child menu = atOnce([](Balances& b) { b.grantOnce("FirstTime", "Coins", 1000); });
        const Child store = atOnce([](Balances& b) { b.add("Coins", 100000, 10); });
        close(gate[0]);
        close(gate[1]);
        EXPECT_EQ(finish(menu).first, 0);
        EXPECT_EQ(finish(store).first, 0);
        auto p = fb::Profile::open(path);
        ASSERT_NE(p, nullptr);
        // Whichever came first: 1000 + 100000, plus the store's default of 10 when it found no balance.
        const int32_t coins = p->getInt("Coins");
        // Grant first: 1000, then 101000. Store first: 10 + 100000 = 100010, then 101010. If one
        // write replaced the other, 1000 or 100010 would be left.
        EXPECT_TRUE(coins == 101000 || coins == 101010) << "trial " << t << ": " << coins;
        EXPECT_EQ(p->getInt("FirstTime"), 1);
    }
}

} // namespace
