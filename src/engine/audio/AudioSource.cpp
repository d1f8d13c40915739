/*
 * Turns a source's settings and play requests into voices held by the AudioSystem. The source
 * keeps its clip, its settings and the id of its main voice, while position and pause state live
 * in the system, which reads volume and mute back from the source whenever it works out a level.
 * Starts pass canStart() and then reach the system through engine().system(); the other calls use
 * audio() and do nothing when it gives null.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace fb {

// mainVoice_ and warned_ are left at their defaults, so a copy cannot stop or loop the original's
// voice and logs its own warnings.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip_(o.clip_), clipName_(o.clipName_), volume_(o.volume_), loop_(o.loop_),
      playOnAwake_(o.playOnAwake_), mute_(o.mute_) {}

AudioSystem* AudioSource::audio() const {
    return engine().findSystem<AudioSystem>();
}

void AudioSource::setClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    // Read from clip_, because the moved-from parameter is null by now.
    clipName_ = clip_ ? clip_->name() : std::string();
}

void AudioSource::setVolume(float volume) {
    // NaN has to be caught before the clamp: its comparisons are all false, so std::clamp would
    // hand it through.
    if (std::isnan(volume)) {
        Log::warn("AudioSource on \"" + gameObject().path() + "\": volume NaN; using 0");
        volume = 0;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    // mainVoice_ may name a voice that has already ended; ids are not reused, so the call then
    // matches nothing.
    if (AudioSystem* a = audio(); a && mainVoice_) a->setVoiceLoop(mainVoice_, loop);
}

bool AudioSource::canStart(const AudioClipPtr& clip, bool oneShot) const {
    // The null test comes first because the next one dereferences the clip.
    int reason = !clip ? 0 : clip->empty() ? 1 : !isActiveAndEnabled() ? 2 : -1;
    if (reason < 0) return true;
    // Each kind of bad request is reported once per source, so a scene that repeats it does not flood the
    // log.
    unsigned bit = 1u << (reason * 2 + (oneShot ? 1 : 0));
    // Each reason owns two bits, one for play() and one for playOneShot(). An empty clip (reason
    // 1) sets bit 1 << 2 = 4 from play() and 1 << 3 = 8 from playOneShot(), so each is logged
    // separately.
    if (warned_ & bit) return false;
    warned_ |= bit;
    std::string where =
        "AudioSource on \"" + gameObject().path() + "\": " + (oneShot ? "playOneShot" : "play");
    if (reason == 0)
        Log::warn(where + " without a clip; nothing plays");
    else if (reason == 1)
        Log::warn(where + " of the empty clip \"" + clip->name() + "\"; nothing plays");
    else
        Log::warn(where + " while the source or its object is inactive; nothing plays");
    return false;
}

void AudioSource::play() {
    if (!canStart(clip_, false)) return;
    AudioSystem& a = engine().system<AudioSystem>();
    // Stopping the old main voice first also frees its slot, so a restart with all voices in use
    // need not cut off another sound.
    if (mainVoice_) a.stopVoice(mainVoice_);
    mainVoice_ = a.startVoice(*this, clip_, loop_, 1, false);
}

void AudioSource::pause() {
    if (AudioSystem* a = audio()) a->pauseVoicesOf(*this, true);
}

void AudioSource::unPause() {
    if (AudioSystem* a = audio()) a->pauseVoicesOf(*this, false);
}

void AudioSource::stop() {
    if (AudioSystem* a = audio()) a->stopVoicesOf(*this);
    mainVoice_ = 0;
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!canStart(clip, true)) return;
    // Negative and NaN scales both fail the comparison and give 0; the one-shot still starts and
    // runs silently for its length.
    float scale = volumeScale > 0 ? std::min(volumeScale, 1.0f) : 0.0f;
    engine().system<AudioSystem>().startVoice(*this, std::move(clip), false, scale, true);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = audio();
    return a && a->anyPlaying(*this);
}

double AudioSource::playbackPosition() const {
    AudioSystem* a = audio();
    // A main voice that ended by itself leaves its id in mainVoice_; the lookup then gives null
    // and the position reads 0.
    const auto* v = a && mainVoice_ ? a->findVoice(mainVoice_) : nullptr;
    return v ? v->position : 0;
}

void AudioSource::setClipNamed(const std::string& name) {
    setClip(name.empty() ? nullptr : SoundBank::shared().clip(name));
}

void AudioSource::playOneShotNamed(const std::string& name, float volumeScale) {
    // An unknown name ends here, so it does not use up canStart()'s single warning about a missing
    // clip.
    if (AudioClipPtr c = SoundBank::shared().clip(name)) playOneShot(std::move(c), volumeScale);
}

void AudioSource::onEnable() {
    // Testing clip_ here keeps a play-on-awake source without a clip from logging a warning.
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::reflect(Reflection& r) {
    r.op("Play", this, &AudioSource::play);
    r.op("Pause", this, &AudioSource::pause);
    r.op("UnPause", this, &AudioSource::unPause);
    r.op("Stop", this, &AudioSource::stop);
    r.op("PlayOneShot", this, &AudioSource::playOneShotNamed);
    r.op("SetClip", this, &AudioSource::setClipNamed);
    r.op("SetVolume", this, &AudioSource::setVolume);
    r.op("SetLoop", this, &AudioSource::setLoop);
    r.op("SetMute", this, &AudioSource::setMute);
    r.field("clip", clipName_);
    r.field("volume", volume_);
    r.field("loop", loop_);
    r.field("playOnAwake", playOnAwake_);
    r.field("mute", mute_);
}

} // namespace fb
