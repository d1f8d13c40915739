/*
 * Plays whole courses from the menu to the final score board and back, then replays the same round
 * in the real binary. Each action goes through `Golfer::step`, which both performs it in the local
 * engine and records it. The test reads the scores from the local game, writes the recorded steps
 * to a file, runs it and compares the binary's answers with those scores. This works only if both
 * engines play identically, so nothing may act on the local game outside `step`.
 */
#include "course/CourseFixture.h"
#include "course/HoleLayout.h"
#include "engine/driver/ScenarioDriver.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "support/ScenarioRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <sstream>

namespace coursetest {
namespace {

using nlohmann::json;

/// Plays a course as two players would, by drags only, and writes down every step so that the real
/// binary can play the same round: aim at the cup when the way is clear, else at the cell nearest the
/// cup (by the dry path) that the ball can see, with the power that rolls the ball about that far.
class Golfer {
public:
    Golfer() : driver_(*e_, out_, err_) {}

    void step(const json& s) {
        script_.push_back(s);
        driver_.step(s);
    }
    const json& script() const { return script_; }
    fb::Engine& engine() { return *e_; }

    /// A finger's drag along a slider to its far right end.
    void slideToEnd(const std::string& path) {
        // The drag ends 20 pixels beyond the track, so it reaches the end wherever the handle was
        // gripped. Rectangles are in pixels, hence the "screen" space; the shots' drags leave it
        // out and use world units.
        fb::Rect r = e_->findPath(path)->getComponent<fb::ui::RectTransform>()->screenRect();
        fb::Rect handle = e_->findPath(path + "/Handle Slide Area/Handle")
                              ->getComponent<fb::ui::RectTransform>()
                              ->screenRect();
        fb::Vec2 from = handle.center(), to{r.xMax() + 20, from.y};
        step({{"drag",
               {{"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"seconds", 0.3}, {"space", "screen"}}}});
    }

    // Takes one stroke for whoever's turn it is, then runs frames until the next stroke can be
    // played. Returns false, without recording a step, once the course is finished.
    bool playShot() {
        auto& gm = manager(*e_);
        if (gm.courseFinished) return false;
        fb::GameObject& ball = gm.curBall->gameObject();
        auto* grid = gm.currentHole()->getComponent<course::HoleLayout>();
        grid_ = grid;
        fb::Vec2 from = ball.transform().position().xy();
        fb::Vec2 cup = grid->cellPosition('H').xy();
        fb::Vec2 target = cup;
        // A clear shot at the cup is hit as if it were 0.8 units longer, so it does not stop
        // short. A shot at a waypoint gets no extra, as the ball should come to rest there.
        float extra = 0.8f;
        if (!clear(from, cup, ball)) {
            target = waypoint(*grid, from, ball);
            extra = 0;
            // Nothing in sight: a plain shot at the cup, off whatever is in the way.
            if (fb::Vec2::distance(target, from) < 0.05f) target = cup;
        }
        fb::Vec2 d = target - from;
        float dist = d.length() + extra;
        auto* shot = e_->findObjectOfType<course::CourseShot>();
        // Power grows with distance but stays between 5 and the shot's maximum, so a far target
        // may take several strokes.
        float power = std::clamp(dist * 1.15f * scenes::BallTuning::Mass / 0.425f, 5.0f, shot->maxPower);
        // The finger pulls away from the target, in proportion to the power: half the maximum
        // power needs half of the full-power drag.
        fb::Vec2 pull = from - d.normalized() * (power / shot->maxPower * shot->FullPowerDrag());
        step({{"drag", {{"from", {from.x, from.y}}, {"to", {pull.x, pull.y}}, {"seconds", 0.3}}}});
        // Waits at most 200 times 15, or 3000, frames. Each wait is recorded, so the binary lets
        // exactly as many frames pass before the next drag.
        for (int i = 0; i < 200 && !ready(); ++i)
            step({{"frames", 15}});
        return true;
    }

private:
    // A stroke can be played when no shot is running, the current hole has slid into place and its
    // ball is active. A finished course also counts as ready, or the wait would run to its limit.
    bool ready() {
        auto& gm = manager(*e_);
        auto* shot = e_->findObjectOfType<course::CourseShot>();
        if (gm.courseFinished) return true;
        float x = gm.courseParent->transform().position().x;
        // Holes count from 1 and the whole course moves left: hole 1 sits at x = 0 and hole 3 at
        // minus two spacings.
        float target = course::CourseManager::HoleSpacing * static_cast<float>(1 - gm.curHole);
        return !shot->shotRunning && std::fabs(x - target) < 0.01f && gm.curBall &&
               gm.curBall->gameObject().activeInHierarchy();
    }

    /// No rail, bumper, water (nor, with `balls`, another ball) on the way from a to b.
    bool clear(fb::Vec2 a, fb::Vec2 b, fb::GameObject& self, bool balls = true) {
        fb::Vec2 d = b - a;
        float len = d.length();
        // Guards the division by the length below; a way of no length has nothing on it.
        if (len < 1e-3f) return true;
        fb::Vec2 u = d / len, n{-u.y, u.x};
        // Three parallel rays, along the centre and 0.17 to each side, stand for the width of the
        // ball. A single ray would miss a rail that only the ball's edge meets.
        for (float side : {-0.17f, 0.0f, 0.17f}) {
            fb::Vec2 o = a + n * side;
            auto hit = fb::Physics2D::raycast(*e_, o, u, len, false);
            // The ball being played never blocks itself. With `balls` false, anything that has a
            // Rigidbody2D is taken for a ball and let pass, while rails and bumpers still block.
            if (hit && hit->collider && &hit->collider->gameObject() != &self &&
                (balls || !hit->collider->gameObject().getComponent<fb::Rigidbody2D>()))
                return false;
            // A ball whose centre rolls over water is in it: the centre's way must stay dry.
            for (float t = 0.05f; side == 0 && t < len; t += 0.1f)
                if (grid_->lieAt(o + u * t) == course::Lie::Water) return false;
        }
        return true;
    }

    // Counts steps outwards from the cup over the dry cells, then picks the cell with the fewest
    // steps that has a clear line from the ball. Going by steps and not by straight distance leads
    // round walls and water. Returns `from` itself when no cell can be seen, which `playShot`
    // takes as a sign to aim at the cup.
    fb::Vec2 waypoint(const course::HoleLayout& grid, fb::Vec2 from, fb::GameObject& self) {
        const auto& rows = grid.rows;
        std::map<std::pair<int, int>, int> dist;
        std::queue<std::pair<int, int>> q;
        for (int r = 0; r < course::HoleRows; ++r)
            for (int c = 0; c < course::HoleColumns; ++c)
                if (rows[r][c] == 'H') {
                    dist[{c, r}] = 0;
                    q.push({c, r});
                }
        while (!q.empty()) {
            auto [c, r] = q.front();
            q.pop();
            for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nc = c + dc, nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= course::HoleColumns || nr >= course::HoleRows) continue;
                char k = rows[nr][nc];
                // Blank and water cells are never entered. A cell already counted is skipped
                // because a breadth-first search first reaches it by a shortest way.
                if (k == ' ' || k == 'w' || dist.count({nc, nr})) continue;
                dist[{nc, nr}] = dist[{c, r}] + 1;
                q.push({nc, nr});
            }
        }
        fb::Vec2 origin = grid.transform().position().xy();
        fb::Vec2 best = from;
        // A value far above any path on the grid, so it also means that nothing has been found
        // yet.
        int bestDist = 1 << 20;
        // Where other balls hide every cell, one of them is knocked on the way.
        for (bool balls : {true, false}) {
            for (auto [cell, d] : dist) {
                fb::Vec2 at = origin + course::HoleLayout::cellCentre(cell.first, cell.second);
                // Cells marked 'o' count as part of a path but are never aimed at. Of equally near
                // cells the first in map order wins, which keeps the choice the same in each run.
                if (d < bestDist && rows[cell.second][cell.first] != 'o' && clear(from, at, self, balls)) {
                    bestDist = d;
                    best = at;
                }
            }
            // The second pass, which looks through other balls, runs only if the first found no
            // cell at all.
            if (bestDist < (1 << 20)) break;
        }
        return best;
    }

    // Set by `playShot` before it calls `clear`, which reads it for the water check.
    const course::HoleLayout* grid_ = nullptr;
    std::unique_ptr<fb::Engine> e_ = courseEngine();
    std::ostringstream out_, err_;
    // Must stay below the engine and the streams: members are built in the order of declaration,
    // and the driver is handed all three.
    fb::ScenarioDriver driver_;
    json script_ = json::array();
};

class WholeCourse : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WholeCourse, IsPlayedToItsEndByDragsAndEveryTotalIsTheSumOfItsHoles) {
    const auto [button, players] = GetParam();
    Golfer g;
    g.step({{"load", "Menu"}});
    g.step({{"click", players == 1 ? "Canvas/MenuPage/SinglePlayer" : "Canvas/MenuPage/Multiplayer"}});
    // Only four players need the slider; two are expected as soon as the multiplayer page opens,
    // and the check of `playerCount` below confirms it.
    if (players == 4) g.slideToEnd("Canvas/PlayPage/MultiplayerOptions/PlayerCount");
    g.step({{"click", "Canvas/PlayPage/Course" + std::to_string(button)}});
    g.step({{"click", "Canvas/PlayPage/Play"}});
    g.step({{"wait", 1}});
    auto& gm = manager(g.engine());
    ASSERT_EQ(gm.playerCount, players);
    // Every stroke either sinks or counts towards the limit, so the round ends within this many.
    const int most = gm.holeCount * players * course::CourseManager::StrokeLimit;
    int shots = 0;
    while (shots <= most && g.playShot())
        ++shots;
    ASSERT_TRUE(gm.courseFinished) << "the round went on past " << most << " shots";
    // Copied while the course is still open. The later wait leads back to the menu, after which
    // `gm` must not be used.
    std::vector<std::vector<int>> scores;
    for (const auto& p : gm.players)
        scores.push_back(p.scores);
    // These questions are recorded for the binary, whose answers are checked below. They have to
    // come before the long wait, while the course and its board are still there.
    g.step({{"get", "_Game_Manager.courseFinished"}});
    g.step({{"get", "_Game_Manager.scores"}});
    for (int i = 0; i < players; ++i)
        g.step({{"get", "Canvas/ScoreBoard/Card/Row" + std::to_string(i) + "/TotalScore.text"}});
    g.step({{"wait", 10.5}});
    g.step({{"get", "_menu.courseNames"}});

    fbtest::TempFolder dir("course");
    std::ofstream(dir.file("round.json")) << g.script().dump(1);
    std::string rel = std::filesystem::relative(dir / "round.json", FB_SOURCE_DIR).string();
    fbtest::ScenarioRun run = fbtest::runScenario(rel, 1);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.gets("_Game_Manager.courseFinished"), std::vector<json>{true});
    ASSERT_EQ(run.gets("_Game_Manager.scores").at(0), json(scores)) << "the binary played the same round";
    for (int i = 0; i < players; ++i) {
        // The sum comes from the local game and the text from the binary's board, so this checks
        // the adding up as well as the display.
        int total = 0;
        for (int s : scores[static_cast<size_t>(i)]) {
            EXPECT_LT(s, course::CourseManager::StrokeLimit) << "no hole scores past the limit";
            total += s;
        }
        EXPECT_EQ(run.gets("Canvas/ScoreBoard/Card/Row" + std::to_string(i) + "/TotalScore.text").at(0),
                  std::to_string(total))
            << "the board's total is the sum of the holes";
    }
    // Only the number of answers is checked, not the course names themselves.
    EXPECT_EQ(run.gets("_menu.courseNames").size(), 1u) << "back in the course menu";
}

// Each course (by its button) with one, two and four players.
INSTANTIATE_TEST_SUITE_P(EveryCourse, WholeCourse,
                         testing::Combine(testing::Values(0, 1, 2), testing::Values(1, 2, 4)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             // Gives names such as Course2With4Players; GoogleTest needs them
                             // unique and without spaces or punctuation.
                             return "Course" + std::to_string(std::get<0>(info.param)) + "With" +
                                    std::to_string(std::get<1>(info.param)) + "Players";
                         });

} // namespace
} // namespace coursetest
