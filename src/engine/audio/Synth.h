#pragma once
#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace fb {

/// Our own sound synthesis: every sound of the game is computed here from sine partials, filtered noise
/// and envelopes, at 44.1 kHz; no sound file is read.
///
/// Deterministic: the noise comes from a generator seeded with the synth's seed and a fixed salt per
/// sound, so one seed gives the same samples on every call and in any call order. Every clip is
/// normalised below full scale, starts from silence and ends at silence (the music bed instead joins its
/// end to its start). Clips are named after the SoundBank names. Making the music bed takes a few tens
/// of milliseconds; the others are quick. Share the clips (SoundBank makes each once).
class Synth {
public:
    static constexpr uint32_t DefaultSeed = 0x0F11C4B0u;
    explicit Synth(uint32_t seed = DefaultSeed) : seed_(seed) {}

    /// 0.09 s mono: a short woody tick, two discs touching.
    AudioClipPtr discClick() const;
    /// 0.22 s mono: a low wooden knock, a disc against the board's rim.
    AudioClipPtr wallKnock() const;
    /// 0.75 s mono: a hollow thud followed by a short rattle, a disc falling into a pocket.
    AudioClipPtr pocketDrop() const;
    /// 0.55 s mono: two low buzzes, a foul.
    AudioClipPtr foulBuzz() const;
    /// 0.70 s mono: a referee's trilling whistle.
    AudioClipPtr whistle() const;
    /// 1.60 s mono: a stadium air horn.
    AudioClipPtr goalHorn() const;
    /// 2.60 s stereo: a crowd's cheer, band-filtered noise that swells and fades.
    AudioClipPtr crowdCheer() const;
    /// 0.70 s mono: a few coins chiming into a pile.
    AudioClipPtr coinJingle() const;
    /// 0.07 s mono: a soft tap for buttons.
    AudioClipPtr buttonTap() const;
    /// 0.90 s mono: a two-note bell, the turn passing.
    AudioClipPtr turnChime() const;
    /// 1.80 s mono: a rising brass arpeggio into a held major chord.
    AudioClipPtr winFanfare() const;
    /// 1.40 s mono: four falling notes, the last one wavering.
    AudioClipPtr loseTone() const;
    /// 9.60 s stereo: a soft pad, bass and plucked arpeggio over four chords at 100 beats a minute.
    /// Rendered circularly, so played with loop on it repeats without a seam.
    AudioClipPtr menuMusic() const;

    uint32_t seed() const { return seed_; }

private:
    uint32_t seed_;
};

} // namespace fb
