/*
 * Runs the game binary through the shell with a JSON script piped to its standard input, and
 * checks the screenshot step with a display and without one. Profile and error output go into a
 * temporary folder, so a failed check can quote the errors.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

int runGame(const std::string& script, const std::string& dir) {
    // The shell sees the script in single quotes and dir unquoted, so the script must hold no
    // apostrophe and dir no space.
    std::string cmd = "echo '" + script + "' | " + FB_BINARY + " --headless --profile " + dir +
                      "/p.db --script - >" + dir + "/out.txt 2>" + dir + "/err.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(HeadlessScreenshot, WritesAPngOfTheFrameUnderADisplay) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (the test command runs the suite under xvfb-run)";
    fbtest::TempFolder folder("fb-shot");
    const std::string dir = folder.path().string();
    ASSERT_EQ(runGame(R"([{"wait": 0.2}, {"screenshot": ")" + dir + R"(/a.png"}, {"screenshot": ")" + dir +
                          R"(/b.png"}])",
                      dir),
              0)
        << slurp(dir + "/err.txt");
    for (const char* name : {"/a.png", "/b.png"}) {
        std::string png = slurp(dir + name);
        ASSERT_GT(png.size(), 1000u);
        // A PNG file starts with one non-text byte, so the letters sit at offsets 1 to 3.
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }
}

TEST(HeadlessScreenshot, WithoutADisplayTheStepFailsClearly) {
    fbtest::TempFolder folder("fb-noshot");
    const std::string dir = folder.path().string();
    std::string script = R"([{"wait": 0.1}, {"screenshot": ")" + dir + R"(/a.png"}])";
    // The display variables are removed for the game alone, so this also works when the suite
    // itself has a display.
    std::string cmd = "echo '" + script + "' | env -u DISPLAY -u WAYLAND_DISPLAY " + FB_BINARY +
                      " --headless --profile " + dir + "/p.db --script - 2>" + dir + "/err.txt";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // rfind from position 0 is a prefix test. Steps count from 1, so the screenshot after the wait
    // is step 2.
    EXPECT_EQ(slurp(dir + "/err.txt").rfind("step 2: screenshot", 0), 0u) << slurp(dir + "/err.txt");
}
