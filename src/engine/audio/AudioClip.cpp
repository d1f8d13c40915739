/*
 * Turns sample vectors into immutable clips and measures them. Float and 16-bit clips get their
 * samples when built; a deferred clip starts with a shape and a maker, and the first read goes
 * through made(), which runs the maker and from then on forwards to the clip it returned. Readers
 * thus take stored values from made() and never from their own vectors while pending_ is set.
 */
#include "engine/audio/AudioClip.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace fb {

namespace {
// Atomic, so clips built on several threads at once still get different ids.
std::atomic<uint64_t> nextClipId{1};

void checkShape(int channels, size_t count) {
    FB_ASSERT(channels == 1 || channels == 2, "an AudioClip is mono (1 channel) or stereo (2 channels)");
    FB_ASSERT(count % static_cast<size_t>(channels) == 0,
              "a stereo AudioClip needs an even number of interleaved samples (left, right, ...)");
}
} // namespace

struct AudioClip::Pending {
    std::once_flag once;
    std::function<AudioClipPtr()> make;
    AudioClipPtr real;
};

// The format decides which vector is counted. frames_ is declared before float_ and int16_, so it
// reads the sizes before the vectors are moved away; declared after them it would come out as 0.
AudioClip::AudioClip(std::string name, int channels, Format format, std::vector<float> f,
                     std::vector<int16_t> i)
    : name_(std::move(name)), channels_(channels), format_(format),
      frames_((format == Format::Float32 ? f.size() : i.size()) / static_cast<size_t>(channels)),
      float_(std::move(f)), int16_(std::move(i)), id_(nextClipId.fetch_add(1)) {}

AudioClipPtr AudioClip::fromFloat(std::string name, int channels, std::vector<float> samples) {
    checkShape(channels, samples.size());
    size_t fixed = 0;
    for (float& s : samples) {
        // This test must come first: NaN fails both comparisons below and would slip through.
        // Infinity becomes 0 here too, not 1 or -1.
        if (!std::isfinite(s)) {
            s = 0;
            ++fixed;
        } else if (s > 1 || s < -1) {
            s = std::clamp(s, -1.0f, 1.0f);
            ++fixed;
        }
    }
    // One line covers the whole clip, and it is built before the name is moved into the clip.
    if (fixed)
        Log::warn("AudioClip \"" + name + "\": " + std::to_string(fixed) +
                  " samples outside [-1, 1] or not finite were clipped");
    return std::make_shared<AudioClip>(std::move(name), channels, Format::Float32, std::move(samples),
                                       std::vector<int16_t>{});
}

AudioClipPtr AudioClip::fromInt16(std::string name, int channels, std::vector<int16_t> samples) {
    checkShape(channels, samples.size());
    return std::make_shared<AudioClip>(std::move(name), channels, Format::Int16, std::vector<float>{},
                                       std::move(samples));
}

AudioClipPtr AudioClip::deferred(std::string name, int channels, size_t frames,
                                 std::function<AudioClipPtr()> make) {
    checkShape(channels, frames * static_cast<size_t>(channels));
    FB_ASSERT(make != nullptr, "AudioClip::deferred needs a function that makes the samples");
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, Format::Float32, std::vector<float>{},
                                            std::vector<int16_t>{});
    // The constructor counted 0 frames from the empty vectors, so the declared length replaces it.
    clip->frames_ = frames;
    clip->pending_ = std::make_shared<Pending>();
    clip->pending_->make = std::move(make);
    return clip;
}

bool AudioClip::samplesMade() const {
    return !pending_ || pending_->real;
}

// Callers that arrive during the first read wait in call_once until the maker is done. If the
// maker throws, the flag stays unset and the next read tries again. The result must itself hold
// samples, so forwarding is one step deep.
const AudioClip& AudioClip::made() const {
    if (!pending_) return *this;
    Pending& p = *pending_;
    std::call_once(p.once, [&] {
        AudioClipPtr real = p.make();
        FB_ASSERT(real && real->channels() == channels_ && real->frames() == frames_ &&
                      real->format() == format_ && !real->pending_,
                  "a deferred AudioClip's maker gave another shape than declared; fix the declared "
                  "channels and frames");
        p.real = std::move(real);
        // Frees whatever the maker had captured, as it will not run again.
        p.make = nullptr;
    });
    return *p.real;
}

float AudioClip::sample(size_t frame, int channel) const {
    FB_ASSERT(frame < frames_ && channel >= 0 && channel < channels_,
              "AudioClip::sample index out of range; check frames() and channels()");
    const AudioClip& m = made();
    // Stereo frame 3, channel 1 is index 3 * 2 + 1 = 7.
    size_t at = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    if (m.format_ == Format::Float32) return m.float_[at];
    return static_cast<float>(m.int16_[at]) / 32768.0f;
}

std::vector<int16_t> AudioClip::toInt16() const {
    const AudioClip& m = made();
    if (m.format_ == Format::Int16) return m.int16_;
    std::vector<int16_t> out(m.float_.size());
    // Scaling by 32767 keeps 1.0 within 16 bits: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives
    // 16384. The clamp covers clips built directly with the constructor, which does not clip.
    for (size_t k = 0; k < m.float_.size(); ++k)
        out[k] = static_cast<int16_t>(std::lround(std::clamp(m.float_[k], -1.0f, 1.0f) * 32767.0f));
    return out;
}

float AudioClip::peak() const {
    if (pending_) return made().peak();
    float p = 0;
    if (format_ == Format::Float32)
        for (float s : float_)
            p = std::max(p, std::fabs(s));
    else
        for (int16_t s : int16_)
            p = std::max(p, std::fabs(static_cast<float>(s) / 32768.0f));
    return p;
}

// Sums squares in double over all channels together: samples 0.6 and 0.8 give sqrt(1.0 / 2), about
// 0.707.
float AudioClip::rms() const {
    if (pending_) return made().rms();
    size_t n = format_ == Format::Float32 ? float_.size() : int16_.size();
    // Without this an empty clip would divide 0 by 0 and return NaN.
    if (n == 0) return 0;
    double sum = 0;
    if (format_ == Format::Float32)
        for (float s : float_)
            sum += static_cast<double>(s) * s;
    else
        for (int16_t s : int16_) {
            double v = s / 32768.0;
            sum += v * v;
        }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

} // namespace fb
