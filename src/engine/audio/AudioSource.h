#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace fb {

class AudioSystem;

/// A sound source on an object: a clip with volume, loop, mute and play-on-awake, played by the
/// engine's AudioSystem (made on first play).
///
/// A source sounds as voices: its main clip (play(); at most one at a time) and any number of one-shots
/// layered over it (playOneShot()). What the source controls:
/// - play() starts the clip from its beginning, cutting off the main clip if it was playing; one-shots
///   go on. Changing the clip with setClip() does not touch what is already sounding: the new clip is
///   heard at the next play().
/// - pause() holds every voice of the source where it is; unPause() lets them go on. stop() ends them all.
/// - isPlaying() is true while any voice of the source sounds and is not paused (the listener's global
///   pause does not count). A clip sounds for its length in unscaled time, on any device.
/// - volume and mute apply at once to every voice, one-shots included (one-shot volume = volume × scale).
/// - playOnAwake: the clip starts every time the source becomes active and enabled (first at awake).
///   Default false: a source stays quiet until asked.
/// - Disabling the source or its object, or destroying it, stops its voices.
///
/// Bad data (no clip, an empty clip, a NaN volume, playing on an inactive object) is logged and plays
/// nothing; each kind of bad play request is logged once per source. Copies (instantiate) take the settings,
/// never the voices.
class AudioSource : public Component {
    FB_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);

    const AudioClipPtr& clip() const { return clip_; }
    void setClip(AudioClipPtr clip);
    /// 0..1, default 1. Values outside are clamped; NaN is logged and counts as 0.
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loop() const { return loop_; }
    /// Applies to the main clip at once: switched off, a looping clip ends at its next end.
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool mute() const { return mute_; }
    /// A muted source plays on silently (its voices keep their places).
    void setMute(bool mute) { mute_ = mute; }

    void play();
    void pause();
    void unPause();
    void stop();
    /// Plays `clip` once over whatever this source plays, at volume × `volumeScale` (clamped to 0..1).
    void playOneShot(AudioClipPtr clip, float volumeScale = 1);
    bool isPlaying() const;
    /// Seconds into the main clip while it sounds (paused included); 0 when it does not.
    double playbackPosition() const;

    /// By name from SoundBank::shared() (an unknown name is logged and plays nothing; "" clears).
    void setClipNamed(const std::string& name);
    void playOneShotNamed(const std::string& name, float volumeScale);

    void onEnable() override;
    void onDisable() override;

protected:
    /// Operations "Play", "Pause", "UnPause", "Stop", "PlayOneShot" (clip name, volume scale),
    /// "SetClip" (clip name), "SetVolume", "SetLoop", "SetMute"; fields "clip" (its name), "volume",
    /// "loop", "playOnAwake", "mute".
    void reflect(Reflection& r) override;

private:
    AudioSystem* audio() const;
    /// Whether a clip can start now; logs why not (once per kind of request for this source).
    bool canStart(const AudioClipPtr& clip, bool oneShot) const;

    AudioClipPtr clip_;
    std::string clipName_; ///< mirrors clip_ for the inspector
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool mute_ = false;
    uint64_t mainVoice_ = 0;
    mutable unsigned warned_ = 0;
};

} // namespace fb
