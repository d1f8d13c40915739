/*
 * Fills a name-to-clip map from one table, giving each clip its channel count and length up front
 * and a function that runs Synth later. Lookups then only read the map, while names() keeps the
 * table's order, which the sorted map does not.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/Synth.h"
#include "engine/log/Log.h"

#include <cmath>

namespace fb {

// The header repeats this literal as its default argument, so both must change together when
// Synth's default does.
static_assert(Synth::DefaultSeed == 0x0F11C4B0u, "SoundBank's default seed follows Synth's");

namespace {

/// Each sound's shape as Synth makes it: the bank hands out the clips before their samples exist.
struct Entry {
    const char* name;
    int channels;
    // Must match the length its Synth method builds: discClick() makes 0.09 s, which is 3969
    // frames at 44.1 kHz.
    double seconds;
    AudioClipPtr (Synth::*make)() const;
};

constexpr Entry Entries[] = {
    {SoundBank::DiscClick, 1, 0.09, &Synth::discClick},
    {SoundBank::WallKnock, 1, 0.22, &Synth::wallKnock},
    {SoundBank::PocketDrop, 1, 0.75, &Synth::pocketDrop},
    {SoundBank::FoulBuzz, 1, 0.55, &Synth::foulBuzz},
    {SoundBank::Whistle, 1, 0.70, &Synth::whistle},
    {SoundBank::GoalHorn, 1, 1.60, &Synth::goalHorn},
    {SoundBank::CrowdCheer, 2, 2.60, &Synth::crowdCheer},
    {SoundBank::CoinJingle, 1, 0.70, &Synth::coinJingle},
    {SoundBank::ButtonTap, 1, 0.07, &Synth::buttonTap},
    {SoundBank::TurnChime, 1, 0.90, &Synth::turnChime},
    {SoundBank::WinFanfare, 1, 1.80, &Synth::winFanfare},
    {SoundBank::LoseTone, 1, 1.40, &Synth::loseTone},
    {SoundBank::MenuMusic, 2, 9.60, &Synth::menuMusic},
};

} // namespace

SoundBank::SoundBank(uint32_t seed) {
    for (const Entry& e : Entries) {
        auto frames = static_cast<size_t>(std::lround(e.seconds * AudioClip::SampleRate));
        auto make = e.make;
        // The lambda holds copies of the seed and the method pointer and makes a fresh Synth when
        // run, so it needs nothing from this constructor.
        AudioClipPtr c =
            AudioClip::deferred(e.name, e.channels, frames, [seed, make] { return (Synth(seed).*make)(); });
        names_.push_back(c->name());
        clips_.emplace(c->name(), std::move(c));
    }
}

const SoundBank& SoundBank::shared() {
    static const SoundBank bank;
    return bank;
}

AudioClipPtr SoundBank::clip(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    Log::warn("SoundBank: no sound named \"" + std::string(name) + "\"; nothing will play");
    return nullptr;
}

bool SoundBank::has(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

} // namespace fb
