#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

class Engine;
class AudioSource;

/// The engine's sound: every playing voice, the listener and the output device.
///
/// Device: made with the system, SDL_mixer when a real output exists. With SDL_AUDIODRIVER=dummy (tests,
/// headless runs), no device, or a mixer already held by another engine in the process, it uses the null
/// device and logs one warning line that starts with "Audio: no output device". Nothing else changes:
/// every call works on either device.
///
/// Time: voices advance by the engine's unscaled frame time (beginFrame), never by the wall clock, so a
/// clip "plays" for its length in frames on any device and the time scale does not slow it (a paused
/// game mutes itself through the listener volume). A voice that ends is gone before the frame's
/// components run. With a real device the mixer plays along; its audio thread is never consulted.
///
/// Observation: every start of a voice is recorded (played(), newest last, the last 4096 kept), and
/// voices() lists what sounds now, with the volume that reaches the device.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Voices advance before anything else of the frame runs.
    int order() const override { return -100; }
    void beginFrame() override;
    /// Sends the frame's volume and pause changes to the device.
    void endFrame() override;

    // --- Device ----------------------------------------------------------------------------------
    bool isNullDevice() const { return device_->isNull(); }
    /// "SDL_mixer on pulseaudio", or "null".
    std::string deviceName() const { return device_->name(); }
    /// Drops the real device (if any) for the null one, logging `reason`; voices play on silently.
    void useNullDevice(const std::string& reason);

    // --- Listener --------------------------------------------------------------------------------
    /// Scales every voice: 0 silences all, 1 is full. Clamped to [0, 1]; NaN counts as 0.
    void setListenerVolume(float volume);
    float listenerVolume() const { return listener_; }
    /// Pauses every voice where it is (and holds its position) until resumed.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // --- What was played -------------------------------------------------------------------------
    struct PlayEvent {
        std::string clip;   ///< the clip's name
        std::string source; ///< path of the source's object ("Board/Striker")
        bool oneShot = false;
        bool loop = false;
        float volume = 0;   ///< source volume × one-shot scale (before mute and listener)
        float heard = 0;    ///< what reached the device: × listener, 0 when muted
        double at = 0;      ///< unscaled seconds since the engine started
        uint64_t frame = 0; ///< engine frame count when it started
    };
    const std::deque<PlayEvent>& played() const { return played_; }
    /// How many recorded starts were of the clip named `clip`.
    int playCount(std::string_view clip) const;
    void clearPlayed() { played_.clear(); }
    static constexpr size_t PlayedKept = 4096;

    struct VoiceInfo {
        std::string clip, source;
        bool oneShot = false, loop = false, paused = false;
        double position = 0; ///< seconds into the clip
        float volume = 0;    ///< what reaches the device now (listener, mute and pause included)
    };
    /// Every voice that has not ended, oldest first.
    std::vector<VoiceInfo> voices() const;

private:
    friend class AudioSource;
    using VoiceId = uint64_t;
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        AudioClipPtr clip;
        bool loop = false, oneShot = false, paused = false;
        float scale = 1;
        double position = 0;
        int handle = -1;
        bool handleLoops = false;
        float sentVolume = -1;
        bool sentPaused = false;
    };

    // For AudioSource: a source's voices are its main clip (at most one) and its one-shots.
    VoiceId startVoice(AudioSource& source, AudioClipPtr clip, bool loop, float scale, bool oneShot);
    void stopVoice(VoiceId id);
    void stopVoicesOf(const AudioSource& source);
    void pauseVoicesOf(const AudioSource& source, bool paused);
    void setVoiceLoop(VoiceId id, bool loop);
    bool anyPlaying(const AudioSource& source) const;
    const Voice* findVoice(VoiceId id) const;

    float heardVolume(const Voice& v) const;
    void sync(Voice& v);
    void endVoice(Voice& v);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    std::deque<PlayEvent> played_;
    double lastRealtime_;
    VoiceId nextId_ = 1;
    float listener_ = 1;
    bool paused_ = false;
};

} // namespace fb
