/*
 * Plays the match's sounds on request, each call doing nothing when its source or clip is missing.
 * `awake` publishes the component as `instance`, and `reflect` exposes the clips, sources and play
 * operations by name.
 */
#include "kit/SoundControl.h"

#include "engine/audio/AudioFields.h"

namespace kit {

fb::EngineLocal<SoundControl> SoundControl::instance;

void SoundControl::awake() {
    instance = this;
}

void SoundControl::PlayWallHitSound() {
    if (auto* s = CollisionAudioSource.get(); s && Coin_wall_Collision) s->playOneShot(Coin_wall_Collision);
}

void SoundControl::PlayBallHitSound() {
    if (auto* s = CollisionAudioSource.get(); s && Coin_Coin_Collision) {
        // This replaces the source's current clip, unlike the wall hit, which leaves the clip
        // alone. Other users of the shared source must set their own clip again before playing.
        s->setClip(Coin_Coin_Collision);
        s->play();
    }
}

void SoundControl::PlaySuccessSound() {
    // Pocket and foul sounds share one source, so whichever is asked for last takes over its clip.
    if (auto* s = pockingSoundAudioSource.get(); s && PockecSound) {
        s->setClip(PockecSound);
        s->play();
    }
}

void SoundControl::PlayFailedSound() {
    if (auto* s = pockingSoundAudioSource.get(); s && FaultSound) {
        s->setClip(FaultSound);
        s->play();
    }
}

void SoundControl::reflect(fb::Reflection& r) {
    r.op("PlayWallHitSound", this, &SoundControl::PlayWallHitSound);
    r.op("PlayBallHitSound", this, &SoundControl::PlayBallHitSound);
    r.op("PlaySuccessSound", this, &SoundControl::PlaySuccessSound);
    r.op("PlayFailedSound", this, &SoundControl::PlayFailedSound);
    fb::clipField(r, "Coin_Coin_Collision", Coin_Coin_Collision);
    fb::clipField(r, "Coin_wall_Collision", Coin_wall_Collision);
    fb::clipField(r, "Coins_ScrollSound", Coins_ScrollSound);
    fb::clipField(r, "PockecSound", PockecSound);
    fb::clipField(r, "FaultSound", FaultSound);
    r.field("CollisionAudioSource", CollisionAudioSource);
    r.field("pockingSoundAudioSource", pockingSoundAudioSource);
    r.field("ResultAudioSource", ResultAudioSource);
    r.field("CoinScrollAudioSource", CoinScrollAudioSource);
}

} // namespace kit
