#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <cstdint>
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
/// Voices: at most MaxVoices sound at once. A start beyond that cuts off the oldest voice that does not
/// loop (the oldest of all when every one loops) and logs one warning line for the system's life.
///
/// Observation: every start of a voice is recorded (played(), newest last, the last 4096 kept), and
/// voices() lists what sounds now, with the volume that reaches the device.
///
/// Steady play allocates nothing here: voices and the play record live in storage made with the system,
/// and a start copies the clip handle and the source's path into a fixed slot. Only reading the record
/// (played(), voices()) builds strings. A clip's first play may make its samples (AudioClip::deferred).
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
    /// The record, oldest first, built when asked (it allocates: for tests and tools, not for frames).
    std::vector<PlayEvent> played() const;
    /// How many recorded starts were of the clip named `clip`. Allocates nothing.
    int playCount(std::string_view clip) const;
    void clearPlayed();
    static constexpr size_t PlayedKept = 4096;
    /// Voices that sound at once; more starts cut off the oldest (see the class comment).
    static constexpr size_t MaxVoices = 32;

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

    /// One start in the record. The path is kept as text when it fits, else read from the source
    /// when the record is read ("" if the source is gone by then).
    struct PlayRecord {
        static constexpr size_t PathChars = 96;
        AudioClipPtr clip;
        Ref<AudioSource> source;
        char path[PathChars];
        uint16_t pathLength = 0; ///< PathChars + 1 when the path did not fit
        bool oneShot = false;
        bool loop = false;
        float volume = 0;
        float heard = 0;
        double at = 0;
        uint64_t frame = 0;
    };
    void record(AudioSource& source, const Voice& v, float heard);
    /// Makes room for one more voice: cuts off the oldest (non-looping first) when MaxVoices sound.
    void makeRoomForVoice();

    float heardVolume(const Voice& v) const;
    void sync(Voice& v);
    void endVoice(Voice& v);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    std::vector<PlayRecord> played_; ///< ring of PlayedKept slots
    size_t playedNext_ = 0;          ///< slot of the next start
    size_t playedCount_ = 0;         ///< filled slots (at most PlayedKept)
    bool warnedVoiceCap_ = false;
    double lastRealtime_;
    VoiceId nextId_ = 1;
    float listener_ = 1;
    bool paused_ = false;
};

} // namespace fb
