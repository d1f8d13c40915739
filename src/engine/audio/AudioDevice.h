#pragma once
#include "engine/audio/AudioClip.h"

#include <string>

namespace fb {

/// Where the AudioSystem's voices are heard. The system keeps every voice's position and state itself
/// (in the engine's unscaled time), so a device only makes sound: a device that cannot start a voice
/// leaves it silent, and playback state stays the same on every device.
///
/// Handles are the device's own; -1 means "no device voice" and every call accepts it.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// True when nothing is heard (headless runs, no device).
    virtual bool isNull() const = 0;
    /// "SDL_mixer on pulseaudio" or "null".
    virtual std::string name() const = 0;
    /// Starts `clip` from its beginning at `volume` (0..1), paused or not; returns a handle or -1.
    virtual int start(const AudioClipPtr& clip, bool loop, float volume, bool paused) = 0;
    virtual void setVolume(int handle, float volume) = 0;
    virtual void setPaused(int handle, bool paused) = 0;
    /// Ends the voice; the handle is free afterwards.
    virtual void stop(int handle) = 0;
};

} // namespace fb
