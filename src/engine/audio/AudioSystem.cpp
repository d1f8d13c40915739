#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {
void warnNullDevice(const std::string& why) {
    Log::warn("Audio: no output device (" + why + "); sounds play silently on the null audio device");
}
} // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), lastRealtime_(engine.time().realtimeSinceStartup()) {
    std::string why;
    device_ = MixerAudioDevice::open(why);
    if (device_) {
        Log::debug("Audio: " + device_->name() + ", 44100 Hz stereo");
    } else {
        warnNullDevice(why);
        device_ = std::make_unique<NullAudioDevice>();
    }
}

AudioSystem::~AudioSystem() {
    for (Voice& v : voices_)
        device_->stop(v.handle);
}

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
    listener_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

void AudioSystem::setPaused(bool paused) {
    paused_ = paused;
    for (Voice& v : voices_)
        sync(v);
}

float AudioSystem::heardVolume(const Voice& v) const {
    const AudioSource* src = v.source.get();
    if (!src || src->mute()) return 0;
    return listener_ * src->volume() * v.scale;
}

void AudioSystem::sync(Voice& v) {
    float heard = heardVolume(v);
    bool paused = v.paused || paused_;
    if (heard != v.sentVolume) device_->setVolume(v.handle, heard);
    if (paused != v.sentPaused) device_->setPaused(v.handle, paused);
    v.sentVolume = heard;
    v.sentPaused = paused;
}

void AudioSystem::endVoice(Voice& v) {
    device_->stop(v.handle);
    v.handle = -1;
}

void AudioSystem::beginFrame() {
    // Differences of the double clock, so long loops do not drift by float rounding of the frame time.
    double now = engine_.time().realtimeSinceStartup();
    double dt = std::max(0.0, now - lastRealtime_);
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
        v.position = std::max(0.0, v.position - len * std::floor((v.position + slack) / len));
        if (!v.handleLoops) {
            // Loop was switched on after the device voice started as a single pass: start it again looping.
            device_->stop(v.handle);
            v.sentVolume = heardVolume(v);
            v.sentPaused = false;
            v.handle = device_->start(v.clip, true, v.sentVolume, false);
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
    Voice v;
    v.id = nextId_++;
    v.source = Ref<AudioSource>(&source);
    v.clip = std::move(clip);
    v.loop = loop;
    v.oneShot = oneShot;
    v.scale = scale;
    float heard = heardVolume(v);
    v.handle = device_->start(v.clip, loop, heard, paused_);
    v.handleLoops = loop;
    v.sentVolume = heard;
    v.sentPaused = paused_;

    PlayEvent e;
    e.clip = v.clip->name();
    e.source = source.gameObject().path();
    e.oneShot = oneShot;
    e.loop = loop;
    e.volume = source.volume() * scale;
    e.heard = heard;
    e.at = engine_.time().unscaledTime();
    e.frame = engine_.time().frameCount();
    played_.push_back(std::move(e));
    while (played_.size() > PlayedKept)
        played_.pop_front();

    voices_.push_back(std::move(v));
    return voices_.back().id;
}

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

void AudioSystem::pauseVoicesOf(const AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (v.source.get() == &source) {
            v.paused = paused;
            sync(v);
        }
}

void AudioSystem::setVoiceLoop(VoiceId id, bool loop) {
    for (Voice& v : voices_)
        if (v.id == id) v.loop = loop;
}

bool AudioSystem::anyPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == &source && !v.paused; });
}

const AudioSystem::Voice* AudioSystem::findVoice(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

int AudioSystem::playCount(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(played_.begin(), played_.end(), [&](const PlayEvent& e) { return e.clip == clip; }));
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
        i.volume = i.paused ? 0 : heardVolume(v);
        out.push_back(std::move(i));
    }
    return out;
}

} // namespace fb
