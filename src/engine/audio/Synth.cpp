#include "engine/audio/Synth.h"

#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace fb {

namespace {

constexpr double SR = AudioClip::SampleRate;
constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = TwoPi / 2;

size_t framesOf(double seconds) {
    return static_cast<size_t>(std::lround(seconds * SR));
}
double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// splitmix64: small, fast and identical on every platform, unlike the standard distributions.
class Noise {
public:
    Noise(uint32_t seed, uint32_t salt)
        : s_((static_cast<uint64_t>(seed) << 32) ^ salt ^ 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [-1, 1).
    double white() { return static_cast<double>(next() >> 11) / 9007199254740992.0 * 2 - 1; }
    double uniform(double a, double b) { return a + (b - a) * (white() * 0.5 + 0.5); }

private:
    uint64_t s_;
};

/// Second-order filter from the usual cookbook formulas.
class Biquad {
public:
    static Biquad bandpass(double hz, double q) { return make(hz, q, 0); }
    static Biquad lowpass(double hz, double q) { return make(hz, q, 1); }
    static Biquad highpass(double hz, double q) { return make(hz, q, 2); }
    double run(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    static Biquad make(double hz, double q, int kind) {
        double w = TwoPi * hz / SR, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        Biquad f;
        if (kind == 0) {
            f.b0_ = alpha, f.b1_ = 0, f.b2_ = -alpha;
        } else if (kind == 1) {
            f.b0_ = (1 - cw) / 2, f.b1_ = 1 - cw, f.b2_ = (1 - cw) / 2;
        } else {
            f.b0_ = (1 + cw) / 2, f.b1_ = -(1 + cw), f.b2_ = (1 + cw) / 2;
        }
        f.b0_ /= a0, f.b1_ /= a0, f.b2_ /= a0;
        f.a1_ = -2 * cw / a0, f.a2_ = (1 - alpha) / a0;
        return f;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

/// A decaying sine partial struck at `t0`: amplitude amp·e^(−t/tau); the pitch starts `drop` above
/// `hz` and settles within a few milliseconds, as a struck body does.
void addMode(std::vector<float>& b, double t0, double hz, double amp, double tau, double drop = 0) {
    size_t start = framesOf(t0);
    size_t end = std::min(b.size(), start + framesOf(tau * 12));
    // Both decays advance by a constant factor per sample instead of an exp() each.
    double env = amp, decay = std::exp(-1 / (tau * SR));
    double bend = drop, bendDecay = std::exp(-1 / (0.008 * SR));
    double phase = 0;
    for (size_t i = start; i < end; ++i) {
        double t = static_cast<double>(i - start) / SR;
        phase += TwoPi * hz * (1 + bend) / SR;
        b[i] += static_cast<float>(env * std::min(1.0, t / 0.0005) * std::sin(phase));
        env *= decay;
        bend *= bendDecay;
    }
}

/// A burst of filtered noise struck at `t0`, decaying with `tau`.
void addNoiseHit(std::vector<float>& b, Noise& n, Biquad f, double t0, double amp, double tau) {
    size_t start = framesOf(t0);
    for (size_t i = start; i < b.size(); ++i) {
        double t = static_cast<double>(i - start) / SR;
        if (t > tau * 12) break;
        b[i] += static_cast<float>(amp * std::exp(-t / tau) * std::min(1.0, t / 0.0003) * f.run(n.white()));
    }
}

/// Attack and release ramps of a held note: 0 outside [0, dur], 1 in the middle.
double gate(double t, double dur, double attack, double release) {
    if (t < 0 || t >= dur) return 0;
    double g = t < attack ? t / attack : 1;
    if (t > dur - release) g *= (dur - t) / release;
    return g;
}

double smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

/// Scales so the largest sample is `peak` (a silent buffer stays silent).
void normalize(std::vector<float>& b, double peak) {
    float m = 0;
    for (float s : b)
        m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    float k = static_cast<float>(peak / m);
    for (float& s : b)
        s *= k;
}

/// Raised-cosine fade over the last `seconds` of each channel, so the clip ends at exact silence.
void fadeTail(std::vector<float>& b, int channels, double seconds) {
    size_t ch = static_cast<size_t>(channels);
    size_t frames = b.size() / ch;
    size_t n = std::min(frames, framesOf(seconds));
    for (size_t k = 0; k < n; ++k) {
        double x = static_cast<double>(k + 1) / static_cast<double>(n);
        float g = static_cast<float>(0.5 + 0.5 * std::cos(Pi * x));
        for (size_t c = 0; c < ch; ++c)
            b[(frames - n + k) * ch + c] *= g;
    }
}

AudioClipPtr finishMono(const char* name, std::vector<float> b, double peak, double fade = 0.02) {
    normalize(b, peak);
    fadeTail(b, 1, fade);
    return AudioClip::fromFloat(name, 1, std::move(b));
}

/// A band-limited sawtooth-like tone: harmonics 1..count at 1/n, rolled off by `bright` per harmonic.
/// The harmonics come from the recurrence sin((n+1)p) = 2cos(p)sin(np) - sin((n-1)p): one sine and one
/// cosine per sample, whatever the count.
double brassy(double phase, int count, double bright) {
    double c2 = 2 * std::cos(phase);
    double prev = 0, cur = std::sin(phase), sum = 0, a = 1;
    for (int n = 1; n <= count; ++n, a *= bright) {
        sum += a * cur / n;
        double next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}

/// A sine oscillator by rotation: (cos, sin) of the phase advanced one sample per step, renormalised now
/// and then so rounding cannot make it grow or fade.
class Phasor {
public:
    explicit Phasor(double hz) : cr_(std::cos(TwoPi * hz / SR)), sr_(std::sin(TwoPi * hz / SR)) {}
    /// sin of n times the phase, n = 1, 2 or 3.
    double sin1() const { return s_; }
    double sin2() const { return 2 * s_ * c_; }
    double sin3() const { return s_ * (3 - 4 * s_ * s_); }
    void step() {
        double c = c_ * cr_ - s_ * sr_;
        s_ = s_ * cr_ + c_ * sr_;
        c_ = c;
        if (++count_ % 1024 == 0) {
            double k = 1 / std::sqrt(c_ * c_ + s_ * s_);
            c_ *= k, s_ *= k;
        }
    }

private:
    double cr_, sr_, c_ = 1, s_ = 0;
    unsigned count_ = 0;
};

/// Adds a stereo note into an interleaved circular buffer of `frames` frames: samples that would fall
/// past the end wrap to the start, so the buffer is one period of a seamless loop.
template <class Voice>
void addWrapped(std::vector<float>& b, size_t frames, double t0, double dur, double pan, Voice voice) {
    double theta = (std::clamp(pan, -1.0, 1.0) + 1) * Pi / 4;
    double gl = std::cos(theta), gr = std::sin(theta);
    size_t start = framesOf(t0), n = framesOf(dur);
    for (size_t j = 0; j < n; ++j) {
        double v = voice(static_cast<double>(j) / SR);
        size_t at = (start + j) % frames;
        b[at * 2] += static_cast<float>(v * gl);
        b[at * 2 + 1] += static_cast<float>(v * gr);
    }
}

} // namespace

AudioClipPtr Synth::discClick() const {
    std::vector<float> b(framesOf(0.09));
    Noise n(seed_, 1);
    addMode(b, 0, 1250, 0.5, 0.020, 0.05);
    addMode(b, 0, 2100, 1.0, 0.012, 0.05);
    addMode(b, 0, 3350, 0.6, 0.008);
    addMode(b, 0, 5200, 0.35, 0.005);
    addNoiseHit(b, n, Biquad::highpass(4000, 0.7), 0, 0.6, 0.0015);
    return finishMono(SoundBank::DiscClick, std::move(b), 0.85);
}

AudioClipPtr Synth::wallKnock() const {
    std::vector<float> b(framesOf(0.22));
    Noise n(seed_, 2);
    addMode(b, 0, 190, 1.0, 0.045, 0.15);
    addMode(b, 0, 410, 0.7, 0.030, 0.12);
    addMode(b, 0, 780, 0.45, 0.020, 0.1);
    addMode(b, 0, 1500, 0.25, 0.010);
    addNoiseHit(b, n, Biquad::lowpass(600, 0.7), 0, 0.8, 0.008);
    return finishMono(SoundBank::WallKnock, std::move(b), 0.9);
}

AudioClipPtr Synth::pocketDrop() const {
    std::vector<float> b(framesOf(0.75));
    Noise n(seed_, 3);
    // The thud: a low body note whose pitch sinks as the disc lands in the pocket.
    addMode(b, 0, 75, 1.0, 0.09, 0.9);
    addMode(b, 0, 172, 0.45, 0.05, 0.9);
    addNoiseHit(b, n, Biquad::bandpass(320, 1.2), 0, 1.2, 0.03);
    // The rattle: ever closer, ever softer ticks as the disc settles.
    const std::array<double, 8> gaps{0.085, 0.07, 0.058, 0.048, 0.04, 0.033, 0.027, 0.022};
    double t = 0.12, amp = 0.4;
    for (double gap : gaps) {
        double hz = n.uniform(2200, 3000);
        addMode(b, t, hz, amp, 0.006);
        addMode(b, t, hz * 1.6, amp * 0.6, 0.004);
        addMode(b, t, 600, amp * 0.3, 0.01);
        t += gap;
        amp *= 0.8;
    }
    return finishMono(SoundBank::PocketDrop, std::move(b), 0.9);
}

AudioClipPtr Synth::foulBuzz() const {
    std::vector<float> b(framesOf(0.55));
    const std::array<std::pair<double, double>, 2> pulses{{{0.0, 0.2}, {0.28, 0.27}}};
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        p1 += TwoPi * 98 / SR;
        p2 += TwoPi * 103.5 / SR;
        double g = 0;
        for (auto [at, dur] : pulses)
            g += gate(t - at, dur, 0.008, 0.03);
        if (g <= 0) continue;
        double v = brassy(p1, 20, 0.93) + brassy(p2, 20, 0.93);
        b[i] = static_cast<float>(g * std::tanh(1.5 * v));
    }
    return finishMono(SoundBank::FoulBuzz, std::move(b), 0.8);
}

AudioClipPtr Synth::whistle() const {
    std::vector<float> b(framesOf(0.7));
    Noise n(seed_, 5);
    Biquad breath = Biquad::bandpass(2700, 6);
    double phase = 0, dur = 0.68;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        // The pea inside the whistle trills the pitch and the loudness together.
        double trill = std::sin(TwoPi * 26 * t);
        phase += TwoPi * (2700 + 140 * trill) / SR;
        double g = gate(t, dur, 0.025, 0.08);
        b[i] = static_cast<float>(g * ((0.8 + 0.2 * trill) * std::sin(phase) + 0.8 * breath.run(n.white())));
    }
    return finishMono(SoundBank::Whistle, std::move(b), 0.8);
}

AudioClipPtr Synth::goalHorn() const {
    std::vector<float> b(framesOf(1.6));
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double vib = 1 + 0.005 * std::sin(TwoPi * 5.5 * t);
        p1 += TwoPi * 220 * vib / SR;
        p2 += TwoPi * 277.18 * vib / SR;
        double g = gate(t, 1.58, 0.06, 0.25);
        b[i] = static_cast<float>(g * std::tanh(1.6 * (brassy(p1, 12, 0.88) + brassy(p2, 12, 0.88))));
    }
    return finishMono(SoundBank::GoalHorn, std::move(b), 0.85);
}

AudioClipPtr Synth::crowdCheer() const {
    size_t frames = framesOf(2.6);
    std::vector<float> b(frames * 2);
    for (int c = 0; c < 2; ++c) {
        // Each ear hears its own crowd, which makes the cheer wide.
        Noise n(seed_, 7 + static_cast<uint32_t>(c));
        Biquad low = Biquad::bandpass(450, 0.7), mid = Biquad::bandpass(1000, 0.9),
               high = Biquad::bandpass(2200, 1.1);
        Biquad babble = Biquad::lowpass(6, 0.7);
        for (size_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / SR;
            double w = n.white();
            double voices = low.run(w) + 0.8 * mid.run(w) + 0.45 * high.run(w);
            double lfo = std::max(0.0, 0.7 + 12 * babble.run(n.white()));
            double swell = (0.15 + 0.85 * smoothstep(0.05, 0.9, t)) * (1 - smoothstep(1.6, 2.6, t));
            b[i * 2 + static_cast<size_t>(c)] =
                static_cast<float>(voices * lfo * swell * std::min(1.0, t / 0.03));
        }
    }
    normalize(b, 0.75);
    fadeTail(b, 2, 0.02);
    return AudioClip::fromFloat(SoundBank::CrowdCheer, 2, std::move(b));
}

AudioClipPtr Synth::coinJingle() const {
    std::vector<float> b(framesOf(0.7));
    Noise n(seed_, 9);
    const std::array<double, 5> at{0, 0.065, 0.14, 0.2, 0.3};
    const std::array<double, 5> loud{1, 0.85, 0.75, 0.7, 0.6};
    for (size_t k = 0; k < at.size(); ++k) {
        double t0 = at[k] + (k ? n.uniform(-0.01, 0.01) : 0);
        double hz = n.uniform(2600, 3600);
        // Inharmonic partials are what make a small disc of metal sound like a coin.
        addMode(b, t0, hz, loud[k], 0.12);
        addMode(b, t0, hz * 2.76, loud[k] * 0.5, 0.07);
        addMode(b, t0, hz * 5.4, loud[k] * 0.25, 0.035);
        addMode(b, t0, hz * 8.9, loud[k] * 0.12, 0.02);
    }
    return finishMono(SoundBank::CoinJingle, std::move(b), 0.8);
}

AudioClipPtr Synth::buttonTap() const {
    std::vector<float> b(framesOf(0.07));
    Noise n(seed_, 11);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        phase += TwoPi * (700 + 500 * std::exp(-t / 0.01)) / SR;
        b[i] = static_cast<float>(std::exp(-t / 0.014) * std::min(1.0, t / 0.001) * std::sin(phase));
    }
    addNoiseHit(b, n, Biquad::highpass(3000, 0.7), 0, 0.3, 0.0015);
    return finishMono(SoundBank::ButtonTap, std::move(b), 0.7);
}

AudioClipPtr Synth::turnChime() const {
    std::vector<float> b(framesOf(0.9));
    const std::array<std::pair<double, double>, 2> strikes{{{0.0, 880.0}, {0.14, 1318.5}}};
    for (auto [t0, hz] : strikes) {
        addMode(b, t0, hz, 1.0, 0.45);
        addMode(b, t0, hz * 2.0, 0.35, 0.25);
        addMode(b, t0, hz * 3.0, 0.15, 0.15);
        addMode(b, t0, hz * 4.2, 0.08, 0.08);
    }
    return finishMono(SoundBank::TurnChime, std::move(b), 0.75, 0.05);
}

AudioClipPtr Synth::winFanfare() const {
    std::vector<float> b(framesOf(1.8));
    struct Note {
        double hz, at, dur;
    };
    const std::array<Note, 7> notes{{{523.25, 0.0, 0.13},
                                     {659.25, 0.13, 0.13},
                                     {783.99, 0.26, 0.16},
                                     {523.25, 0.42, 1.36},
                                     {659.25, 0.42, 1.36},
                                     {783.99, 0.42, 1.36},
                                     {1046.5, 0.42, 1.36}}};
    for (const Note& note : notes) {
        size_t start = framesOf(note.at), n = framesOf(note.dur);
        double phase = 0;
        for (size_t j = 0; j < n && start + j < b.size(); ++j) {
            double t = static_cast<double>(j) / SR;
            // A held note gains a little vibrato once it has settled, as a player would give it.
            double vib = t > 0.3 ? 1 + 0.004 * std::sin(TwoPi * 5 * t) : 1;
            phase += TwoPi * note.hz * vib / SR;
            double bright = 0.3 + 0.45 * std::min(1.0, t / 0.04);
            double g = gate(t, note.dur, 0.012, note.dur > 1 ? 0.45 : 0.03);
            // The chord sums four notes; the lead-in notes play alone and are given the weight to match.
            double weight = note.dur > 1 ? 1.0 : 2.2;
            b[start + j] += static_cast<float>(weight * g * brassy(phase, 10, bright));
        }
    }
    return finishMono(SoundBank::WinFanfare, std::move(b), 0.85);
}

AudioClipPtr Synth::loseTone() const {
    std::vector<float> b(framesOf(1.4));
    struct Note {
        double hz, at, dur;
    };
    const std::array<Note, 4> notes{
        {{392.0, 0.0, 0.26}, {369.99, 0.28, 0.26}, {349.23, 0.56, 0.26}, {329.63, 0.84, 0.55}}};
    for (size_t k = 0; k < notes.size(); ++k) {
        const Note& note = notes[k];
        bool last = k + 1 == notes.size();
        size_t start = framesOf(note.at), n = framesOf(note.dur);
        double phase = 0;
        for (size_t j = 0; j < n && start + j < b.size(); ++j) {
            double t = static_cast<double>(j) / SR;
            double depth = last ? 0.012 * std::min(1.0, t / 0.3) : 0;
            phase += TwoPi * note.hz * (1 + depth * std::sin(TwoPi * 5.5 * t)) / SR;
            // A soft, hollow tone: odd harmonics falling off with their square.
            double v = std::sin(phase) + std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25 +
                       std::sin(7 * phase) / 49;
            double g = gate(t, note.dur, 0.015, last ? 0.3 : 0.06) * std::exp(-t / 1.5);
            b[start + j] += static_cast<float>(g * v);
        }
    }
    return finishMono(SoundBank::LoseTone, std::move(b), 0.75);
}

AudioClipPtr Synth::menuMusic() const {
    constexpr double Beat = 0.6; // 100 beats a minute
    constexpr double Bar = 4 * Beat;
    size_t frames = framesOf(4 * Bar);
    std::vector<float> b(frames * 2);
    Noise n(seed_, 13);
    // C major seventh, A minor seventh, F major seventh, G sixth: a calm turn that leads back home.
    const std::array<std::array<int, 4>, 4> chords{
        {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}}};
    const std::array<int, 4> bass{48, 45, 41, 43};
    const std::array<int, 8> arp{0, 1, 2, 3, 2, 1, 2, 3};

    for (size_t bar = 0; bar < chords.size(); ++bar) {
        double t0 = static_cast<double>(bar) * Bar;
        for (int note : chords[bar]) {
            double hz = midiHz(note);
            // Two slightly detuned voices a little apart in the stereo field make the pad breathe.
            for (int side = -1; side <= 1; side += 2) {
                addWrapped(b, frames, t0, Bar + 0.8, side * 0.3,
                           [ph = Phasor(hz * (1 + side * 0.0017))](double t) mutable {
                               double g = std::min(1.0, t / 0.5) *
                                          (t > Bar ? std::max(0.0, 1 - (t - Bar) / 0.8) : 1);
                               double v = ph.sin1() + 0.3 * ph.sin2() + 0.12 * ph.sin3();
                               ph.step();
                               return 0.06 * g * v;
                           });
            }
        }
        for (int beat : {0, 2}) {
            addWrapped(b, frames, t0 + beat * Beat, 1.2, 0,
                       [ph = Phasor(midiHz(bass[bar]))](double t) mutable {
                           double v = ph.sin1() + 0.2 * ph.sin2();
                           ph.step();
                           return 0.35 * std::min(1.0, t / 0.01) * std::exp(-t / 0.5) * v *
                                  std::min(1.0, (1.2 - t) / 0.1);
                       });
        }
        for (size_t k = 0; k < arp.size(); ++k) {
            double hz = midiHz(chords[bar][static_cast<size_t>(arp[k])] + 12);
            double amp = 0.10 * n.uniform(0.85, 1.15);
            double pan = k % 2 ? 0.35 : -0.35;
            addWrapped(b, frames, t0 + static_cast<double>(k) * Beat / 2, 0.9, pan,
                       [ph = Phasor(hz), amp](double t) mutable {
                           double v = ph.sin1() + 0.25 * std::exp(-t / 0.05) * ph.sin2();
                           ph.step();
                           return amp * std::min(1.0, t / 0.002) * std::exp(-t / 0.22) * v *
                                  std::min(1.0, (0.9 - t) / 0.05);
                       });
        }
    }
    normalize(b, 0.5);
    return AudioClip::fromFloat(SoundBank::MenuMusic, 2, std::move(b));
}

} // namespace fb
