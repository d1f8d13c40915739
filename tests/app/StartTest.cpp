#include "support/ScenarioRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// A profile the game cannot keep stops the start with status 1 and one line that says why, free of the
// control bytes its path may hold.
TEST(Start, ARefusedProfileIsReportedOnceInOneLine) {
    fbtest::TempFolder dir("start-profile");
    const std::string folder = dir.file("profile\x1b[2J.db");
    std::filesystem::create_directory(folder);
    const fbtest::ScenarioRun r = fbtest::runGame("--profile '" + folder + "' --seconds 0.1");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("flickboard: cannot open the stored profile: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("profile\\x1B[2J.db"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("a folder"), std::string::npos) << r.err;
}

} // namespace
