/*
 * Exercises the analytics event log through a real engine whose profile sits in a temporary
 * folder. Events go in through logEvent, and the tests read them back by parsing the JSON lines
 * file beside the profile. The dependency check answers through a callback, so those tests must
 * run a frame before they look at the result. Other cases move the output path to places that can
 * or cannot be written, and watch the written count and the shared log for the outcome.
 */
#include "engine/analytics/Analytics.h"

#include "engine/core/Engine.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using fb::analytics::Analytics;
using fb::analytics::DependencyStatus;
namespace fs = std::filesystem;

namespace {

/// An engine whose profile lives in a fresh temporary folder, so the events file sits beside it.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole process, so it is emptied here; the warning count further
        // down would otherwise include lines left by earlier tests.
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        fb::Log::clear();
        e = std::make_unique<fb::Engine>(fb::Profile::open((dir / "profile.db").string()));
        e->addScene("Test", [](fb::Engine&) {});
        e->openScene(0);
        an = &e->system<Analytics>();
    }
    // Destroys the engine while the temporary folder still exists. The raw pointer `an` belongs to
    // the engine and must not be used after this.
    void TearDown() override { e.reset(); }
    // Reads the file afresh on every call. A missing file gives an empty vector, and a line that
    // is not valid JSON makes parse throw, which fails the test.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string l; std::getline(in, l);)
            out.push_back(nlohmann::json::parse(l));
        return out;
    }
    fbtest::TempFolder folder{"fb-analytics"};
    // Initialised from `folder`, so it must stay declared after it: members are built in
    // declaration order.
    const fs::path dir = folder.path();
    std::unique_ptr<fb::Engine> e;
    Analytics* an = nullptr;
};

} // namespace

TEST_F(AnalyticsTest, WritesOneJsonLinePerEventOnlyWhileCollectionIsOn) {
    EXPECT_EQ(an->outputPath(), (dir / "analytics.jsonl").string());
    EXPECT_FALSE(an->collectionEnabled()) << "collection starts off";
    an->logEvent("before_on");
    // An event refused because collection is off must not even create the file.
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));

    an->setAnalyticsCollectionEnabled(true);
    an->logEvent("menu_opened");
    an->logEvent("match_won", {{"prize", 300}, {"location", "Mumbai"}});
    an->setAnalyticsCollectionEnabled(false);
    an->logEvent("after_off");

    auto got = lines();
    // Four events were logged, but just the two between switching on and switching off reach the
    // file.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["event"], "menu_opened");
    EXPECT_EQ(got[0]["params"], nlohmann::json::object());
    EXPECT_EQ(got[1]["event"], "match_won");
    EXPECT_EQ(got[1]["params"]["prize"], 300);
    EXPECT_EQ(got[1]["params"]["location"], "Mumbai");
    // Asks for a rising sequence number, not for consecutive values or a fixed start.
    EXPECT_LT(got[0]["seq"].get<int>(), got[1]["seq"].get<int>());
    EXPECT_TRUE(fb::DateTime::parse(got[0]["time"].get<std::string>()));
    EXPECT_EQ(an->eventsWritten(), 2u);
}

TEST_F(AnalyticsTest, BadNamesAndParametersAreRefusedWhetherOrNotCollecting) {
    for (bool on : {false, true}) {
        an->setAnalyticsCollectionEnabled(on);
        // Covers the empty name, a leading digit or underscore, a space, a dash, bytes outside
        // ASCII, and a name one character over the limit. The good names below include one of
        // exactly 40 characters, so the two lists pin the limit from both sides.
        for (std::string bad : std::vector<std::string>{"", "1st", "_x", "has space", "dash-ed",
                                                        "\xC3\xA9t\xC3\xA9", std::string(41, 'a')})
            EXPECT_THROW(an->logEvent(bad), std::invalid_argument) << "'" << bad << "'";
        EXPECT_THROW(an->logEvent("ok", nlohmann::json::array({1})), std::invalid_argument);
        for (std::string good : std::vector<std::string>{"a", "Level_2_done", std::string(40, 'z')})
            EXPECT_NO_THROW(an->logEvent(good));
    }
    // The three good names are logged in both passes, but the pass with collection off writes
    // nothing, which leaves 3 lines and not 6. Refused calls add none.
    EXPECT_EQ(lines().size(), 3u);
}

TEST_F(AnalyticsTest, DependencyAnswerArrivesAtTheNextFrame) {
    std::vector<DependencyStatus> got;
    an->checkAndFixDependencies([&](DependencyStatus s) { got.push_back(s); });
    // The callback must not run inside the call itself; the answer waits for a frame. It captures
    // `got` by reference, so the vector has to outlive the frames that follow.
    EXPECT_TRUE(got.empty());
    e->runFrames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], DependencyStatus::Available);
    // More frames must not deliver the same answer again.
    e->runFrames(5);
    EXPECT_EQ(got.size(), 1u);

    an->overrideDependencyStatus(DependencyStatus::UnavailableDisabled);
    an->checkAndFixDependencies([&](DependencyStatus s) { got.push_back(s); });
    e->runFrames(1);
    EXPECT_EQ(got.back(), DependencyStatus::UnavailableDisabled);
}

TEST_F(AnalyticsTest, CheckMakesTheEventsFolderOrReportsItMissing) {
    std::vector<DependencyStatus> got;
    // Neither "deeper" nor "still" exists yet, so the check has to create both levels to report
    // Available.
    an->setOutputPath((dir / "deeper" / "still" / "events.jsonl").string());
    an->checkAndFixDependencies([&](DependencyStatus s) { got.push_back(s); });
    e->runFrames(1);
    EXPECT_EQ(got.at(0), DependencyStatus::Available);
    EXPECT_TRUE(fs::is_directory(dir / "deeper" / "still"));

    // The temporary stream closes at the end of the statement, leaving an ordinary file where the
    // next path needs a folder. No directory can be made beneath it, so the check reports it
    // missing.
    std::ofstream(dir / "plainfile") << "x";
    an->setOutputPath((dir / "plainfile" / "events.jsonl").string());
    an->checkAndFixDependencies([&](DependencyStatus s) { got.push_back(s); });
    e->runFrames(1);
    EXPECT_EQ(got.at(1), DependencyStatus::UnavailableMissing);
}

TEST_F(AnalyticsTest, AnUnwritableFileLosesEventsWithOneWarning) {
    fs::create_directories(dir / "adir");
    // The path names a directory, so opening it for writing fails on each event.
    an->setOutputPath((dir / "adir").string());
    an->setAnalyticsCollectionEnabled(true);
    EXPECT_NO_THROW(an->logEvent("one"));
    EXPECT_NO_THROW(an->logEvent("two"));
    EXPECT_EQ(an->eventsWritten(), 0u);
    int warnings = 0;
    for (auto& l : fb::Log::lines())
        warnings += l.find("analytics: cannot write events to") != std::string::npos;
    // Two events were lost but one warning is expected, so a lasting failure does not flood the
    // log.
    EXPECT_EQ(warnings, 1);

    an->setOutputPath((dir / "analytics.jsonl").string());
    an->logEvent("three");
    // Changing the path makes logging work again. The file holds just "three": the two earlier
    // events were dropped, not queued for later.
    EXPECT_EQ(lines().size(), 1u);
}

TEST(Analytics, PathSitsBesideTheProfileAndAnInMemoryProfileWritesNothing) {
    EXPECT_EQ(Analytics::pathBesideProfile("/data/flickboard/profile.db"),
              "/data/flickboard/analytics.jsonl");
    // A bare file name has no folder part, and the result must stay bare too, with no separator in
    // front.
    EXPECT_EQ(Analytics::pathBesideProfile("profile.db"), "analytics.jsonl");
    // SQLite's name for an in-memory database has no folder to sit beside, so the path is empty,
    // and an empty path means events are dropped even with collection on.
    EXPECT_EQ(Analytics::pathBesideProfile(":memory:"), "");
    auto e = fbtest::openScene([](fb::Engine&) {});
    auto& an = e->system<Analytics>();
    EXPECT_EQ(an.outputPath(), "");
    an.setAnalyticsCollectionEnabled(true);
    an.logEvent("nowhere");
    EXPECT_EQ(an.eventsWritten(), 0u);
}
