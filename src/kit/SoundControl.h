#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"

namespace kit {

/// The match's sound clips and sources. Published as `instance` when created. Clips and sources are
/// designer values; a missing one plays nothing.
class SoundControl : public fb::Component {
    FB_COMPONENT_AS(SoundControl, "_Sound_cntrol")
public:
    static fb::EngineLocal<SoundControl> instance;

    /// Two bodies touching.
    fb::AudioClipPtr Coin_Coin_Collision;
    /// A body against a wall.
    fb::AudioClipPtr Coin_wall_Collision;
    /// Not played by the match.
    fb::AudioClipPtr Coins_ScrollSound;
    /// A disc pocketed.
    fb::AudioClipPtr PockecSound;
    /// A foul.
    fb::AudioClipPtr FaultSound;
    /// Shared rolling and shot sound.
    fb::Ref<fb::AudioSource> CollisionAudioSource;
    /// Pocket and foul sounds.
    fb::Ref<fb::AudioSource> pockingSoundAudioSource;
    /// Played by the match display when the result is shown.
    fb::Ref<fb::AudioSource> ResultAudioSource;
    /// Not played by the match.
    fb::Ref<fb::AudioSource> CoinScrollAudioSource;

    void awake() override;

    /// `Coin_wall_Collision` once on `CollisionAudioSource`, layered over what plays.
    void PlayWallHitSound();
    /// `Coin_Coin_Collision` as the clip of `CollisionAudioSource`, played.
    void PlayBallHitSound();
    /// `PockecSound` on `pockingSoundAudioSource`.
    void PlaySuccessSound();
    /// `FaultSound` on `pockingSoundAudioSource`.
    void PlayFailedSound();

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace kit
