/*
 * Checks which output the audio system picks for different SDL drivers, and that playback behaves
 * the same without a device. Each test chooses a driver through the environment before it creates
 * an engine, because the choice is made when that engine's audio starts. The tests then play
 * sounds through sources and inspect the system's voices, device name and play counts. Messages
 * about the device are read from the shared log, where the missing-output warning must appear
 * once.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/log/Log.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using fb::AudioSystem;

// Searching backwards from position 0 can match at the very start of a line and nowhere else, so
// text further along is not counted.
int linesStartingWith(const std::string& prefix) {
    int n = 0;
    for (const auto& l : fb::Log::lines())
        n += l.rfind(prefix, 0) == 0;
    return n;
}

// Returns the first match, or an empty string if no line starts with the prefix.
std::string lineStartingWith(const std::string& prefix) {
    for (const auto& l : fb::Log::lines())
        if (l.rfind(prefix, 0) == 0) return l;
    return {};
}

/// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class DriverEnv : public testing::Test {
protected:
    // Unsets the variable if it did not exist before, since an empty value is not the same as an
    // absent one.
    void TearDown() override {
        if (had_)
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // Call it once per test and before making an engine: the value found here is what TearDown
    // restores.
    void use(const char* driver) {
        if (const char* o = std::getenv("SDL_AUDIODRIVER")) {
            had_ = true;
            // Copied into a string because setenv may invalidate the pointer that getenv returned.
            old_ = o;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST_F(DriverEnv, DummyDriverGivesTheNullDeviceWithOneWarning) {
    use("dummy");
    auto e = fbtest::openScene([](fb::Engine& en) {
        auto& s = en.create("Music").addComponent<fb::AudioSource>();
        s.setClip(fb::SoundBank::shared().clip(fb::SoundBank::ButtonTap));
        s.setPlayOnAwake(true);
    });
    AudioSystem& a = e->system<AudioSystem>();
    EXPECT_TRUE(a.isNullDevice());
    EXPECT_EQ(a.deviceName(), "null");
    EXPECT_EQ(
        lineStartingWith("Audio: no output device"),
        "Audio: no output device (SDL audio driver \"dummy\" has no output); sounds play silently on the "
        "null audio device");
    // Playing, stepping and switching to the null device again add no further lines.
    e->findWithTag("Untagged")->getComponent<fb::AudioSource>()->play();
    e->runFrames(30);
    a.useNullDevice("headless run");
    EXPECT_EQ(linesStartingWith("Audio: no output device"), 1);
    // One start came from play on awake and one from the explicit play; the null device records
    // both.
    EXPECT_EQ(a.playCount(fb::SoundBank::ButtonTap), 2);
}

TEST_F(DriverEnv, MissingDriverGivesTheNullDeviceAndEverythingStillWorks) {
    use("no-such-driver");
    auto e = fbtest::openScene([](fb::Engine& en) { en.create("Speaker").addComponent<fb::AudioSource>(); });
    auto* s = e->find("Speaker")->getComponent<fb::AudioSource>();
    s->playOneShot(fb::SoundBank::shared().clip(fb::SoundBank::DiscClick));
    AudioSystem& a = e->system<AudioSystem>();
    EXPECT_TRUE(a.isNullDevice());
    // The rest of the line is SDL's own error text, which varies, so the test matches just the
    // fixed beginning.
    std::string line = lineStartingWith("Audio: no output device (SDL audio did not start: ");
    EXPECT_FALSE(line.empty()) << "log: " << (fb::Log::lines().empty() ? "" : fb::Log::lines().back());
    EXPECT_EQ(linesStartingWith("Audio: no output device"), 1);
    EXPECT_TRUE(s->isPlaying());
    // Six frames of 1/60 s make 0.1 s, just past the end of the 0.09 s click.
    e->runFrames(6);
    EXPECT_FALSE(s->isPlaying()) << "the 0.09 s click is over after 6 frames";
}

TEST_F(DriverEnv, EachEngineHasItsOwnAudio) {
    use("dummy");
    auto a = fbtest::makeEngine();
    auto b = fbtest::makeEngine();
    a->system<AudioSystem>().setListenerVolume(0.2f);
    // The second engine must keep the default volume of 1, which shows that the setting is not
    // shared.
    EXPECT_FLOAT_EQ(b->system<AudioSystem>().listenerVolume(), 1.0f);
    EXPECT_NE(&a->system<AudioSystem>(), &b->system<AudioSystem>());
}

TEST_F(DriverEnv, TheMixerTakesEveryClipWhenARealDriverOpens) {
    // SDL's "disk" driver is a real output that writes to a file, so the mixer path runs without a
    // sound card. Nothing here waits for the output: it checks the mixer accepts and drives our voices.
    fbtest::TempFolder folder("fb-audio");
    const std::string file = folder.file("disk.raw");
    // Has to be set before the engine opens the device, as SDL reads the output file name from it.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    use("disk");
    auto e = fbtest::openScene([](fb::Engine& en) { en.create("Speaker").addComponent<fb::AudioSource>(); });
    AudioSystem& a = e->system<AudioSystem>();
    // SDL can be built without this driver. The system then falls back to the null device and the
    // mixer path cannot be tested.
    if (a.isNullDevice()) GTEST_SKIP() << "this SDL build has no disk audio driver";
    EXPECT_EQ(a.deviceName(), "SDL_mixer on disk");
    auto* s = e->find("Speaker")->getComponent<fb::AudioSource>();
    const auto& bank = fb::SoundBank::shared();
    for (const auto& name : bank.names())
        s->playOneShot(bank.clip(name), 0.5f);
    // The clip is set after the one-shots have started and loops, so it remains as the one main
    // voice among them.
    s->setClip(bank.clip(fb::SoundBank::MenuMusic));
    s->setLoop(true);
    s->play();
    // Pause and resume, first on the source and then on the whole system, must leave every voice
    // in place for the count below.
    s->pause();
    s->unPause();
    a.setListenerVolume(0.3f);
    a.setPaused(true);
    a.setPaused(false);
    e->runFrames(10);
    // 13 one-shots and the music; after 10 frames the 0.07 s tap and the 0.09 s click are over.
    EXPECT_EQ(a.voices().size(), bank.names().size() + 1 - 2);
    EXPECT_EQ(linesStartingWith("Audio: clip"), 0) << "every clip was given to the mixer";
    // A second engine cannot share the process's mixer and falls back to the null device.
    auto other = fbtest::makeEngine();
    // The first engine is still alive and holds the mixer at this point, so the order matters.
    EXPECT_TRUE(other->system<AudioSystem>().isNullDevice());
    a.useNullDevice("test switch");
    EXPECT_TRUE(a.isNullDevice());
    EXPECT_TRUE(s->isPlaying()) << "voices go on silently on the null device";
    // Both engines go before the file is removed, so the disk driver is no longer writing to it.
    e.reset();
    other.reset();
    unsetenv("SDL_DISKAUDIOFILE");
    std::remove(file.c_str());
}

} // namespace
