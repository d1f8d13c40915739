#pragma once
#include "engine/audio/AudioDevice.h"

namespace fb {

/// The device of headless runs and machines without sound output: it hears nothing and never fails.
/// Voices still play for their length in the AudioSystem, so isPlaying and the play record hold.
class NullAudioDevice : public AudioDevice {
public:
    bool isNull() const override { return true; }
    std::string name() const override { return "null"; }
    int start(const AudioClipPtr&, bool, float, bool) override { return -1; }
    void setVolume(int, float) override {}
    void setPaused(int, bool) override {}
    void stop(int) override {}
};

} // namespace fb
