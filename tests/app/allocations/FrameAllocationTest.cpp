// Steady play allocates nothing: each game of the whole app (its build list, the menus' persistent
// services, the house-ad view included), warmed up, then counted over whole frames of idle play and of a
// shot in motion. This program replaces the global allocation functions to count what the main thread asks
// for while counting is on; FB_ALLOC_TRACE=1 prints each counted allocation's call stack.
#include "app/BuildList.h"
#include "carrom/CarromFixture.h"
#include "course/CourseManager.h"
#include "course/CourseShot.h"
#include "course/HoleLayout.h"
#include "engine/ads/AdsSdk.h"
#include "engine/audio/AudioSystem.h"
#include "engine/replay/ReplayRecorder.h"
#include "services/StoredKeys.h"
#include "soccer/SoccerFixture.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local bool inHook = false;
thread_local long counted = 0;
bool tracing = false;

void note() {
    if (!counting || inHook) return;
    inHook = true;
    ++counted;
    if (tracing && counted <= 20000) {
        void* frames[24];
        int n = backtrace(frames, 24);
        std::fprintf(stderr, "--- allocation %ld\n", counted);
        backtrace_symbols_fd(frames, n, STDERR_FILENO);
    }
    inHook = false;
}

void* take(std::size_t n) {
    note();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* takeAligned(std::size_t n, std::align_val_t a) {
    note();
    std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}

/// Counts the main thread's allocations for as long as it lives.
struct Count {
    Count() {
        counted = 0;
        counting = true;
    }
    ~Count() { counting = false; }
    long now() const { return counted; }
};

} // namespace

void* operator new(std::size_t n) {
    return take(n);
}
void* operator new[](std::size_t n) {
    return take(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return takeAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return takeAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

namespace keys = services::keys;

/// The whole app as the binary runs it headless: the game's build list, the match recorder, ads answering
/// after a fixed number of frames, the splash (which brings up what lives across scenes: the ad manager
/// with its house-ad view, the keep-alive guard) and the main menu it opens. A game's scene is then
/// opened as the menus open it.
std::unique_ptr<fb::Engine> appAtTheMainMenu() {
    auto e = fbtest::makeEngine();
    e->device().overrideNetwork(true);
    e->profile().setInt(keys::FirstPlay, 1);
    registerScenes(*e);
    e->system<fb::ReplayRecorder>().recordScenes(matchScenes());
    e->system<fb::ads::AdsSdk>().useSimulatedLatency(18);
    e->openScene(0);
    e->runSeconds(4);
    EXPECT_EQ(e->activeScene()->name(), "MainMenu") << "the splash opens the main menu";
    EXPECT_NE(e->findPath("AdsManager"), nullptr) << "the ad manager lives across scenes";
    return e;
}

/// Opens the scene `name` of the build list with `seed` as the device's random state.
void openGame(fb::Engine& e, const char* name, uint32_t seed) {
    e.device().random().seed(seed);
    e.openScene(e.sceneIndex(name));
}

/// Counts the allocations of `frames` whole frames (input, UI, fixed steps, update, late update, delayed
/// calls, every system's frame hooks, destroys), as the headless game runs them.
long allocationsIn(fb::Engine& e, int frames) {
    Count c;
    e.runFrames(frames);
    return c.now();
}

void expectNone(long counted, const char* what) {
    EXPECT_EQ(counted, 0) << "allocations in " << what << " (FB_ALLOC_TRACE=1 shows where)";
}

class FrameAllocation : public ::testing::Test {
protected:
    void SetUp() override { tracing = std::getenv("FB_ALLOC_TRACE") != nullptr; }
};

TEST_F(FrameAllocation, IdleFramesOfTheMainMenu) {
    auto e = appAtTheMainMenu();
    e->runFrames(120);
    expectNone(allocationsIn(*e, 300), "300 idle frames of the main menu");
}

// --- Carrom: the match against the computer ------------------------------------------------------------

carromtest::Match carromMatch() {
    carromtest::Match m{appAtTheMainMenu()};
    openGame(m.e(), "MatchAI", carromtest::seedForBreak(0));
    return m;
}

/// Waits for the striker and plays a full-power break straight up the board: the pack scatters, discs
/// touch walls and each other, and some drop into pockets, every touch with its sound.
void breakShot(const carromtest::Match& m) {
    m.e().runFrames(120);
    m.input().ShootStriker(0, 1, 29);
    m.e().runFrames(3);
}

TEST_F(FrameAllocation, IdleFramesOfTheCarromMatch) {
    carromtest::Match m = carromMatch();
    m.e().runFrames(120); // the striker glides in, the turn timer runs, the first sounds are made
    ASSERT_TRUE(m.pc().WhiteTurn);
    expectNone(allocationsIn(m.e(), 300), "300 idle frames of the carrom match");
}

TEST_F(FrameAllocation, FramesOfACarromShotInMotion) {
    carromtest::Match m = carromMatch();
    // Warm-up: one break played out, so the engine's lists and pools have grown to a shot's size and the
    // match's clips have made their samples (on first play); then the scene opens again and the counted
    // break is the second.
    breakShot(m);
    m.e().runFrames(300);
    openGame(m.e(), "MatchAI", carromtest::seedForBreak(0));
    breakShot(m);
    ASSERT_FALSE(m.strikerDisc().canHit) << "the shot runs";
    const uint64_t firstCounted = m.e().time().frameCount();
    long during = allocationsIn(m.e(), 90);
    ASSERT_FALSE(m.strikerDisc().canHit) << "still in motion at the end of the count";
    int sounds = 0;
    for (const auto& p : m.e().system<fb::AudioSystem>().played())
        sounds += p.frame >= firstCounted ? 1 : 0;
    EXPECT_GT(sounds, 0) << "the counted frames play the touches' sounds";
    expectNone(during, "90 frames of a carrom shot in motion");
}

TEST_F(FrameAllocation, FramesOfAimingInTheCarromMatch) {
    carromtest::Match m = carromMatch();
    ASSERT_TRUE(m.settleGlide());
    m.e().runFrames(30);
    const fb::Vec2 at = m.strikerAt();
    // The finger pulls back from the striker and swings the aim from side to side, the aim line and the
    // power following it; the first swing is the warm-up.
    m.pull(at, at + fb::Vec2{0, -1.2f});
    // The pointer's events are queued between frames, as the platform queues them; the frames are counted.
    auto swing = [&](int frames) {
        long counted = 0;
        for (int i = 0; i < frames; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(frames) * 6.2832f;
            m.e().input().pointerMove(m.screenOf(at + fb::Vec2{0.8f * std::sin(t), -1.2f}));
            counted += allocationsIn(m.e(), 1);
        }
        return counted;
    };
    swing(60);
    ASSERT_TRUE(m.input().preparingHit) << "the finger aims";
    long during = swing(60);
    expectNone(during, "60 frames of aiming in the carrom match");
}

// --- Disc soccer: the match against the computer -------------------------------------------------------

/// The soccer match against the computer, its opening formation settled: the player's turn.
soccertest::Match soccerMatch() {
    soccertest::Match m{appAtTheMainMenu()};
    m.e().profile().setInt(keys::CounterType, 1);
    openGame(m.e(), "Game-qz", 7);
    m.settle();
    return m;
}

TEST_F(FrameAllocation, IdleFramesOfTheSoccerMatch) {
    soccertest::Match m = soccerMatch();
    m.e().runFrames(120);
    ASSERT_TRUE(soccertest::matchState().playersTurn) << "the player's turn waits";
    expectNone(allocationsIn(m.e(), 300), "300 idle frames of the soccer match");
}

TEST_F(FrameAllocation, FramesOfASoccerShotIntoTheBall) {
    // A unit driven hard at the ball: it strikes it, and the ball and units bounce off walls and posts.
    auto shoot = [](const soccertest::Match& m) {
        fb::Vec3 away = (m.pos("PlayerUnit-4") - m.ball().transform().position()).normalized() * 3.0f;
        m.shoot("PlayerUnit-4", {away.x, away.y, 0});
    };
    // Warm-up: one shot played out, then the scene opens again and the counted shot is the second.
    soccertest::Match m = soccerMatch();
    shoot(m);
    m.e().runFrames(300);
    openGame(m.e(), "Game-qz", 7);
    m.settle();
    ASSERT_LT(m.ballBody().velocity().length(), 1e-3f) << "the ball waits for the shot";
    const fb::Vec3 ballAt = m.ball().transform().position();
    shoot(m);
    long during = allocationsIn(m.e(), 90);
    EXPECT_GT(fb::Vec3::distance(m.ball().transform().position(), ballAt), 1.0f)
        << "the unit struck the ball";
    expectNone(during, "90 frames of a soccer shot");
}

// The soccer match's fixed steps alone (the components' fixedUpdate, the Bullet step, contact tracking and
// delivery), run one by one: they allocate nothing, whatever the rest of its frames does.
TEST_F(FrameAllocation, FixedStepsOfTheSoccerMatchIdleAndInAShot) {
    soccertest::Match m = soccerMatch();
    m.e().runFrames(120);
    auto steps = [&](int n) {
        Count c;
        for (int i = 0; i < n; ++i)
            m.e().runFixedStep();
        return c.now();
    };
    EXPECT_EQ(steps(300), 0) << "allocations in 300 idle fixed steps (FB_ALLOC_TRACE=1 shows where)";
    auto shoot = [&] {
        fb::Vec3 away = (m.pos("PlayerUnit-4") - m.ball().transform().position()).normalized() * 3.0f;
        m.shoot("PlayerUnit-4", {away.x, away.y, 0});
    };
    // Warm-up shot, then the scene opens again and the counted shot is the second.
    shoot();
    m.e().runFrames(300);
    openGame(m.e(), "Game-qz", 7);
    m.settle();
    const fb::Vec3 ballAt = m.ball().transform().position();
    shoot();
    long during = steps(150);
    EXPECT_GT(fb::Vec3::distance(m.ball().transform().position(), ballAt), 1.0f)
        << "the unit struck the ball";
    EXPECT_EQ(during, 0) << "allocations in 150 fixed steps of a shot (FB_ALLOC_TRACE=1 shows where)";
}

// --- The course: two players on Crown Valley -----------------------------------------------------------

std::unique_ptr<fb::Engine> courseRound() {
    auto e = appAtTheMainMenu();
    e->profile().setString(keys::Course, "Crown Valley");
    e->profile().setInt(keys::IsMultiplayer, 1);
    e->profile().setInt(keys::PlayerCount, 2);
    e->profile().setString(keys::coursePlayerName(0), "Ann");
    e->profile().setString(keys::coursePlayerName(1), "Bo");
    openGame(*e, "Game", 7);
    e->runSeconds(1);
    return e;
}

course::CourseShot& courseShot(fb::Engine& e) {
    return *e.findObjectOfType<course::CourseShot>();
}

/// The ball of the player whose turn it is, shot firmly at the cup of the hole.
void shotAtTheCup(fb::Engine& e) {
    auto& gm = *e.findObjectOfType<course::CourseManager>();
    fb::Vec2 from = gm.curBall->transform().position().xy();
    fb::Vec2 cup = gm.currentHole()->getComponent<course::HoleLayout>()->cellPosition('H').xy();
    courseShot(e).Shoot(cup.x - from.x, cup.y - from.y, 14);
}

TEST_F(FrameAllocation, IdleFramesOfTheCourse) {
    auto e = courseRound();
    e->runFrames(120);
    ASSERT_FALSE(courseShot(*e).shotRunning) << "the first player's shot waits";
    expectNone(allocationsIn(*e, 300), "300 idle frames of the course");
}

TEST_F(FrameAllocation, FramesOfACourseShotInMotion) {
    auto e = courseRound();
    // Warm-up: one shot played out, then the scene opens again and the counted shot is the second.
    shotAtTheCup(*e);
    e->runFrames(300);
    openGame(*e, "Game", 7);
    e->runSeconds(1);
    shotAtTheCup(*e);
    e->runFrames(3);
    ASSERT_TRUE(courseShot(*e).shotRunning) << "the shot runs";
    long during = allocationsIn(*e, 60);
    ASSERT_TRUE(courseShot(*e).shotRunning) << "still in motion at the end of the count";
    expectNone(during, "60 frames of a course shot in motion");
}

} // namespace
