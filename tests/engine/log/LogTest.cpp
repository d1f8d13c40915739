/*
 * Tests the Log, whose state is shared by the whole process: the lines kept in memory, the mark of
 * what takeNew() has handed out, the console level and an optional file. The tests log a few lines
 * and look at them through lines(), contains(), takeNew(), the file or captured stderr. The
 * fixture resets that state around each test, so none depends on the order in which they run. A
 * file is closed before it is read back.
 */
#include "engine/log/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fb {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty text, so a search in it simply finds nothing.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the tests' own warnings and errors off stderr. The console test sets its own
        // level.
        Log::setConsoleLevel(Log::Level::Off);
        Log::clear();
    }
    void TearDown() override {
        // TearDown runs before folder_ is destroyed, so the log file is closed by the time its
        // folder goes.
        Log::closeFile();
        Log::setConsoleLevel(Log::Level::Warn);
        Log::clear();
    }
    // Must stay above dir_: members are initialised in the order of declaration, and dir_ takes
    // its path from this one.
    fbtest::TempFolder folder_{"fb-log"};
    const fs::path dir_ = folder_.path();
};

TEST_F(LogTest, KeepsEveryLineInOrderWithoutPrefixes) {
    Log::info("FaulPlayerBallEnter");
    Log::debug("a debug line");
    Log::warn("a warning");
    Log::error("an error");
    Log::info("GAME IS FINISHED.");
    // All levels share one list, debug included, and the text carries no level or time.
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"FaulPlayerBallEnter", "a debug line", "a warning",
                                                      "an error", "GAME IS FINISHED."}));
}

TEST_F(LogTest, ContainsMatchesWholeLinesOnly) {
    Log::info("GAME IS FINISHED.");
    EXPECT_TRUE(Log::contains("GAME IS FINISHED."));
    EXPECT_FALSE(Log::contains("GAME IS FINISHED"));
    EXPECT_FALSE(Log::contains("game is finished."));
    // A substring search would find the empty text in any line; a comparison of whole lines
    // doesn't.
    EXPECT_FALSE(Log::contains(""));
}

TEST_F(LogTest, ClearForgetsLinesAndTheTakenMark) {
    Log::info("one");
    Log::info("two");
    EXPECT_EQ(Log::takeNew().size(), 2u);
    Log::clear();
    EXPECT_TRUE(Log::lines().empty());
    EXPECT_FALSE(Log::contains("one"));
    Log::info("three");
    // The mark stood at 2 before clear(). Had it stayed there, "three" at index 0 would count as
    // already taken.
    EXPECT_EQ(Log::takeNew(), std::vector<std::string>{"three"});
}

TEST_F(LogTest, TakeNewReturnsOnlyLinesSinceTheLastCall) {
    EXPECT_TRUE(Log::takeNew().empty());
    Log::info("a");
    Log::info("b");
    EXPECT_EQ(Log::takeNew(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Log::takeNew().empty());
    Log::warn("c");
    EXPECT_EQ(Log::takeNew(), std::vector<std::string>{"c"});
    // lines() still holds everything.
    EXPECT_EQ(Log::lines().size(), 3u);
}

TEST_F(LogTest, FileReceivesEveryLevelAndAppendsOnReopen) {
    const fs::path file = dir_ / "game.log";
    ASSERT_TRUE(Log::openFile(file.string()));
    Log::debug("first debug");
    Log::info("first info");
    Log::closeFile();
    // Logged between closing and reopening, so it is kept in memory but must not turn up in the
    // file later.
    Log::info("not in the file");
    ASSERT_TRUE(Log::openFile(file.string()));
    Log::error("second error");
    Log::closeFile();

    const std::string text = readFile(file);
    EXPECT_NE(text.find("first debug"), std::string::npos);
    EXPECT_NE(text.find("first info"), std::string::npos);
    EXPECT_NE(text.find("second error"), std::string::npos);
    EXPECT_EQ(text.find("not in the file"), std::string::npos);
    // The first session's text must survive the second opening and stand before the new line.
    EXPECT_LT(text.find("first info"), text.find("second error"));
}

TEST_F(LogTest, MissingFoldersAreCreated) {
    // Neither "a" nor "b" exists yet, so more than one level has to be made.
    const fs::path file = dir_ / "a" / "b" / "game.log";
    ASSERT_TRUE(Log::openFile(file.string()));
    Log::info("nested");
    Log::closeFile();
    EXPECT_NE(readFile(file).find("nested"), std::string::npos);
}

TEST_F(LogTest, AFileThatCannotBeOpenedFailsWithAWarning) {
    // A regular file where the folder should be: no one can create the log there, not even root.
    std::ofstream(dir_ / "blocker") << "x";
    const fs::path file = dir_ / "blocker" / "game.log";
    EXPECT_FALSE(Log::openFile(file.string()));
    bool warned = false;
    // Looks for the path alone, which leaves the wording of the warning free.
    for (const auto& line : Log::lines())
        warned = warned || line.find(file.string()) != std::string::npos;
    EXPECT_TRUE(warned);
    // Logging goes on without the file.
    Log::info("still logging");
    EXPECT_TRUE(Log::contains("still logging"));
}

TEST_F(LogTest, ConsoleEchoesAtOrAboveItsLevel) {
    Log::setConsoleLevel(Log::Level::Warn);
    ::testing::internal::CaptureStderr();
    Log::info("quiet info");
    Log::warn("loud warning");
    // Changed while stderr is still captured, to show that a new level holds from the next line on
    // and that Off silences even errors.
    Log::setConsoleLevel(Log::Level::Off);
    Log::error("silenced error");
    // Ends the capture, so the text is fetched once and kept for the three checks.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("quiet info"), std::string::npos);
    EXPECT_NE(err.find("loud warning"), std::string::npos);
    EXPECT_EQ(err.find("silenced error"), std::string::npos);
    // Every line is kept whatever the console level.
    EXPECT_TRUE(Log::contains("quiet info"));
    EXPECT_TRUE(Log::contains("silenced error"));
}

TEST_F(LogTest, WarningsFromManyThreadsAreAllKept) {
    // 8 threads of 200 lines make 1600, the number expected both in memory and in the file.
    constexpr int Threads = 8, PerThread = 200;
    ASSERT_TRUE(Log::openFile((dir_ / "threads.log").string()));
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t] {
            // Odd numbers go to warn and even ones to error, so the two functions compete for the
            // same list and file. The thread number is captured by value because the loop moves on
            // while the worker runs.
            for (int i = 0; i < PerThread; ++i)
                (i % 2 ? Log::warn
                       : Log::error)("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    // All workers must be done before the file is closed and the lines are counted.
    for (auto& w : workers)
        w.join();
    // Closing writes out what is still buffered; counting earlier could miss lines.
    Log::closeFile();
    const auto lines = Log::lines();
    EXPECT_EQ(lines.size(), static_cast<size_t>(Threads * PerThread));
    // The last line of the last thread: t = 7, i = 199.
    EXPECT_TRUE(Log::contains("thread 7 line 199"));
    std::ifstream in(dir_ / "threads.log");
    int fileLines = 0;
    for (std::string line; std::getline(in, line);)
        ++fileLines;
    EXPECT_EQ(fileLines, Threads * PerThread);
}

} // namespace
} // namespace fb
