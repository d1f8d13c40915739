/*
 * Runs the shell's scenes and components in a test engine and reads back what they did. The splash
 * and KeepAlive tests use shellEngine()'s five-scene build list, while the others build a small
 * scene in a lambda, which also hands out pointers to the objects that the engine owns. State
 * changes only as the test opens a scene or runs frames and seconds, so an input is set first,
 * time is run next and the result is checked last.
 */
#include "ShellTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "services/KeepAlive.h"
#include "services/SoundPlayer.h"
#include "shell/AnimationCue.h"
#include "shell/CameraFit.h"
#include "shell/LoadingBar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace shelltest;
namespace w = fb::ui::widgets;

// The two runs end at 2.9 and 3.1 seconds, on either side of the three-second mark. No profile
// keys are stored, so the splash goes to index 4, "FirstPlay" in shellEngine()'s list.
TEST(Splash, NewProfileOpensTheFirstPlaySceneAfterThreeSeconds) {
    auto e = shellEngine();
    e->openScene(0);
    e->runSeconds(2.9);
    EXPECT_EQ(sceneIndex(*e), 0);
    e->runSeconds(0.2);
    EXPECT_EQ(sceneIndex(*e), 4);
}

TEST(Splash, ProfileThatHasSeenTheMenuOpensTheMenu) {
    auto e = shellEngine();
    // The keys go in before the scene opens, so the splash finds them whenever it reads the
    // profile.
    returningPlayer(*e, 10);
    e->openScene(0);
    e->runSeconds(3.1);
    EXPECT_EQ(sceneIndex(*e), 1);
}

TEST(Splash, LoadingBarFillsOverThreeSeconds) {
    auto e = shellEngine();
    e->openScene(0);
    auto* bar = e->findObjectOfType<shell::LoadingBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->progressAt(0), 0);
    // 1.5 of 3 seconds is 0.5; the 9 on the next line is past the end and must be held at 1.
    EXPECT_FLOAT_EQ(bar->progressAt(1.5), 0.5f);
    EXPECT_FLOAT_EQ(bar->progressAt(9), 1);
    e->runSeconds(1.5);
    // The tolerance of 0.02 is 0.06 seconds of the three, room for the fill moving in whole
    // frames.
    EXPECT_NEAR(bar->fill->anchorMax.x, 0.5f, 0.02f);
    EXPECT_EQ(bar->percent->text.back(), '%');
}

TEST(KeepAlive, SecondGuardArrivingWithANewSceneIsDestroyedAndTheFirstSurvives) {
    auto e = shellEngine();
    returningPlayer(*e, 10);
    // A finite timeout is set first, so the NeverSleep read below must come from opening the
    // scene.
    e->device().setSleepTimeout(120);
    e->openScene(0);
    e->runFrames(1);
    auto* first = services::KeepAlive::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(e->device().sleepTimeout(), fb::DeviceServices::NeverSleep);
    e->runSeconds(3.1); // to the menu
    ASSERT_EQ(sceneIndex(*e), 1);
    // The same pointer after the scene change shows that the guard outlived the splash that built
    // it.
    EXPECT_EQ(services::KeepAlive::instance.get(), first);
    e->openScene(0); // Restart brings a second guard
    e->runFrames(2);
    EXPECT_EQ(services::KeepAlive::instance.get(), first);
    // The count and the pointer check work together: a newcomer that replaced the first guard
    // would still give a count of one.
    EXPECT_EQ(e->findObjectsOfType<services::KeepAlive>(true).size(), 1u);
}

TEST(CameraFit, OrthographicSizeIsHeightOverWidthTimesTwoAndAHalf) {
    struct Case {
        int w, h;
        float size;
    };
    // Height over width times 2.5: 1920 / 1080 gives 4.444, 480 / 720 gives 1.667 and a square
    // screen gives 2.5 itself.
    for (Case c : {Case{1080, 1920, 4.4444447f}, Case{720, 480, 1.6666666f}, Case{1000, 1000, 2.5f}}) {
        auto e = fbtest::makeEngine();
        // The screen size must be set before the scene opens, because no frame is run before the
        // check: the fit has to be done when openScene() returns.
        e->device().setScreenSize(c.w, c.h);
        fb::Camera* cam = nullptr;
        e->addScene("Fit", [&](fb::Engine& en) {
            auto& o = en.create("Main Camera");
            cam = &o.addComponent<fb::Camera>();
            o.addComponent<shell::CameraFit>().MainCamera = cam;
        });
        e->openScene(0);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST(CameraFit, MissingCameraIsSkipped) {
    // MainCamera stays null here. The test has no value to compare and passes if opening the scene
    // and running a frame do not crash.
    auto e = fbtest::openScene([](fb::Engine& en) { en.create("Fit").addComponent<shell::CameraFit>(); });
    e->runFrames(1);
    SUCCEED();
}

namespace {
// Builds a SoundPlayer wired to two toggles, two sliders and a music source. The raw pointers
// belong to the engine in `e` and must not be used after it is gone.
struct Sounds : ::testing::Test {
    std::unique_ptr<fb::Engine> e;
    services::SoundPlayer* player = nullptr;
    fb::ui::Toggle* soundToggle = nullptr;
    fb::ui::Toggle* musicToggle = nullptr;
    fb::ui::Slider* soundSlider = nullptr;
    fb::ui::Slider* musicSlider = nullptr;
    fb::AudioSource* music = nullptr;
    void SetUp() override {
        e = fbtest::openScene([this](fb::Engine& en) {
            auto& canvas = w::canvas(en).gameObject();
            soundToggle = &w::toggle(canvas, "SoundToggle", "Sound", {0.5f, 0.5f}, {0, 0}, {300, 80}, true);
            musicToggle = &w::toggle(canvas, "MusicToggle", "Music", {0.5f, 0.5f}, {0, 100}, {300, 80}, true);
            // The sliders start at different values, 0.8 and 0.4, so a mix-up of sound and music
            // would show in the first checks.
            soundSlider = &w::slider(canvas, "SoundSlider", {0.5f, 0.5f}, {0, 200}, {300, 60}, 0.8f);
            musicSlider = &w::slider(canvas, "MusicSlider", {0.5f, 0.5f}, {0, 300}, {300, 60}, 0.4f);
            auto& o = en.create("Sound");
            player = &o.addComponent<services::SoundPlayer>();
            music = &en.create("Music", &o).addComponent<fb::AudioSource>();
            player->SoundToggle = soundToggle;
            player->MusicToggle = musicToggle;
            player->SoundSlider = soundSlider;
            player->MusicSlider = musicSlider;
            player->MusicSource = music;
        });
        // One frame lets the player carry the controls' starting values to the listener and the
        // music before a test reads them.
        e->runFrames(1);
    }
    float listener() { return e->system<fb::AudioSystem>().listenerVolume(); }
};
} // namespace

TEST_F(Sounds, TogglesAndSlidersSetTheListenerAndTheMusicEveryFrame) {
    EXPECT_EQ(services::SoundPlayer::instance.get(), player);
    EXPECT_FLOAT_EQ(listener(), 0.8f);
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    soundSlider->setValue(0.3f);
    musicSlider->setValue(0.9f);
    e->runFrames(1);
    EXPECT_FLOAT_EQ(listener(), 0.3f);
    EXPECT_FLOAT_EQ(music->volume(), 0.9f);
    soundToggle->setIsOn(false);
    e->runFrames(1);
    EXPECT_FLOAT_EQ(listener(), 0);
    EXPECT_FLOAT_EQ(music->volume(), 0.9f) << "the sound toggle leaves the music's own volume";
    musicToggle->setIsOn(false);
    e->runFrames(1);
    EXPECT_FLOAT_EQ(music->volume(), 0);
    // The listener comes back at 0.3, the value last set on the slider, so muting must not
    // overwrite the slider.
    soundToggle->setIsOn(true);
    e->runFrames(1);
    EXPECT_FLOAT_EQ(listener(), 0.3f);
}

namespace {
/// Counts the calls of its operation "Hit".
class HitCounter : public fb::Component {
    FB_COMPONENT(HitCounter)
public:
    int hits = 0;
    void Hit() { ++hits; }

protected:
    // The cue names its operation by string, so "Hit" has to be registered here to be found.
    void reflect(fb::Reflection& r) override { r.op("Hit", this, &HitCounter::Hit); }
};
} // namespace

TEST(AnimationCueTest, RunsTheOperationOnceEachTimeTheStateHasRunLongEnough) {
    fb::ui::Animator* anim = nullptr;
    HitCounter* counter = nullptr;
    auto e = fbtest::openScene([&](fb::Engine& en) {
        auto& o = en.create("Panel");
        anim = &o.addComponent<fb::ui::Animator>();
        fb::ui::Animator::Clip clip;
        clip.duration = 0.5f;
        // The test never plays "Open" before the first hit; it counts on the state added first
        // running from the start.
        anim->addState("Open", clip);
        anim->addState("Closed", clip);
        counter = &o.addComponent<HitCounter>();
        auto& cue = o.addComponent<shell::AnimationCue>();
        cue.animator = anim;
        cue.state = "Open";
        // The cue is due at 0.25 seconds: the checks at 0.2 and 0.3 seconds see 0 and 1 hits, and
        // another second adds none.
        cue.atSeconds = 0.25f;
        cue.target = counter;
        cue.op = "Hit";
    });
    e->runSeconds(0.2);
    EXPECT_EQ(counter->hits, 0);
    e->runSeconds(0.1);
    EXPECT_EQ(counter->hits, 1);
    e->runSeconds(1);
    EXPECT_EQ(counter->hits, 1);
    anim->play("Closed");
    // This frame in "Closed" lets the cue see that the state was left, which readies it to fire
    // again on the return.
    e->runFrames(1);
    anim->play("Open");
    e->runSeconds(0.3);
    EXPECT_EQ(counter->hits, 2);
}

TEST(AnimationCueTest, MissingTargetOrUnknownOperationStaysQuiet) {
    auto e = fbtest::openScene([](fb::Engine& en) {
        auto& o = en.create("Panel");
        auto& a = o.addComponent<fb::ui::Animator>();
        a.addState("Open", fb::ui::Animator::Clip{});
        auto& cue = o.addComponent<shell::AnimationCue>();
        cue.animator = &a;
        cue.state = "Open";
        // The target is a live component without the named operation, while the cue on "Other" has
        // nothing set at all.
        cue.target = &a;
        cue.op = "NoSuchOperation";
        en.create("Other").addComponent<shell::AnimationCue>();
    });
    e->runFrames(5);
    SUCCEED();
}
