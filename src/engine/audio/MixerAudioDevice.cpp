/*
 * Plays clips by handing each one to SDL_mixer as a WAV image in memory and using a channel number
 * as the voice's handle. open() brings up SDL audio and then the mixer, and the destructor undoes
 * this in reverse. start() picks a free channel, finds or uploads the chunk and begins playback;
 * the other calls act on that handle. A channel stays marked busy until stop(), even after its
 * sound has run out.
 */
#include "engine/audio/MixerAudioDevice.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace fb {

namespace {
/// SDL_mixer's channels belong to the process; one device owns them at a time.
bool mixerOwned = false;

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, static_cast<uint16_t>(v & 0xFFFF));
    put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}
void putTag(std::vector<uint8_t>& b, size_t at, const char* tag) {
    std::copy(tag, tag + 4, b.begin() + at);
}

/// The clip as a 16-bit PCM WAV image in memory; the mixer's loader converts it to the device format.
std::vector<uint8_t> wavImage(const AudioClip& clip) {
    std::vector<int16_t> pcm = clip.toInt16();
    uint32_t ch = static_cast<uint32_t>(clip.channels());
    // With 200 samples, data is 400, the size at offset 4 is 436 (everything after the first 8
    // bytes) and the whole image is 444 bytes.
    uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> w(44 + data);
    putTag(w, 0, "RIFF");
    put32(w, 4, 36 + data);
    putTag(w, 8, "WAVE");
    putTag(w, 12, "fmt ");
    put32(w, 16, 16);
    put16(w, 20, 1);
    put16(w, 22, static_cast<uint16_t>(ch));
    put32(w, 24, AudioClip::SampleRate);
    put32(w, 28, AudioClip::SampleRate * ch * 2);
    put16(w, 32, static_cast<uint16_t>(ch * 2));
    put16(w, 34, 16);
    putTag(w, 36, "data");
    put32(w, 40, data);
    for (size_t k = 0; k < pcm.size(); ++k)
        put16(w, 44 + k * 2, static_cast<uint16_t>(pcm[k]));
    return w;
}

int mixVolume(float v) {
    // The negated test sends NaN to 0 as well; values above 1 are capped, so 0.5 gives 64 and 2.0
    // gives 128.
    if (!(v > 0)) return 0;
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& why) {
    if (mixerOwned) {
        why = "the mixer is already in use by another engine in this process";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    std::string driver = current ? current : "";
    if (driver.empty() || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        why = "SDL audio driver \"" + (driver.empty() ? std::string("none") : driver) + "\" has no output";
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::SampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // The error text is read before the subsystem shuts down, and the shutdown balances the
        // SDL_InitSubSystem() above.
        why = std::string("no audio device opened: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    // Claimed only once the device has opened, so a failed attempt leaves the mixer free for a
    // later one.
    mixerOwned = true;
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(driver));
}

MixerAudioDevice::MixerAudioDevice(std::string driver)
    : driver_(std::move(driver)), busy_(static_cast<size_t>(Channels), false) {}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels stop before their chunks are freed, and the chunks are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (auto& [id, up] : uploads_)
        Mix_FreeChunk(up.chunk);
    uploads_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOwned = false;
}

Mix_Chunk* MixerAudioDevice::chunkFor(const AudioClipPtr& clip) {
    if (auto it = uploads_.find(clip->id()); it != uploads_.end()) return it->second.chunk;
    std::vector<uint8_t> wav = wavImage(*clip);
    // The RWops reads wav in place, so wav must live until the load returns; the 1 makes the
    // loader close the RWops itself.
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::warn("Audio: clip \"" + clip->name() + "\" could not be given to the mixer (" + Mix_GetError() +
                  "); it plays silently");
        return nullptr;
    }
    uploads_.emplace(clip->id(), Upload{clip, chunk});
    return chunk;
}

// Runs on each start() with a non-empty clip, so a dead clip's chunk stays in memory until the
// next such call.
void MixerAudioDevice::dropDeadChunks() {
    // A clip that no one holds any more is not playing (voices hold their clip), so its chunk can go.
    std::erase_if(uploads_, [](auto& kv) {
        if (!kv.second.clip.expired()) return false;
        Mix_FreeChunk(kv.second.chunk);
        return true;
    });
}

int MixerAudioDevice::start(const AudioClipPtr& clip, bool loop, float volume, bool paused) {
    if (!clip || clip->empty()) return -1;
    dropDeadChunks();
    auto free = std::find(busy_.begin(), busy_.end(), false);
    if (free == busy_.end()) {
        if (!warnedFull_)
            Log::warn("Audio: all " + std::to_string(Channels) +
                      " mixer channels are busy; further sounds are silent until one ends");
        warnedFull_ = true;
        return -1;
    }
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return -1;
    int ch = static_cast<int>(free - busy_.begin());
    // A voice that starts paused must not be heard for even one buffer before the pause lands.
    Mix_Volume(ch, paused ? 0 : mixVolume(volume));
    // The channel is marked busy only after this succeeds, so a failure leaves it free for the
    // next voice.
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::warn("Audio: the mixer could not play \"" + clip->name() + "\" (" + Mix_GetError() + ")");
        return -1;
    }
    // The real volume is set once the pause holds, so a later resume is heard at the right level.
    if (paused) {
        Mix_Pause(ch);
        Mix_Volume(ch, mixVolume(volume));
    }
    *free = true;
    return ch;
}

void MixerAudioDevice::setVolume(int handle, float volume) {
    // start() returns -1 for a silent voice; valid() must turn it away, since SDL_mixer takes -1
    // to mean all channels.
    if (valid(handle)) Mix_Volume(handle, mixVolume(volume));
}

void MixerAudioDevice::setPaused(int handle, bool paused) {
    if (!valid(handle)) return;
    if (paused)
        Mix_Pause(handle);
    else
        Mix_Resume(handle);
}

void MixerAudioDevice::stop(int handle) {
    if (!valid(handle)) return;
    Mix_HaltChannel(handle);
    busy_[static_cast<size_t>(handle)] = false;
}

} // namespace fb
