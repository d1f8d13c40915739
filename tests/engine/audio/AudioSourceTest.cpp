/*
 * Checks the playback rules of audio sources on the null device, where time advances by engine
 * frames and results are exact. A test sets up the source, starts sounds and steps frames, then
 * compares the source's state with the audio system's two views: voices, which are sounding now,
 * and played, the record of starts. Main clips, one-shots, looping, pausing, volume, scene changes
 * and object lifetime are covered. Frame counts follow from 60 frames per second, so the 0.5 s
 * clip used throughout lasts 30 frames.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace {

using fb::AudioClip;
using fb::AudioClipPtr;
using fb::AudioSource;
using fb::AudioSystem;

/// A clip of exactly `seconds` (30 frames of 1/60 s for 0.5 s).
AudioClipPtr tone(const std::string& name, double seconds) {
    // Rounds instead of truncating, so a tiny floating-point error in the product cannot cost a
    // sample. At 44100 samples per second, 0.5 s gives 22050.
    std::vector<float> s(static_cast<size_t>(std::lround(seconds * AudioClip::SampleRate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
    return AudioClip::fromFloat(name, 1, std::move(s));
}

/// One scene with a source on "Speaker", on the null device.
class AudioSourceTest : public testing::Test {
protected:
    void SetUp() override {
        // Must come before the engine is made, since the driver is chosen when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine = fbtest::openScene([this](fb::Engine& e) {
            auto& o = e.create("Speaker");
            // Assigned inside the scene builder, so `src` refers to the source made by the latest
            // build of the scene.
            src = &o.addComponent<AudioSource>();
            // Runs while the scene is still being built, which lets a derived fixture set play on
            // awake before the source starts.
            if (configure) configure(*src);
        });
        audio = &engine->system<AudioSystem>();
        ASSERT_TRUE(audio->isNullDevice());
    }
    /// Frames until the source stops playing (or `limit`).
    int framesUntilSilent(int limit = 1000) {
        int n = 0;
        // The limit keeps a looping source from hanging the test. A result equal to the limit
        // means the source may still be playing.
        while (src->isPlaying() && n < limit) {
            engine->runFrames(1);
            ++n;
        }
        return n;
    }

    // Optional; left empty, the source keeps its defaults. It must be set before the base SetUp
    // runs.
    std::function<void(AudioSource&)> configure;
    std::unique_ptr<fb::Engine> engine;
    AudioSource* src = nullptr;
    AudioSystem* audio = nullptr;
    AudioClipPtr half = tone("Half", 0.5);
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthInFrames) {
    src->setClip(half);
    EXPECT_FALSE(src->isPlaying());
    src->play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(framesUntilSilent(), 30);
    ASSERT_EQ(audio->played().size(), 1u);
    EXPECT_EQ(audio->played()[0].clip, "Half");
    EXPECT_EQ(audio->played()[0].source, "Speaker");
    EXPECT_FALSE(audio->played()[0].oneShot);
    // A voice that reaches its end is removed, not kept as a finished entry.
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, PlaybackIgnoresTheTimeScale) {
    src->setClip(half);
    src->play();
    // A scale of 0 freezes game time, yet the clip still ends after 30 frames because audio runs
    // on unscaled time.
    engine->time().setTimeScale(0);
    EXPECT_EQ(framesUntilSilent(), 30);
    src->play();
    engine->time().setTimeScale(0.25f);
    EXPECT_EQ(framesUntilSilent(), 30);
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndPauseHoldsThePlace) {
    src->setClip(half);
    src->play();
    engine->runFrames(10);
    src->stop();
    EXPECT_FALSE(src->isPlaying());
    // Stop drops the place, while the pause below keeps it.
    EXPECT_EQ(src->playbackPosition(), 0);

    src->play();
    engine->runFrames(12);
    src->pause();
    EXPECT_FALSE(src->isPlaying());
    double held = src->playbackPosition();
    // Twelve frames at 1/60 s are 0.2 s.
    EXPECT_NEAR(held, 0.2, 1e-9);
    engine->runFrames(100);
    // Compared exactly on purpose: a paused voice must not move at all, however many frames pass.
    EXPECT_EQ(src->playbackPosition(), held);
    src->unPause();
    // The remaining 30 - 12 = 18 frames play after resuming, so the sound does not start over.
    EXPECT_EQ(framesUntilSilent(), 18);
}

TEST_F(AudioSourceTest, PlayRestartsButPlaySfxStyleLeavesASoundInProgress) {
    src->setClip(half);
    src->play();
    engine->runFrames(20);
    // A request that checks isPlaying first does not cut the sound off...
    src->setClip(tone("Other", 0.5));
    // The source is still playing, so this does nothing. The voice started earlier keeps its own
    // clip even though the source now holds another.
    if (!src->isPlaying()) src->play();
    EXPECT_NEAR(src->playbackPosition(), 20.0 / 60, 1e-9);
    EXPECT_EQ(audio->voices().at(0).clip, "Half");
    // ...while a plain play starts the (new) clip from the top, alone.
    src->play();
    EXPECT_EQ(src->playbackPosition(), 0);
    // A plain play replaces the source's main voice and does not add a second one.
    ASSERT_EQ(audio->voices().size(), 1u);
    EXPECT_EQ(audio->voices()[0].clip, "Other");
    EXPECT_EQ(framesUntilSilent(), 30);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndLeaveItAlone) {
    src->setClip(half);
    src->setVolume(0.8f);
    src->play();
    engine->runFrames(5);
    auto knock = tone("Knock", 0.1);
    // A one-shot's volume is the source volume times its scale: 0.8 * 0.5 = 0.4. The next call's
    // scale of 3 is limited to 1, which gives 0.8.
    src->playOneShot(knock, 0.5f);
    src->playOneShot(knock, 3.0f); // scale above 1 is clamped
    EXPECT_EQ(src->clip(), half);
    auto v = audio->voices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].clip, "Half");
    EXPECT_TRUE(v[1].oneShot);
    EXPECT_FLOAT_EQ(v[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(v[2].volume, 0.8f);
    // The one-shots must not disturb the main clip, which is still 5 frames in.
    EXPECT_NEAR(src->playbackPosition(), 5.0 / 60, 1e-9);
    engine->runFrames(6);
    EXPECT_EQ(audio->voices().size(), 1u) << "the one-shots ended after their 6 frames";
    EXPECT_EQ(audio->playCount("Knock"), 2);
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlayingAndStopEndsIt) {
    src->playOneShot(half);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip(), nullptr);
    // The position describes the main clip, so it stays 0 although a one-shot is sounding.
    EXPECT_EQ(src->playbackPosition(), 0) << "no main clip";
    engine->runFrames(3);
    src->stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, LoopWrapsUntilSwitchedOff) {
    src->setClip(half);
    src->setLoop(true);
    src->play();
    // 75 frames are two full passes of 30 plus 15, so the position is 15/60 s.
    engine->runFrames(75);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->playbackPosition(), 15.0 / 60, 1e-9);
    src->setLoop(false);
    // Switching the loop off lets the current pass finish: 30 - 15 = 15 frames remain.
    EXPECT_EQ(framesUntilSilent(), 15) << "ends at the clip's next end";
    EXPECT_EQ(audio->playCount("Half"), 1) << "a loop is one start";
}

TEST_F(AudioSourceTest, ListenerVolumeMuteAndGlobalPause) {
    src->setClip(half);
    src->setVolume(0.8f);
    src->play();
    // Reads the volume of the first voice after source volume, listener volume, mute and pause are
    // applied. It throws if no voice is left.
    auto heard = [&] { return audio->voices().at(0).volume; };
    EXPECT_FLOAT_EQ(heard(), 0.8f);
    struct Case {
        float set, expect;
    };
    // Values outside 0 to 1 go to the nearest end and NaN becomes 0. The ordinary last value shows
    // that a bad one leaves no lasting effect.
    for (Case c : {Case{0.5f, 0.5f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{0.25f, 0.25f}}) {
        audio->setListenerVolume(c.set);
        EXPECT_FLOAT_EQ(audio->listenerVolume(), c.expect);
        EXPECT_FLOAT_EQ(heard(), 0.8f * c.expect);
    }
    src->setMute(true);
    EXPECT_FLOAT_EQ(heard(), 0.0f);
    EXPECT_TRUE(src->isPlaying()) << "a muted source plays on silently";
    src->setMute(false);

    engine->runFrames(6);
    audio->setPaused(true);
    engine->runFrames(50);
    // Six frames ran before the pause, so the position holds at 0.1 s through the 50 paused
    // frames.
    EXPECT_NEAR(src->playbackPosition(), 0.1, 1e-9);
    EXPECT_TRUE(audio->voices()[0].paused);
    EXPECT_FLOAT_EQ(heard(), 0.0f);
    audio->setPaused(false);
    // No frame ran before those six, so 30 - 6 = 24 are left.
    EXPECT_EQ(framesUntilSilent(), 24);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndNaNIsLogged) {
    src->setVolume(1.5f);
    EXPECT_EQ(src->volume(), 1.0f);
    src->setVolume(-0.5f);
    EXPECT_EQ(src->volume(), 0.0f);
    src->setVolume(std::numeric_limits<float>::quiet_NaN());
    // NaN compares false with everything and would slip through a plain range check, so it needs
    // its own handling and ends as silence.
    EXPECT_EQ(src->volume(), 0.0f);
    EXPECT_TRUE(fb::Log::contains("AudioSource on \"Speaker\": volume NaN; using 0"));
}

TEST_F(AudioSourceTest, BadRequestsAreLoggedAndPlayNothing) {
    // The source has no clip yet, so this is the first of four different mistakes: no clip, a null
    // one-shot, an empty clip, and an inactive object. Each has its own message.
    src->play();
    EXPECT_TRUE(fb::Log::contains("AudioSource on \"Speaker\": play without a clip; nothing plays"));
    src->playOneShot(nullptr);
    EXPECT_TRUE(fb::Log::contains("AudioSource on \"Speaker\": playOneShot without a clip; nothing plays"));
    src->setClip(AudioClip::fromFloat("Empty", 1, {}));
    src->play();
    EXPECT_TRUE(
        fb::Log::contains("AudioSource on \"Speaker\": play of the empty clip \"Empty\"; nothing plays"));
    src->setClip(half);
    src->gameObject().setActive(false);
    src->play();
    EXPECT_TRUE(fb::Log::contains(
        "AudioSource on \"Speaker\": play while the source or its object is inactive; nothing plays"));
    // Refused requests must not enter the play record either, as it lists real starts.
    EXPECT_TRUE(audio->played().empty());
    EXPECT_FALSE(src->isPlaying());
    // The same mistake again is not logged again.
    size_t lines = fb::Log::lines().size();
    // The object is still inactive here, which repeats the fourth mistake. The play after
    // reactivation has a null clip and repeats the first, so the line count stays the same.
    src->play();
    src->gameObject().setActive(true);
    src->setClip(nullptr);
    src->play();
    EXPECT_EQ(fb::Log::lines().size(), lines);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheVoices) {
    src->setClip(half);
    src->setLoop(true);
    src->play();
    src->playOneShot(half);
    src->setEnabled(false);
    // Both the looping clip and the one-shot end at once, without a frame being run.
    EXPECT_TRUE(audio->voices().empty());
    src->setEnabled(true);
    src->play();
    engine->destroy(src->gameObject());
    // The check comes after a frame, once the destroy has been carried out. `src` must not be used
    // from here on.
    engine->runFrames(1);
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, VoicesEndWithTheirScene) {
    src->setClip(half);
    src->setLoop(true);
    src->play();
    // Opening the same scene again still ends its voices, even a loop that would otherwise go on.
    engine->openScene(0);
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, TooManyVoicesCutTheOldestOneShotAndKeepTheLoop) {
    src->setClip(half);
    src->setLoop(true);
    src->play();
    AudioClipPtr knock = tone("Knock", 0.5);
    // With the loop already sounding, these starts ask for MaxVoices + 6 voices, so six one-shots
    // have to be cut to stay at the cap.
    for (size_t i = 0; i < AudioSystem::MaxVoices + 5; ++i)
        src->playOneShot(knock);
    auto voices = audio->voices();
    ASSERT_EQ(voices.size(), AudioSystem::MaxVoices);
    // The loop is the oldest voice of all, so this shows that one-shots are cut before a looping
    // clip, whatever their age.
    EXPECT_EQ(voices[0].clip, "Half") << "the loop outlives the cut one-shots";
    EXPECT_TRUE(voices[0].loop);
    EXPECT_EQ(audio->playCount("Knock"), static_cast<int>(AudioSystem::MaxVoices + 5))
        << "every start is recorded";
    int warnings = 0;
    for (const auto& l : fb::Log::lines())
        warnings += l.rfind("Audio: more than", 0) == 0;
    EXPECT_EQ(warnings, 1) << "the cap is reported once";
}

TEST_F(AudioSourceTest, PlayRecordKeepsTheNewestStartsInOrder) {
    AudioClipPtr first = tone("First", 0.1), knock = tone("Knock", 0.1), last = tone("Last", 0.1);
    src->playOneShot(first);
    // Adds PlayedKept - 2 starts, so that with "First" and "Last" the record is exactly full.
    // Writing it as i + 2 avoids an unsigned subtraction.
    for (size_t i = 0; i + 2 < AudioSystem::PlayedKept; ++i)
        src->playOneShot(knock);
    src->playOneShot(last, 0.5f);
    auto played = audio->played();
    ASSERT_EQ(played.size(), AudioSystem::PlayedKept);
    EXPECT_EQ(played.front().clip, "First");
    EXPECT_EQ(played.back().clip, "Last");
    EXPECT_FLOAT_EQ(played.back().volume, 0.5f);
    // One start beyond the capacity pushes out "First" and moves "Last" from the final slot to the
    // one before it.
    src->playOneShot(knock);
    played = audio->played();
    ASSERT_EQ(played.size(), AudioSystem::PlayedKept) << "the oldest start gives way";
    EXPECT_EQ(played[AudioSystem::PlayedKept - 2].clip, "Last");
    // The count comes from the kept record, so a start that has dropped out no longer counts.
    EXPECT_EQ(audio->playCount("First"), 0);
    EXPECT_EQ(audio->playCount("Last"), 1);
    audio->clearPlayed();
    EXPECT_TRUE(audio->played().empty());
    EXPECT_EQ(audio->playCount("Knock"), 0);
    // Recording must begin cleanly again after a clear, with the new start at index 0.
    src->playOneShot(last);
    ASSERT_EQ(audio->played().size(), 1u);
    EXPECT_EQ(audio->played()[0].clip, "Last");
}

TEST_F(AudioSourceTest, PlayRecordNamesTheSourcePathAsItWasAtTheStart) {
    // 120 characters plus "/Speaker" make a path of 128, longer than the record keeps as text.
    const std::string longName(120, 'n');
    struct Case {
        std::string parent;
        bool destroyed;
        std::string expected;
    } cases[] = {
        {"Board", false, "Board/Speaker"},
        {"Board", true, "Board/Speaker"}, // kept as text: the source may be gone when the record is read
        {longName, false, longName + "/Speaker"},
        {longName, true, ""}, // too long to keep as text: read from the source, which is gone
    };
    for (const Case& c : cases) {
        audio->clearPlayed();
        auto& parent = engine->create(c.parent);
        auto& speaker = engine->create("Speaker", &parent);
        speaker.addComponent<AudioSource>().playOneShot(half);
        if (c.destroyed) {
            // Destroying the parent takes the child source with it. The frame lets that finish
            // before the record is read.
            engine->destroy(parent);
            engine->runFrames(1);
        }
        ASSERT_EQ(audio->played().size(), 1u);
        // The record is read after the possible destroy, so the expected path shows whether it
        // came from stored text or from the live source.
        EXPECT_EQ(audio->played()[0].source, c.expected) << c.parent.size() << " " << c.destroyed;
        if (!c.destroyed) engine->destroy(parent);
    }
}

TEST_F(AudioSourceTest, CopiesTakeTheSettingsNotTheVoices) {
    src->setClip(half);
    src->setVolume(0.3f);
    src->setLoop(true);
    src->play();
    // Copied while the original is playing, to show that settings carry over but playback does
    // not.
    auto& copy = engine->instantiate(src->gameObject());
    auto* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), half);
    EXPECT_EQ(c->volume(), 0.3f);
    EXPECT_TRUE(c->loop());
    EXPECT_FALSE(c->isPlaying());
    // The one voice left is the original's; the copy has to be played separately.
    EXPECT_EQ(audio->voices().size(), 1u);
}

TEST_F(AudioSourceTest, OperationsAndFieldsByName) {
    auto& r = src->reflection();
    // Looks up an operation by name and passes its arguments as a JSON array. ASSERT_NE returns
    // from the lambda alone, so a missing name fails the test but does not stop it.
    auto call = [&](const char* op, nlohmann::json args = nlohmann::json::array()) {
        const auto* o = r.findOp(op);
        ASSERT_NE(o, nullptr) << op;
        o->call(args);
    };
    call("SetClip", {fb::SoundBank::CoinJingle});
    call("SetVolume", {0.5});
    call("SetLoop", {true});
    call("SetMute", {false});
    EXPECT_EQ(r.findField("clip")->get(), "CoinJingle");
    EXPECT_EQ(r.findField("volume")->get(), 0.5);
    EXPECT_EQ(r.findField("loop")->get(), true);
    call("Play");
    EXPECT_TRUE(src->isPlaying());
    // Layers a one-shot over the main clip, and the pause that follows must hold both for
    // isPlaying to turn false.
    call("PlayOneShot", {fb::SoundBank::ButtonTap, 1.0});
    EXPECT_EQ(audio->playCount(fb::SoundBank::ButtonTap), 1);
    call("Pause");
    EXPECT_FALSE(src->isPlaying());
    call("UnPause");
    EXPECT_TRUE(src->isPlaying());
    call("Stop");
    EXPECT_FALSE(src->isPlaying());
    call("SetClip", {"NoSuchSound"});
    // An unknown sound name clears the clip, so the CoinJingle set earlier does not remain. The
    // field then reads as an empty string.
    EXPECT_EQ(src->clip(), nullptr);
    EXPECT_EQ(r.findField("clip")->get(), "");
}

/// A source set up to play on awake, as a menu's music is.
class PlayOnAwakeTest : public AudioSourceTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, which opens the scene and runs this during the build. Set any
        // later, it would miss the start.
        configure = [](AudioSource& s) {
            s.setClip(fb::SoundBank::shared().clip(fb::SoundBank::MenuMusic));
            s.setLoop(true);
            s.setPlayOnAwake(true);
        };
        AudioSourceTest::SetUp();
    }
};

TEST_F(PlayOnAwakeTest, StartsWhenTheSceneOpensAndEachTimeItIsActivated) {
    EXPECT_TRUE(src->isPlaying());
    ASSERT_EQ(audio->played().size(), 1u);
    EXPECT_TRUE(audio->played()[0].loop);
    // Frame 0 means the music starts as the scene opens, before any frame has run.
    EXPECT_EQ(audio->played()[0].frame, 0u);
    engine->runSeconds(20);
    EXPECT_TRUE(src->isPlaying()) << "the music bed loops";
    src->gameObject().setActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->gameObject().setActive(true);
    EXPECT_TRUE(src->isPlaying());
    // Reactivation starts the music from the top and does not resume where it was cut off.
    EXPECT_EQ(src->playbackPosition(), 0);
    // One start at opening and one at reactivation; looping through 20 seconds adds none.
    EXPECT_EQ(audio->played().size(), 2u);
}

} // namespace
