/*
 * Checks each generated sound both as made directly by Synth and as handed out by SoundBank. One
 * table gives every sound's name, factory method, length and channel count; the parameterised
 * tests run once per row and the bank test walks the same rows. Character is judged from the
 * samples themselves, by counting sign changes and comparing loudness over time windows, not
 * against stored recordings. The last tests cover the bank's own rules: one clip per name, samples
 * made on first read, and a logged null for an unknown name.
 */
#include "engine/audio/Synth.h"
#include "engine/audio/SoundBank.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using fb::AudioClipPtr;
using fb::SoundBank;
using fb::Synth;

struct Made {
    const char* name;
    // Pointer to member, so a row needs no Synth object. Callers write (synth.*m.make)(), where
    // the outer parentheses are needed because a call binds tighter than .*.
    AudioClipPtr (Synth::*make)() const;
    double seconds;
    int channels;
};

// GoogleTest finds this by argument-dependent lookup and prints the sound's name on failure
// instead of the raw bytes of the struct.
void PrintTo(const Made& m, std::ostream* os) {
    *os << m.name;
}

const std::vector<Made>& everySound() {
    static const std::vector<Made> all{
        {SoundBank::DiscClick, &Synth::discClick, 0.09, 1},
        {SoundBank::WallKnock, &Synth::wallKnock, 0.22, 1},
        {SoundBank::PocketDrop, &Synth::pocketDrop, 0.75, 1},
        {SoundBank::FoulBuzz, &Synth::foulBuzz, 0.55, 1},
        {SoundBank::Whistle, &Synth::whistle, 0.70, 1},
        {SoundBank::GoalHorn, &Synth::goalHorn, 1.60, 1},
        {SoundBank::CrowdCheer, &Synth::crowdCheer, 2.60, 2},
        {SoundBank::CoinJingle, &Synth::coinJingle, 0.70, 1},
        {SoundBank::ButtonTap, &Synth::buttonTap, 0.07, 1},
        {SoundBank::TurnChime, &Synth::turnChime, 0.90, 1},
        {SoundBank::WinFanfare, &Synth::winFanfare, 1.80, 1},
        {SoundBank::LoseTone, &Synth::loseTone, 1.40, 1},
        {SoundBank::MenuMusic, &Synth::menuMusic, 9.60, 2},
    };
    return all;
}

/// Sign changes per second of the first channel over [from, to) seconds: twice the main pitch of a
/// tone, high for bright noise, low for a thud.
double crossingsPerSecond(const fb::AudioClip& c, double from, double to) {
    // The end is clamped to the clip, and the rate is taken over the frames really read. The
    // window must hold at least one frame, or the division below has a zero divisor.
    size_t a = static_cast<size_t>(from * c.sampleRate()),
           b = std::min(c.frames(), static_cast<size_t>(to * c.sampleRate()));
    int n = 0;
    // Starts at a + 1 because each step looks back one frame. Zero counts as positive, so silence
    // adds no crossings.
    for (size_t i = a + 1; i < b; ++i)
        if ((c.sample(i - 1) < 0) != (c.sample(i) < 0)) ++n;
    // An 880 Hz tone over 0.12 s changes sign about 211 times, which gives about 1760 per second;
    // callers halve that to get the pitch.
    return n / (static_cast<double>(b - a) / c.sampleRate());
}

class SynthSound : public testing::TestWithParam<Made> {};

TEST_P(SynthSound, IsAudibleBoundedAndOfItsLength) {
    const Made& m = GetParam();
    AudioClipPtr c = (Synth().*m.make)();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), m.name);
    EXPECT_EQ(c->channels(), m.channels);
    // Rounded rather than cut off: 0.07 * 44100 need not come out as exactly 3087, and a plain
    // cast would lose a frame if it fell just below.
    EXPECT_EQ(c->frames(), static_cast<size_t>(std::lround(m.seconds * 44100)));
    EXPECT_NEAR(c->length(), m.seconds, 1e-4);
    EXPECT_GT(c->peak(), 0.3f) << "too quiet to hear";
    EXPECT_LE(c->peak(), 1.0f);
    EXPECT_GT(c->rms(), 0.02f) << "mostly silence";
    // ASSERT stops at the first bad sample, so a broken clip does not report thousands of
    // failures.
    for (float s : c->floatSamples())
        ASSERT_TRUE(std::isfinite(s) && s >= -1 && s <= 1);
    // The music is exempt because it loops: its last frame runs into its first, so neither end has
    // to be silent.
    if (c->name() != SoundBank::MenuMusic) {
        // Starts from and returns to silence, so it never clicks on or off.
        for (int ch = 0; ch < c->channels(); ++ch) {
            EXPECT_LT(std::fabs(c->sample(0, ch)), 0.05f);
            EXPECT_EQ(c->sample(c->frames() - 1, ch), 0.0f);
        }
    }
}

TEST_P(SynthSound, IsTheSameForOneSeedAndCallOrder) {
    const Made& m = GetParam();
    Synth s;
    AudioClipPtr first = (s.*m.make)();
    (void)s.crowdCheer(); // another sound in between must not shift this one's noise
    // Comes from a second Synth, so equal samples show that the result does not hang on one
    // object's history. The ids must still differ, as these are two clips.
    AudioClipPtr again = (Synth().*m.make)();
    EXPECT_EQ(first->floatSamples(), again->floatSamples());
    EXPECT_NE(first->id(), again->id());
}

// The sound's name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Every, SynthSound, testing::ValuesIn(everySound()),
                         [](const testing::TestParamInfo<Made>& i) { return std::string(i.param.name); });

TEST(Synth, SeedChangesTheNoisySoundsOnly) {
    Synth a(1), b(2);
    EXPECT_NE(a.crowdCheer()->floatSamples(), b.crowdCheer()->floatSamples());
    EXPECT_NE(a.coinJingle()->floatSamples(), b.coinJingle()->floatSamples());
    EXPECT_NE(a.pocketDrop()->floatSamples(), b.pocketDrop()->floatSamples());
    // A pure tone has no noise in it.
    EXPECT_EQ(a.turnChime()->floatSamples(), b.turnChime()->floatSamples());
}

TEST(Synth, SoundsHaveTheirCharacter) {
    Synth s;
    // A disc click is a bright tick, a wall knock a dull one, the pocket's thud lower still.
    double click = crossingsPerSecond(*s.discClick(), 0, 0.02);
    double knock = crossingsPerSecond(*s.wallKnock(), 0, 0.05);
    double thud = crossingsPerSecond(*s.pocketDrop(), 0.02, 0.1);
    EXPECT_GT(click, 2 * knock);
    EXPECT_GT(knock, thud);
    // Crossings are twice the pitch, so this keeps the thud below 200 Hz.
    EXPECT_LT(thud, 2 * 200.0);
    // The whistle sits near 2.7 kHz; the chime opens on A5 (880 Hz).
    EXPECT_NEAR(crossingsPerSecond(*s.whistle(), 0.1, 0.6) / 2, 2700, 300);
    EXPECT_NEAR(crossingsPerSecond(*s.turnChime(), 0.01, 0.13) / 2, 880, 40);
    // The lose tone falls: its last note is lower than its first.
    auto lose = s.loseTone();
    // Only the order is checked, so each window must stay inside its note if the timing of the
    // tone changes.
    EXPECT_GT(crossingsPerSecond(*lose, 0.02, 0.24), crossingsPerSecond(*lose, 0.9, 1.2));
}

TEST(Synth, CrowdIsWideAndSwells) {
    auto c = Synth().crowdCheer();
    size_t differ = 0;
    for (size_t i = 0; i < c->frames(); ++i)
        differ += c->sample(i, 0) != c->sample(i, 1);
    // At 44100 Hz, 2.6 s is 114660 frames, so more than 103194 must differ. One signal copied to
    // both channels would give 0.
    EXPECT_GT(differ, c->frames() * 9 / 10);
    // Loudness of the first channel over [a, b) seconds. The end is not clamped, so b must stay
    // within the clip.
    auto rmsOver = [&](double a, double b) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = static_cast<size_t>(a * 44100); i < static_cast<size_t>(b * 44100); ++i, ++n)
            sum += c->sample(i, 0) * c->sample(i, 0);
        return std::sqrt(sum / n);
    };
    // The middle must be over 2.5 times as loud as a stretch near either end, which covers both
    // the swell and the fade.
    EXPECT_GT(rmsOver(1.0, 1.4), 2.5 * rmsOver(0.05, 0.25));
    EXPECT_GT(rmsOver(1.0, 1.4), 2.5 * rmsOver(2.3, 2.55));
}

TEST(Synth, MusicLoopsWithoutASeam) {
    auto m = Synth().menuMusic();
    // The jump from the last frame back to the first is no bigger than steps inside the music.
    double biggestStep = 0;
    for (size_t i = 1; i < m->frames(); ++i)
        biggestStep =
            std::max(biggestStep, static_cast<double>(std::fabs(m->sample(i, 0) - m->sample(i - 1, 0))));
    for (int ch = 0; ch < 2; ++ch) {
        double seam = std::fabs(m->sample(0, ch) - m->sample(m->frames() - 1, ch));
        EXPECT_LE(seam, biggestStep);
        EXPECT_GT(std::fabs(m->sample(0, ch)), 0.0f) << "the tails of the last bar carry over into the first";
    }
    EXPECT_LE(m->peak(), 0.5f + 1e-6f) << "a bed under the menus stays soft";
}

TEST(SoundBank, HoldsEverySoundOnceByName) {
    const SoundBank& bank = SoundBank::shared();
    // With equal counts, a sound added to the bank without a row in the table fails here.
    ASSERT_EQ(bank.names().size(), everySound().size());
    for (const Made& m : everySound()) {
        ASSERT_TRUE(bank.has(m.name)) << m.name;
        AudioClipPtr c = bank.clip(m.name);
        EXPECT_EQ(c->name(), m.name);
        EXPECT_EQ(c, bank.clip(m.name)) << "made once, shared";
        EXPECT_EQ(c->floatSamples(), (Synth().*m.make)()->floatSamples());
    }
    EXPECT_EQ(&bank, &SoundBank::shared());
}

TEST(SoundBank, MakesASoundOnlyWhenItsSamplesAreFirstRead) {
    // A bank of its own: the shared one may have been heard by other tests.
    const SoundBank bank(Synth::DefaultSeed);
    AudioClipPtr music = bank.clip(SoundBank::MenuMusic);
    AudioClipPtr horn = bank.clip(SoundBank::GoalHorn);
    EXPECT_FALSE(music->samplesMade());
    EXPECT_NEAR(music->length(), 9.6, 1e-9) << "the length is known before the samples";
    EXPECT_EQ(music->channels(), 2);
    // Reading the peak needs the samples, so this call is what makes them. The checks for unmade
    // samples have to come before it.
    EXPECT_GT(music->peak(), 0.0f);
    EXPECT_TRUE(music->samplesMade());
    EXPECT_FALSE(horn->samplesMade()) << "reading one sound makes no other";
    EXPECT_EQ(horn->toInt16(), Synth().goalHorn()->toInt16());
}

TEST(SoundBank, UnknownNameIsLoggedAndGivesNothing) {
    // The miss is logged on purpose, so the console is silenced. Entries are still recorded, and
    // clearing them first means the match below comes from this test.
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    fb::Log::clear();
    EXPECT_EQ(SoundBank::shared().clip("Kazoo"), nullptr);
    EXPECT_FALSE(SoundBank::shared().has("Kazoo"));
    EXPECT_TRUE(fb::Log::contains("SoundBank: no sound named \"Kazoo\"; nothing will play"));
}

} // namespace
