/*
 * Checks that the hole fits the screen between the power and stroke labels on several screen
 * shapes, and that the replay buttons can be reached. The first test works in-process: it resizes
 * the device, runs a frame and compares rectangles in screen pixels, where y grows upwards. The
 * second writes a scenario to a temporary folder and has it run separately, so a real drag and
 * real clicks must get through.
 */
#include "course/CourseFixture.h"
#include "engine/core/Camera.h"
#include "engine/device/DeviceServices.h"
#include "engine/ui/RectTransform.h"
#include "support/ScenarioRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace coursetest {
namespace {

struct Screen {
    int w, h;
    const char* what;
};

/// The screen rectangle of the hole's rails: six units by nine and their thickness, round the origin.
fb::Rect holeOnScreen(fb::Engine& e) {
    fb::Camera* cam = fb::Camera::main(e);
    // Half of six and half of nine, each with 0.12 of rail added: 3 + 0.12 = 3.12 and 4.5 + 0.12 =
    // 4.62.
    fb::Vec3 lo = cam->worldToScreenPoint({-3.12f, -4.62f, 0});
    fb::Vec3 hi = cam->worldToScreenPoint({3.12f, 4.62f, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

fb::Rect onScreen(fb::Engine& e, const std::string& path) {
    return e.findPath(path)->getComponent<fb::ui::RectTransform>()->screenRect();
}

TEST(CourseScreen, TheHoleShowsWholeBetweenTheBandsAndReplayStaysOffItOnEveryShape) {
    const Screen screens[] = {{540, 960, "9:16"},  {1080, 2400, "20:9"}, {1440, 3200, "20:9 large"},
                              {720, 1600, "20:9"}, {1536, 2048, "3:4"},  {1280, 720, "landscape"}};
    for (const Screen& s : screens) {
        auto e = openGame("Crown Valley", {"Ann", "Bo"});
        // The size changes after the game has opened, so a frame has to run before the camera and
        // the canvas are measured.
        e->device().setScreenSize(s.w, s.h);
        e->runFrames(1);
        fb::Rect hole = holeOnScreen(*e);
        EXPECT_GE(hole.x, 0) << s.what << ": the left rail is cut off";
        EXPECT_LE(hole.xMax(), static_cast<float>(s.w)) << s.what << ": the right rail is cut off";
        EXPECT_GE(hole.y, onScreen(*e, "Canvas/PowerLabel").yMax())
            << s.what << ": the power bar covers the hole";
        // One pixel of overlap is allowed here, unlike at the power label below the hole.
        EXPECT_LE(hole.yMax(), onScreen(*e, "Canvas/StrokeText").y + 1)
            << s.what << ": the strokes cover the hole";

        // REPLAY and SLOW (shown once a shot has rested) stand clear of the hole.
        e->findPath("Canvas/ReplayButtons/Row")->setActive(true);
        for (const char* b : {"Canvas/ReplayButtons/Row/Replay", "Canvas/ReplayButtons/Row/Slow"}) {
            fb::Rect r = onScreen(*e, b);
            fb::Rect both = fb::Rect::intersect(r, hole);
            // The product is zero as soon as either side is, so a button may touch the hole's edge
            // but not share area with it.
            EXPECT_EQ(both.w * both.h, 0) << s.what << ": " << b << " lies over the hole";
            EXPECT_LE(r.xMax(), static_cast<float>(s.w)) << s.what << " " << b;
        }
    }
}

TEST(CourseScreen, AFingerReachesReplayAndSlowAfterAShotOnAPhone) {
    // The real game records the match, so the buttons come once a dragged shot rests; a covered one fails.
    auto here = openGame("Crown Valley", {"Ann", "Bo"});
    // This engine serves only to find where the first ball lies, so that the scripted drag starts
    // on it.
    fb::Vec3 ann = manager(*here).players[0].ball->transform().position();
    auto script = nlohmann::json::parse(R"([
        {"set_profile": {"Course": "Crown Valley", "IsMultiplayer": 1, "PlayerCount": 2,
                         "_Striker0Name": "Ann", "_Striker1Name": "Bo"}},
        {"screen_size": [540, 960]}, {"load": "Game"}, {"wait": 1}])");
    // The drag goes half a unit down from the ball, which sends the shot up the hole. It is
    // appended by itself because its coordinates are known only at run time.
    script.push_back({{"drag", {{"from", {ann.x, ann.y}}, {"to", {ann.x, ann.y - 0.5f}}, {"seconds", 0.3}}}});
    for (const auto& step : nlohmann::json::parse(R"([{"wait": 6},
        {"click": "Canvas/ReplayButtons/Row/Slow"}, {"wait": 40},
        {"screen_size": [1080, 2400]}, {"wait": 0.5},
        {"click": "Canvas/ReplayButtons/Row/Replay"}, {"wait": 12},
        {"get": "_Game_Manager.curPlayerTurn"}])"))
        script.push_back(step);
    fbtest::TempFolder dir("course-screen");
    std::ofstream(dir.file("replay.json")) << script.dump();
    std::string rel = std::filesystem::relative(dir / "replay.json", FB_SOURCE_DIR).string();
    fbtest::ScenarioRun run = fbtest::runScenario(rel, 1);
    ASSERT_EQ(run.status, 0) << run.err;
    // Turns count from 0, so 1 means that Ann's single stroke passed the turn to Bo and the
    // replays did not move it on. The one-element list also requires exactly one answer.
    EXPECT_EQ(run.gets("_Game_Manager.curPlayerTurn"), std::vector<nlohmann::json>{1});
}

} // namespace
} // namespace coursetest
