#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace services {

/// The menu's sounds: the music bed and the sources that the menu buttons and the opponent search play.
/// Every frame it sets the overall listener volume from the sound toggle and slider, and the music's
/// volume from the music toggle and slider. The toggles and sliders are not stored: they start as the
/// scene sets them.
///
/// Published as `instance` when created and not cleared when its scene unloads: users test that it
/// still exists. A missing toggle or slider leaves that volume where it is.
class SoundPlayer : public fb::Component {
    FB_COMPONENT_AS(SoundPlayer, "_Sound_player")
public:
    static fb::EngineLocal<SoundPlayer> instance;

    fb::Ref<fb::ui::Toggle> SoundToggle;
    fb::Ref<fb::ui::Toggle> MusicToggle;
    fb::Ref<fb::ui::Slider> SoundSlider;
    fb::Ref<fb::ui::Slider> MusicSlider;
    fb::Ref<fb::AudioSource> MusicSource;
    fb::Ref<fb::AudioSource> MatchCoinsSounds;
    fb::Ref<fb::AudioSource> SearchingSounds;
    fb::Ref<fb::AudioSource> doneSounds;
    fb::Ref<fb::AudioSource> buttonsound;

    void awake() override;
    void update() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace services
