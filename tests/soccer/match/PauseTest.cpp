/*
 * Drives the pause manager of a match through simulated keys and finger taps and checks what a
 * pause stops, hides and gives back. Small helpers send one input event at a time and run a frame
 * after it, so a press and its release fall in separate frames. The tests then read the time
 * scale, the listener volume, the active flags and the positions to tell a paused match from a
 * running one. Order matters throughout: a value is captured before or during the pause and
 * compared after more frames have run. The last tests leave, restart or finish the match and check
 * what remains of the pause.
 */
#include "soccer/PenaltyFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "soccer/match/PauseManager.h"

namespace soccertest {
namespace {

using soccer::PauseManager;

float listener(const Match& m) {
    return m.e().system<fb::AudioSystem>().listenerVolume();
}

// The frame after the event lets the game react before the caller looks, so a test can tell what
// the press did from what the release did.
void key(const Match& m, fb::Key k, bool pressed) {
    m.e().input().keyEvent(k, pressed);
    m.e().runFrames(1);
}

/// Taps a 3D object where the finger would: on its screen point.
void tap(const Match& m, const std::string& name) {
    // The point is the projection of the object's own position, so a tap meets whatever lies
    // frontmost there; the camera and the object must exist, as neither is checked.
    fb::Vec3 s = fb::Camera::main(m.e())->worldToScreenPoint(m.unit(name).transform().position());
    m.e().input().pointerDown({s.x, s.y});
    m.e().runFrames(1);
    m.e().input().pointerUp({s.x, s.y});
    m.e().runFrames(1);
}

// Looks the manager up on each call instead of keeping a reference, since a restart reloads the
// scene and its objects. It dereferences the result, so call it only while a scene with a
// PauseManager is open.
PauseManager& pauser(const Match& m) {
    return *m.e().findObjectOfType<PauseManager>();
}

TEST(Pause, ThePauseAndReplayButtonsStandAboveThePitchOnAnyScreen) {
    // A press on a unit anywhere on the pitch must reach the unit, whatever the phone's shape.
    for (fb::Vec2 screen : {fb::Vec2{540, 960}, fb::Vec2{1080, 2400}, fb::Vec2{720, 1280}}) {
        Match m = Match::open({}, [screen](fb::Engine& e) {
            e.device().setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        });
        m.e().runFrames(1);
        fb::Camera* cam = fb::Camera::main(m.e());
        // The highest screen point a unit's top reaches: the far wall's corners.
        float pitchTop = 0;
        // Both ends of the wall are projected and the higher one kept, because the two need not
        // land at the same screen height.
        for (float y : {8.35f, -10.35f})
            pitchTop = std::max(pitchTop, cam->worldToScreenPoint({15.85f, y, -0.9f}).y);
        fb::GameObject& pause = m.unit("PauseBtn");
        const fb::Vec3 half = pause.getComponent<fb::BoxCollider>()->size() * 0.5f;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                // Builds each corner from the half size: scaled by the button's local scale,
                // turned by its rotation, then moved to its position. With sx = -1 and sy = 1 the
                // offset before turning is (-half.x * scale.x, half.y * scale.y, 0). All four
                // corners are checked, because a tilted button's centre could clear the pitch
                // while an edge does not.
                const fb::Vec3 corner = pause.transform().position() +
                                        pause.transform().rotation() *
                                            fb::Vec3{sx * half.x * pause.transform().localScale().x,
                                                     sy * half.y * pause.transform().localScale().y, 0};
                const fb::Vec3 p = cam->worldToScreenPoint(corner);
                EXPECT_GT(p.y, pitchTop) << screen.x << "x" << screen.y;
                EXPECT_LT(p.y, screen.y) << screen.x << "x" << screen.y;
                EXPECT_GT(p.x, 0) << screen.x << "x" << screen.y;
                EXPECT_LT(p.x, screen.x) << screen.x << "x" << screen.y;
            }
        const fb::Rect replay =
            m.e().find("ReplayCanvas/ReplayButtons")->getComponent<fb::ui::RectTransform>()->screenRect();
        // The rectangle's y is its lower edge, so this one comparison keeps the whole group above
        // the pitch; yMax is the upper edge, held below the top of the screen.
        EXPECT_GT(replay.y, pitchTop) << screen.x << "x" << screen.y;
        EXPECT_LT(replay.yMax(), screen.y) << screen.x << "x" << screen.y;
        EXPECT_GT(replay.x, 0) << screen.x << "x" << screen.y;
    }
}

TEST(Pause, PPausesOnPressAndResumesOnTheNextEscapeActsOnRelease) {
    Match m = Match::open();
    m.settle();
    key(m, fb::Key::P, true);
    EXPECT_TRUE(pauser(m).isPaused);
    EXPECT_EQ(m.e().time().timeScale(), 0);
    EXPECT_EQ(listener(m), 0);
    EXPECT_TRUE(pauser(m).pausePlane->activeSelf());
    key(m, fb::Key::P, false);
    // Letting go of P must not toggle again, or a pause would last only as long as the key is
    // held.
    EXPECT_TRUE(pauser(m).isPaused);
    key(m, fb::Key::P, true);
    EXPECT_FALSE(pauser(m).isPaused);
    EXPECT_EQ(m.e().time().timeScale(), 1);
    EXPECT_EQ(listener(m), 1);
    key(m, fb::Key::P, false);

    key(m, fb::Key::Escape, true);
    // Escape is the mirror case: its press changes nothing and its release pauses.
    EXPECT_FALSE(pauser(m).isPaused);
    key(m, fb::Key::Escape, false);
    EXPECT_TRUE(pauser(m).isPaused);
}

// The pause panel shows nothing of the match's screen layers through it: the replay buttons and the
// fine-turn go while paused and come back on resume, and a layer the match had hidden stays hidden.
TEST(Pause, TheReplayButtonsAndTheFineTurnHideWhilePaused) {
    Match m = Match::open({{"SteadyAim", 1}});
    m.settle();
    fb::GameObject* replay = m.e().find("ReplayCanvas");
    fb::GameObject* fine = m.e().find("FineTurnCanvas");
    ASSERT_TRUE(replay && fine);
    // Two passes are needed: a resume that simply switched every layer on would pass with the
    // fine-turn showing and fail with it hidden.
    for (bool fineShown : {true, false}) {
        SCOPED_TRACE(fineShown ? "fine-turn showing" : "fine-turn hidden by the match");
        fine->setActive(fineShown);
        key(m, fb::Key::P, true);
        key(m, fb::Key::P, false);
        ASSERT_TRUE(pauser(m).isPaused);
        EXPECT_FALSE(replay->activeSelf());
        EXPECT_FALSE(fine->activeSelf());
        key(m, fb::Key::P, true);
        key(m, fb::Key::P, false);
        ASSERT_FALSE(pauser(m).isPaused);
        EXPECT_TRUE(replay->activeSelf());
        EXPECT_EQ(fine->activeSelf(), fineShown);
    }
}

TEST(Pause, TheClockTheTimeBarsAndTheUnitsStandStillWhilePaused) {
    Match m = Match::open();
    m.settle();
    m.shoot("PlayerUnit-2", {-1.5f, 0, 0});
    // Short enough that the unit is still sliding when the pause comes; a unit already at rest
    // would make the stand-still check below prove nothing.
    m.seconds(0.2);
    tap(m, "PauseBtn");
    ASSERT_TRUE(pauser(m).isPaused);
    // A copy, so that it keeps the text of this moment while the controller's own field may
    // change.
    const std::string clock = m.gc().remainingTime;
    const float bar = m.gc().p1TimeBarCurrentScale;
    const fb::Vec3 unit = m.pos("PlayerUnit-2");
    m.seconds(5);
    EXPECT_EQ(m.gc().remainingTime, clock);
    EXPECT_EQ(m.gc().p1TimeBarCurrentScale, bar);
    EXPECT_EQ(m.pos("PlayerUnit-2").x, unit.x);
    tap(m, "ResumeBtn");
    EXPECT_FALSE(pauser(m).isPaused);
    m.seconds(0.3);
    // The unit moves on after the resume, which shows that the pause held its motion instead of
    // ending it.
    EXPECT_NE(m.pos("PlayerUnit-2").x, unit.x);
}

// A pause sets the time scale and the listener volume to 0, and both belong to the engine, not to
// the scene. Leaving must put them back to 1, or the menu would open frozen and silent.
TEST(Pause, LeavingThroughMenuWhilePausedOpensTheMenuUnpausedAndWithSound) {
    Match m = openPenalty();
    m.settle();
    tap(m, "PauseBtn");
    ASSERT_EQ(m.e().time().timeScale(), 0);
    tap(m, "MenuBtn");
    m.e().runFrames(1);
    ASSERT_EQ(m.e().activeScene()->name(), "Menu-qz");
    EXPECT_EQ(m.e().time().timeScale(), 1);
    EXPECT_EQ(listener(m), 1);
}

TEST(Pause, RestartReloadsTheMatchUnpaused) {
    Match m = Match::open();
    m.seconds(3);
    tap(m, "PauseBtn");
    tap(m, "RestartBtn");
    m.e().runFrames(1);
    EXPECT_EQ(m.e().activeScene()->name(), "Game-qz");
    // Three seconds were played before the restart, so a clock below 0.1 can only come from a
    // match that started over.
    EXPECT_LT(m.now(), 0.1);
    EXPECT_EQ(m.e().time().timeScale(), 1);
    EXPECT_FALSE(pauser(m).isPaused);
}

// Once the match is over the result stands alone: the pause button goes and P no longer pauses, so the
// pause panel never stacks under the result or the tutorial's last card.
TEST(Pause, AFinishedMatchOrTutorialCannotBePaused) {
    // Places the ball just short of the positive-X goal and sends it in at speed 8. Both cases use
    // it, though only the tutorial needs the goal to end.
    auto ballInTheGoal = [](const Match& m) {
        m.ball().transform().setPosition({13.8f, -3.8f, -0.5f});
        m.ballBody().setVelocity({8, 0, 0});
    };
    struct Case {
        const char* what;
        Match (*open)();
        // Must outlast the ending: 9 s of play is more than the 8 s match clock, and the tutorial
        // gets 2.5 s after its ball is sent in.
        double secondsToEnd;
    } cases[] = {
        {"the clock runs out",
         [] {
             return Match::open({{"GameTime", 8}, {"GameMode", 1}});
         },
         9},
        {"the tutorial's goal", [] { return openTutorial(); }, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match m = c.open();
        m.settle();
        const fb::Ref<fb::GameObject>& button = pauser(m).pauseButton;
        // Checked while play is on, so that the hidden button found later is known to be the work
        // of the ending.
        ASSERT_TRUE(button && button->activeSelf());
        ballInTheGoal(m);
        m.seconds(c.secondsToEnd);
        EXPECT_FALSE(button->activeSelf());
        // A full press and release, so a pause triggered by either half of the key stroke would be
        // caught.
        key(m, fb::Key::P, true);
        key(m, fb::Key::P, false);
        EXPECT_FALSE(pauser(m).isPaused);
        EXPECT_FALSE(pauser(m).pausePlane->activeSelf());
    }
}

} // namespace
} // namespace soccertest
