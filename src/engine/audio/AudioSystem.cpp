/*
 * Keeps the list of sounding voices, moves each along by the engine's clock and mirrors the result
 * to an output device. startVoice() makes room, starts the device voice, records the start and
 * appends to voices_; beginFrame() advances positions and drops ended voices; endFrame() sends the
 * volume and pause changes of the frame. Playback state comes from voices_ and not from the
 * device, so a voice with handle -1 still runs its full length. voices_ stays in start order,
 * which the choice of the voice to cut off depends on.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {
void warnNullDevice(const std::string& why) {
    Log::warn("Audio: no output device (" + why + "); sounds play silently on the null audio device");
}

/// Writes the object's path ("Board/Striker") into `out` without building a string; returns its length,
/// or cap + 1 (nothing written) when it does not fit in `cap` characters.
size_t writePath(const GameObject& object, char* out, size_t cap) {
    // The first walk up the parents only measures, the second fills from the right end, since the
    // leaf is met first. "Board/Striker" needs 5 + 1 + 7 = 13 characters: "Striker" lands at 6,
    // the slash at 5, "Board" at 0. No terminator is written.
    size_t len = 0;
    for (const GameObject* g = &object; g; g = g->parent())
        len += g->name().size() + (g->parent() ? 1 : 0);
    if (len > cap) return cap + 1;
    size_t end = len;
    for (const GameObject* g = &object; g; g = g->parent()) {
        const std::string& name = g->name();
        end -= name.size();
        std::copy(name.begin(), name.end(), out + end);
        if (g->parent()) out[--end] = '/';
    }
    return len;
}
} // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), lastRealtime_(engine.time().realtimeSinceStartup()) {
    // makeRoomForVoice() runs before each append, so this capacity is never exceeded and voices_
    // does not reallocate.
    voices_.reserve(MaxVoices);
    played_.resize(PlayedKept);
    std::string why;
    device_ = MixerAudioDevice::open(why);
    if (device_) {
        Log::debug("Audio: " + device_->name() + ", 44100 Hz stereo");
    } else {
        warnNullDevice(why);
        device_ = std::make_unique<NullAudioDevice>();
    }
}

// The voices are stopped here, while device_ still exists.
AudioSystem::~AudioSystem() {
    for (Voice& v : voices_)
        device_->stop(v.handle);
}

// Voices keep their positions and only lose their handles, which belonged to the old device and
// mean nothing to the new one.
void AudioSystem::useNullDevice(const std::string& reason) {
    if (device_->isNull()) return;
    for (Voice& v : voices_) {
        device_->stop(v.handle);
        v.handle = -1;
    }
    device_ = std::make_unique<NullAudioDevice>();
    warnNullDevice(reason);
}

void AudioSystem::setListenerVolume(float volume) {
    // Written as "> 0" so that NaN fails the test and gives 0. Voices pick up the new value at
    // their next sync(), at the latest in endFrame().
    listener_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

void AudioSystem::setPaused(bool paused) {
    paused_ = paused;
    for (Voice& v : voices_)
        sync(v);
}

// Leaves pausing out: source volume 0.8, scale 0.5 and listener 0.5 give 0.2 even while the voice
// is held.
float AudioSystem::heardVolume(const Voice& v) const {
    const AudioSource* src = v.source.get();
    if (!src || src->mute()) return 0;
    return listener_ * src->volume() * v.scale;
}

// Calls the device only for values that differ from what was last sent. The voice's own pause and
// the global one are combined here, so lifting one leaves the voice held if the other is still
// set.
void AudioSystem::sync(Voice& v) {
    float heard = heardVolume(v);
    bool paused = v.paused || paused_;
    if (heard != v.sentVolume) device_->setVolume(v.handle, heard);
    if (paused != v.sentPaused) device_->setPaused(v.handle, paused);
    v.sentVolume = heard;
    v.sentPaused = paused;
}

// Ends only the device side; the caller must also remove the voice from voices_.
void AudioSystem::endVoice(Voice& v) {
    device_->stop(v.handle);
    v.handle = -1;
}

void AudioSystem::beginFrame() {
    // Differences of the double clock, so long loops do not drift by float rounding of the frame time.
    double now = engine_.time().realtimeSinceStartup();
    double dt = std::max(0.0, now - lastRealtime_);
    // Moves on during a pause as well, otherwise the whole paused time would be added in one jump
    // on resuming.
    lastRealtime_ = now;
    std::erase_if(voices_, [&](Voice& v) {
        if (!v.source) { // its source was destroyed without being disabled first
            endVoice(v);
            return true;
        }
        if (paused_ || v.paused) return false;
        v.position += dt;
        // Half a sample of slack, so sums of frame times that round just below a clip's length still end it.
        const double slack = 0.5 / AudioClip::SampleRate;
        double len = v.clip->length();
        if (v.position + slack < len) return false;
        if (!v.loop) {
            endVoice(v);
            return true;
        }
        // Subtracts whole passes, so a long frame may skip several: at 5.0 s in a 2 s clip, 2
        // passes go and 1.0 s remains. The slack can count a pass just before its end, which would
        // leave a tiny negative position, hence the max. The length is above 0 because
        // startVoice() refuses empty clips.
        v.position = std::max(0.0, v.position - len * std::floor((v.position + slack) / len));
        if (!v.handleLoops) {
            // Loop was switched on after the device voice started as a single pass: start it again looping.
            device_->stop(v.handle);
            // Stored as already sent, so the next sync() does not repeat it. Paused voices
            // returned earlier, so this one starts unpaused.
            v.sentVolume = heardVolume(v);
            v.sentPaused = false;
            v.handle = device_->start(v.clip, true, v.sentVolume, false);
            // Set even if the start gave -1, so a failed start is not tried again at each pass.
            v.handleLoops = true;
        }
        return false;
    });
}

void AudioSystem::endFrame() {
    for (Voice& v : voices_)
        sync(v);
}

AudioSystem::VoiceId AudioSystem::startVoice(AudioSource& source, AudioClipPtr clip, bool loop, float scale,
                                             bool oneShot) {
    FB_ASSERT(clip && !clip->empty(), "startVoice needs a clip with samples; AudioSource checks this first");
    makeRoomForVoice();
    Voice v;
    // Ids begin at 1, so 0 never names a voice.
    v.id = nextId_++;
    v.source = Ref<AudioSource>(&source);
    v.clip = std::move(clip);
    v.loop = loop;
    v.oneShot = oneShot;
    v.scale = scale;
    float heard = heardVolume(v);
    // A start during the global pause is made paused and begins to advance once that is lifted. If
    // the device returns -1, the voice is kept and runs silently.
    v.handle = device_->start(v.clip, loop, heard, paused_);
    v.handleLoops = loop;
    v.sentVolume = heard;
    v.sentPaused = paused_;

    // Must come before the move below, which empties v.
    record(source, v, heard);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::makeRoomForVoice() {
    if (voices_.size() < MaxVoices) return;
    if (!warnedVoiceCap_) {
        warnedVoiceCap_ = true;
        Log::warn("Audio: more than " + std::to_string(MaxVoices) +
                  " voices at once; each new sound cuts off the oldest one (looping sounds last)");
    }
    // Looping voices are usually music or ambience, which would not come back; a cut one-shot is short.
    auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (victim == voices_.end()) victim = voices_.begin();
    endVoice(*victim);
    voices_.erase(victim);
}

// Overwrites the oldest slot once the ring is full. A slot shares ownership of its clip, which
// therefore stays in memory until the slot is reused or cleared.
void AudioSystem::record(AudioSource& source, const Voice& v, float heard) {
    PlayRecord& r = played_[playedNext_];
    r.clip = v.clip;
    r.source = v.source;
    r.pathLength = static_cast<uint16_t>(writePath(source.gameObject(), r.path, PlayRecord::PathChars));
    r.oneShot = v.oneShot;
    r.loop = v.loop;
    r.volume = source.volume() * v.scale;
    r.heard = heard;
    r.at = engine_.time().unscaledTime();
    r.frame = engine_.time().frameCount();
    playedNext_ = (playedNext_ + 1) % PlayedKept;
    playedCount_ = std::min(playedCount_ + 1, PlayedKept);
}

std::vector<AudioSystem::PlayEvent> AudioSystem::played() const {
    std::vector<PlayEvent> out;
    out.reserve(playedCount_);
    // The oldest filled slot: with 3 starts, next 3 and count 3 give slot 0; in a full ring with
    // next 10 it is slot 10.
    size_t first = (playedNext_ + PlayedKept - playedCount_) % PlayedKept;
    for (size_t i = 0; i < playedCount_; ++i) {
        const PlayRecord& r = played_[(first + i) % PlayedKept];
        PlayEvent e;
        e.clip = r.clip->name();
        // A path too long for the slot is read from the live object, so it shows where the object
        // is now, not where it was at the start.
        if (r.pathLength <= PlayRecord::PathChars)
            e.source.assign(r.path, r.pathLength);
        else if (const AudioSource* s = r.source.get())
            e.source = s->gameObject().path();
        e.oneShot = r.oneShot;
        e.loop = r.loop;
        e.volume = r.volume;
        e.heard = r.heard;
        e.at = r.at;
        e.frame = r.frame;
        out.push_back(std::move(e));
    }
    return out;
}

void AudioSystem::clearPlayed() {
    for (PlayRecord& r : played_) {
        // Resetting the counters alone would not do: playCount() looks at every slot and skips
        // those without a clip.
        r.clip.reset();
        r.source.reset();
    }
    playedNext_ = 0;
    playedCount_ = 0;
}

// An id whose voice has already ended matches nothing, so the call has no effect.
void AudioSystem::stopVoice(VoiceId id) {
    std::erase_if(voices_, [&](Voice& v) {
        if (v.id != id) return false;
        endVoice(v);
        return true;
    });
}

void AudioSystem::stopVoicesOf(const AudioSource& source) {
    std::erase_if(voices_, [&](Voice& v) {
        if (v.source.get() != &source) return false;
        endVoice(v);
        return true;
    });
}

// Marks only the voices that exist now; one started later by the same source is not held. The
// device hears of it at once through sync().
void AudioSystem::pauseVoicesOf(const AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (v.source.get() == &source) {
            v.paused = paused;
            sync(v);
        }
}

// No device call is needed. Switched on, beginFrame() restarts a single-pass handle at the clip's
// end; switched off, it stops the looping handle there.
void AudioSystem::setVoiceLoop(VoiceId id, bool loop) {
    for (Voice& v : voices_)
        if (v.id == id) v.loop = loop;
}

// Looks at the voice's own pause only, so a source still counts as playing during the global
// pause.
bool AudioSystem::anyPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == &source && !v.paused; });
}

// The pointer goes into voices_, where removing a voice shifts the later ones, so use it before
// any voice starts or ends.
const AudioSystem::Voice* AudioSystem::findVoice(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

int AudioSystem::playCount(std::string_view clip) const {
    int n = 0;
    for (const PlayRecord& r : played_)
        n += r.clip && r.clip->name() == clip ? 1 : 0;
    return n;
}

std::vector<AudioSystem::VoiceInfo> AudioSystem::voices() const {
    std::vector<VoiceInfo> out;
    for (const Voice& v : voices_) {
        VoiceInfo i;
        i.clip = v.clip->name();
        if (const AudioSource* s = v.source.get()) i.source = s->gameObject().path();
        i.oneShot = v.oneShot;
        i.loop = v.loop;
        i.paused = v.paused || paused_;
        i.position = v.position;
        // Reads i.paused, so that must be set first; heardVolume() does not know about pauses.
        i.volume = i.paused ? 0 : heardVolume(v);
        out.push_back(std::move(i));
    }
    return out;
}

} // namespace fb
