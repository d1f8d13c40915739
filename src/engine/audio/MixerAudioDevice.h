#pragma once
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace fb {

/// Sound output through SDL_mixer: 44.1 kHz stereo, one mixer channel per voice.
///
/// Only one instance may exist in a process at a time (SDL_mixer's channels are process-wide); open()
/// refuses a second one. Clips are uploaded on first play and kept while the clip lives. Main thread
/// only; no mixer callbacks are used, so nothing of ours runs on the audio thread.
class MixerAudioDevice : public AudioDevice {
public:
    /// Mixer channels, so voices that can sound at once; later voices stay silent (logged once).
    static constexpr int Channels = 48;

    /// Opens SDL audio and the mixer. Returns nullptr with `why` set when there is no real output: the
    /// SDL audio subsystem fails, the driver is "dummy", no device opens, or another instance is open.
    static std::unique_ptr<MixerAudioDevice> open(std::string& why);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    bool isNull() const override { return false; }
    std::string name() const override { return "SDL_mixer on " + driver_; }
    int start(const AudioClipPtr& clip, bool loop, float volume, bool paused) override;
    void setVolume(int handle, float volume) override;
    void setPaused(int handle, bool paused) override;
    void stop(int handle) override;

private:
    explicit MixerAudioDevice(std::string driver);
    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    void dropDeadChunks();
    bool valid(int handle) const {
        return handle >= 0 && handle < Channels && busy_[static_cast<size_t>(handle)];
    }

    struct Upload {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk;
    };
    std::string driver_;
    std::unordered_map<uint64_t, Upload> uploads_;
    std::vector<bool> busy_;
    bool warnedFull_ = false;
};

} // namespace fb
