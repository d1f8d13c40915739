// The physics benchmark: the cost of one fixed step of the engine, with its per-step dispatch (the
// components' fixedUpdate, the physics world's step with pose sync, contact recording and delivery), next
// to the raw Box2D / Bullet step of the same bodies with the same settings.
//
// Each game's bodies are taken from its own scene: every object with a body or collider is copied with
// its hierarchy and its components' settings (radius, mass, drag, constraints, continuous collision,
// materials), and every body carries a contact listener, as the game's pieces do. The raw world is a copy
// of the engine's own Box2D / Bullet world, with a counting contact listener.
//  - carrom: the match scene (scenes::buildMatchAI): the "Discs" parent, the board's walls and pockets, the
//    striker with its child trigger areas;
//  - soccer: the match scene ("Game-qz"): its walls, posts, nets, goal triggers, the pitch floor, the ball
//    and the units of the sides that play; the drag as Bullet's damping;
//  - course: the course scene ("Game", two players on Crown Valley) with its holes laid out: every rail,
//    bumper, cup and water collider of the holes, the balls.
//
// Each game is timed in three phases (see Phase): a break, a shot in play and the board at rest. Each run
// resets the bodies (untimed; a resting run also lets them settle first) and times StepsPerRun steps.
// Runs of all the cases are interleaved in a random order, so a slow patch of the machine hits every case
// alike; the figure of a case is the median of its runs. The engine's rest rule (which stops slow bodies
// early) is off, so both sides simulate the same motion.
#include "physics_board2d.h"
#include "physics_pitch3d.h"

#include "scenes/CarromScenes.h"
#include "scenes/CourseScenes.h"
#include "services/StoredKeys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using bench::Phase;

constexpr double Goal = 1.15; ///< engine / raw, every game and phase

/// The game's carrom match, opened once; the bench scene copies its bodies.
fb::Engine& gameCarrom() {
    static std::unique_ptr<fb::Engine> game = bench::makeEngine("MatchAI", scenes::buildMatchAI);
    return *game;
}

/// The striker: full power nearly straight up the board into the pack, or a side shot at a third of it.
std::vector<std::pair<fb::Rigidbody2D*, fb::Vec2>> carromShots(fb::Engine& e, Phase p) {
    fb::Rigidbody2D* striker = nullptr;
    for (fb::Rigidbody2D* rb : e.findObjectsOfType<fb::Rigidbody2D>(true))
        if (rb->gameObject().tag() == "PlayerDisc") striker = rb;
    if (!striker) bench::fail("the carrom match has no striker (tag \"PlayerDisc\")");
    if (p == Phase::Break) return {{striker, {0.05f, 12.3f}}};
    if (p == Phase::Play) return {{striker, {-3.5f, 5.0f}}};
    return {};
}

/// The game's course, two players on Crown Valley, opened once and run until its holes are laid out.
fb::Engine& gameCourse() {
    namespace keys = services::keys;
    static std::unique_ptr<fb::Engine> game = [] {
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        auto e = std::make_unique<fb::Engine>(fb::Profile::open(":memory:"));
        e->profile().setString(keys::Course, "Crown Valley");
        e->profile().setInt(keys::IsMultiplayer, 1);
        e->profile().setInt(keys::PlayerCount, 2);
        e->profile().setString(keys::coursePlayerName(0), "Ann");
        e->profile().setString(keys::coursePlayerName(1), "Bo");
        e->addScene("Game", scenes::buildCourseGame);
        e->openScene(0);
        e->runFrames(3);
        return e;
    }();
    return *game;
}

/// Every ball on the course driven firmly up its hole in a break; the first one alone, softer, in play.
std::vector<std::pair<fb::Rigidbody2D*, fb::Vec2>> courseShots(fb::Engine& e, Phase p) {
    std::vector<std::pair<fb::Rigidbody2D*, fb::Vec2>> out;
    for (fb::Rigidbody2D* rb : e.findObjectsOfType<fb::Rigidbody2D>())
        if (rb->bodyType() == fb::RigidbodyType2D::Dynamic) {
            float side = 0.3f * static_cast<float>(out.size());
            out.push_back({rb, fb::Vec2{side, 1}.normalized() * 6.0f});
        }
    if (out.empty()) bench::fail("the course has no ball on it");
    if (p == Phase::Play) return {{out[0].first, {0.5f, 4.0f}}};
    if (p == Phase::Rest) return {};
    return out;
}

struct Case {
    std::string name;
    std::function<void()> reset, run;
    std::vector<double> perStep; ///< seconds per step, one a run
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

/// The engine and raw cases of one game, a pair for each phase.
template <class Bench> void addCases(std::vector<Case>& cases, const std::string& game, Bench& b) {
    for (Phase p : {Phase::Break, Phase::Play, Phase::Rest}) {
        std::string phase = bench::phaseName(p);
        cases.push_back(
            {game + " " + phase + " engine", [&b, p] { b.resetEngine(p); }, [&b] { b.runEngine(); }, {}});
        cases.push_back({game + " " + phase + " raw", [&b, p] { b.resetRaw(p); }, [&b] { b.runRaw(); }, {}});
    }
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    bench::Board2DBench carrom("CarromBench", bench::Copy2D::from(gameCarrom()), carromShots);
    bench::SoccerBench soccer;
    bench::Board2DBench course("CourseBench", bench::Copy2D::from(gameCourse()), courseShots);
    for (auto* w : {carrom.world, course.world})
        w->restTime = 1e9f;
    soccer.world->restTime = 1e9f;
    std::printf("carrom: %zu bodies, %zu colliders copied from the game's match scene\n", carrom.bodyCount(),
                carrom.colliderCount());
    std::printf("soccer: %zu moving bodies, %zu collision objects copied from the game's \"Game-qz\"\n",
                soccer.bodyCount(), soccer.colliderCount());
    std::printf("course: %zu bodies, %zu colliders copied from the game's \"Game\" (Crown Valley)\n",
                course.bodyCount(), course.colliderCount());
    std::vector<Case> cases;
    addCases(cases, "carrom", carrom);
    addCases(cases, "soccer", soccer);
    addCases(cases, "course", course);
    // Warm-up: every case once, untimed.
    for (auto& c : cases) {
        c.reset();
        c.run();
    }
    // The same run on both sides ends alike.
    auto breakRun = [](auto& b) {
        b.resetEngine(Phase::Break);
        b.runEngine();
        b.resetRaw(Phase::Break);
        b.runRaw();
    };
    breakRun(carrom);
    breakRun(course);
    breakRun(soccer);
    for (auto [game, b] :
         {std::pair{"carrom's striker", &carrom}, std::pair{"the first course ball", &course}}) {
        fb::Vec2 a = b->shotInEngine(), r = b->shotInRaw();
        std::printf("after a break %s is at (%.2f, %.2f) in the engine and (%.2f, %.2f) in raw Box2D\n", game,
                    a.x, a.y, r.x, r.y);
    }
    fb::Vec3 a = soccer.ballInEngine(), b = soccer.ballInRaw();
    std::printf(
        "after a break the soccer ball is at (%.2f, %.2f) in the engine and (%.2f, %.2f) in raw Bullet\n",
        a.x, a.y, b.x, b.y);
    std::mt19937 order(12345);
    std::vector<size_t> idx(cases.size());
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    for (int r = 0; r < rounds; ++r) {
        std::shuffle(idx.begin(), idx.end(), order);
        for (size_t i : idx) {
            Case& c = cases[i];
            c.reset();
            auto t0 = std::chrono::steady_clock::now();
            c.run();
            auto t1 = std::chrono::steady_clock::now();
            c.perStep.push_back(std::chrono::duration<double>(t1 - t0).count() / bench::StepsPerRun);
        }
    }
    for (const auto& c : cases)
        std::printf("%-24s median %8.2f us/step over %zu runs of %d steps\n", c.name.c_str(),
                    median(c.perStep) * 1e6, c.perStep.size(), bench::StepsPerRun);
    std::printf("\n");
    for (size_t i = 0; i + 1 < cases.size(); i += 2) {
        double ours = median(cases[i].perStep), raw = median(cases[i + 1].perStep);
        double ratio = raw > 0 ? ours / raw : 0;
        std::string what = cases[i].name.substr(0, cases[i].name.size() - 7) + " step, engine / raw";
        std::printf("%-32s engine %8.2f us  raw %8.2f us  ratio %.2f  goal <= %.2f  %s\n", what.c_str(),
                    ours * 1e6, raw * 1e6, ratio, Goal, ratio <= Goal ? "MET" : "NOT MET");
    }
    return 0;
}
