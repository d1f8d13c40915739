/*
 * Polls the toggles and sliders on every update instead of listening for changes, so while they
 * exist a volume set elsewhere lasts only until the next update.
 */
#include "services/SoundPlayer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace services {

fb::EngineLocal<SoundPlayer> SoundPlayer::instance;

void SoundPlayer::awake() {
    // There is no test for an earlier player: the newest one to wake takes over the handle.
    instance = this;
}

void SoundPlayer::update() {
    auto* soundToggle = SoundToggle.get();
    auto* soundSlider = SoundSlider.get();
    // A toggle that is off writes 0 and leaves the slider alone, so switching it on again restores
    // the slider's level.
    if (soundToggle && soundSlider)
        engine().system<fb::AudioSystem>().setListenerVolume(soundToggle->isOn() ? soundSlider->value()
                                                                                 : 0.0f);
    auto* musicToggle = MusicToggle.get();
    auto* musicSlider = MusicSlider.get();
    auto* music = MusicSource.get();
    if (musicToggle && musicSlider && music)
        music->setVolume(musicToggle->isOn() ? musicSlider->value() : 0.0f);
}

void SoundPlayer::reflect(fb::Reflection& r) {
    r.field("SoundToggle", SoundToggle);
    r.field("MusicToggle", MusicToggle);
    r.field("SoundSlider", SoundSlider);
    r.field("MusicSlider", MusicSlider);
    r.field("MusicSource", MusicSource);
    r.field("MatchCoinsSounds", MatchCoinsSounds);
    r.field("SearchingSounds", SearchingSounds);
    r.field("doneSounds", doneSounds);
    r.field("buttonsound", buttonsound);
}

} // namespace services
