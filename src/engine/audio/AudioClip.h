#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fb {

class AudioClip;
/// Clips are immutable once made and shared by every source that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A sound in memory: PCM samples at 44.1 kHz, mono or stereo (interleaved), kept as 32-bit floats or
/// 16-bit integers, with a name for logs and play records.
///
/// Float samples are sanitised when the clip is made: values outside [-1, 1] are clipped and NaN or
/// infinite values become 0 (bad data, logged once for the clip), so every clip is safe to play.
class AudioClip {
public:
    static constexpr int SampleRate = 44100;
    enum class Format { Float32, Int16 };

    /// `samples` interleaved; `channels` is 1 or 2 and must divide the sample count (asserted).
    static AudioClipPtr fromFloat(std::string name, int channels, std::vector<float> samples);
    static AudioClipPtr fromInt16(std::string name, int channels, std::vector<int16_t> samples);
    /// A clip whose samples are made by `make` the first time anything reads them (once, thread-safe),
    /// so a clip that is set up but never heard costs nothing: on the null device a voice only needs the
    /// length. Its name, channels, frames and id are known from the start. `make` must give a clip of
    /// exactly this shape (asserted when it runs: fix the declared length).
    static AudioClipPtr deferred(std::string name, int channels, size_t frames,
                                 std::function<AudioClipPtr()> make);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return SampleRate; }
    Format format() const { return format_; }
    /// Sample frames (one value per channel each).
    size_t frames() const { return frames_; }
    /// Seconds: frames / 44100.
    double length() const { return static_cast<double>(frames_) / SampleRate; }
    bool empty() const { return frames_ == 0; }

    /// The sample of `channel` at `frame` in [-1, 1], whatever the storage. Both indices must be in range.
    float sample(size_t frame, int channel = 0) const;
    /// The stored values; only the one that matches format() is filled.
    const std::vector<float>& floatSamples() const { return made().float_; }
    const std::vector<int16_t>& int16Samples() const { return made().int16_; }
    /// Whether the samples exist yet (false only for a deferred clip that nothing has read).
    bool samplesMade() const;
    /// Every sample as interleaved 16-bit integers (the mixer's upload format).
    std::vector<int16_t> toInt16() const;
    /// Largest absolute sample value.
    float peak() const;
    /// Root mean square over all samples (0 for an empty clip).
    float rms() const;

    /// Unique per clip in the process; the mixer device keys its uploaded copies on it.
    uint64_t id() const { return id_; }

    AudioClip(std::string name, int channels, Format format, std::vector<float> f, std::vector<int16_t> i);

private:
    struct Pending;
    /// The clip that holds the samples: this one, or for a deferred clip the one its maker gave.
    const AudioClip& made() const;

    std::string name_;
    int channels_;
    Format format_;
    size_t frames_;
    std::vector<float> float_;
    std::vector<int16_t> int16_;
    uint64_t id_;
    std::shared_ptr<Pending> pending_; ///< set for deferred clips
};

} // namespace fb
