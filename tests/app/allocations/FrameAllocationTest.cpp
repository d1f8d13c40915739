// Steady play allocates nothing: the carrom match against the computer and the disc soccer match, warmed
// up, then counted over frames of idle play and of a shot in motion. This program replaces the global
// allocation functions to count what the main thread asks for while counting is on; FB_ALLOC_TRACE=1 prints
// each counted allocation's call stack.
#include "carrom/CarromFixture.h"
#include "engine/audio/AudioSystem.h"
#include "soccer/SoccerFixture.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
    if (tracing && counted <= 200) {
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

using carromtest::Match;

class FrameAllocation : public ::testing::Test {
protected:
    void SetUp() override { tracing = std::getenv("FB_ALLOC_TRACE") != nullptr; }
};

TEST_F(FrameAllocation, IdleFramesOfTheMatchAgainstTheComputerAllocateNothing) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    m.e().runFrames(120); // the striker glides in, the turn timer runs, the first sounds are made
    ASSERT_TRUE(m.pc().WhiteTurn);
    Count c;
    m.e().runFrames(300);
    EXPECT_EQ(c.now(), 0) << "allocations in 300 idle frames (FB_ALLOC_TRACE=1 shows where)";
}

/// Waits for the striker and plays a full-power break straight up the board: the pack
/// scatters, discs touch walls and each other, and some drop into pockets, every touch with its sound.
void breakShot(const Match& m) {
    m.e().runFrames(120);
    m.input().ShootStriker(0, 1, 29);
    m.e().runFrames(3);
}

TEST_F(FrameAllocation, FramesOfAShotInMotionAllocateNothing) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    // Warm-up: one break played out, so the engine's lists and pools have grown to a shot's size and the
    // match's clips have made their samples (on first play); then the scene opens again and the counted
    // break is the second.
    breakShot(m);
    m.e().runFrames(300);
    m.e().device().random().seed(carromtest::seedForBreak(0));
    m.e().openScene(0);
    breakShot(m);
    ASSERT_FALSE(m.strikerDisc().canHit) << "the shot runs";
    const uint64_t firstCounted = m.e().time().frameCount();
    Count c;
    m.e().runFrames(90);
    long during = c.now();
    ASSERT_FALSE(m.strikerDisc().canHit) << "still in motion at the end of the count";
    int sounds = 0;
    for (const auto& p : m.e().system<fb::AudioSystem>().played())
        sounds += p.frame >= firstCounted ? 1 : 0;
    EXPECT_GT(sounds, 0) << "the counted frames play the touches' sounds";
    EXPECT_EQ(during, 0) << "allocations in 90 frames of a shot in motion (FB_ALLOC_TRACE=1 shows where)";
}

// The soccer match is counted over its fixed steps (the components' fixedUpdate, the Bullet step, contact
// tracking and delivery), run one by one: its frames also run display code that still allocates (the
// selection rings' renderers are gathered into a fresh list each frame).

/// The soccer match against the computer, its opening formation settled: the player's turn.
soccertest::Match settledSoccerMatch() {
    soccertest::Match m = soccertest::Match::open();
    m.settle();
    return m;
}

TEST_F(FrameAllocation, IdleFixedStepsOfTheSoccerMatchAllocateNothing) {
    soccertest::Match m = settledSoccerMatch();
    m.e().runFrames(120);
    Count c;
    for (int i = 0; i < 300; ++i)
        m.e().runFixedStep();
    EXPECT_EQ(c.now(), 0) << "allocations in 300 idle fixed steps (FB_ALLOC_TRACE=1 shows where)";
}

TEST_F(FrameAllocation, FixedStepsOfASoccerShotIntoTheBallAllocateNothing) {
    // A unit driven hard at the ball: it strikes it, and the ball and units bounce off walls and posts.
    auto shoot = [](const soccertest::Match& m) {
        fb::Vec3 away = (m.pos("PlayerUnit-4") - m.ball().transform().position()).normalized() * 3.0f;
        m.shoot("PlayerUnit-4", {away.x, away.y, 0});
    };
    auto steps = [](const soccertest::Match& m, int n) {
        for (int i = 0; i < n; ++i)
            m.e().runFixedStep();
    };
    // Warm-up: one shot played out, then the scene opens again and the counted shot is the second, so the
    // contact lists have grown to a shot's size.
    soccertest::Match m = settledSoccerMatch();
    shoot(m);
    steps(m, 300);
    m.e().device().random().seed(7);
    m.e().openScene(0);
    m.settle();
    ASSERT_LT(m.ballBody().velocity().length(), 1e-3f) << "the ball waits for the shot";
    const fb::Vec3 ballAt = m.ball().transform().position();
    shoot(m);
    Count c;
    steps(m, 150);
    long during = c.now();
    EXPECT_GT(fb::Vec3::distance(m.ball().transform().position(), ballAt), 1.0f)
        << "the unit struck the ball";
    EXPECT_EQ(during, 0) << "allocations in 150 fixed steps of a shot (FB_ALLOC_TRACE=1 shows where)";
}

} // namespace
