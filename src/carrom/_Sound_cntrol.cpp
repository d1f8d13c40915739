/*
 * Plays the board's collision, pocket and foul sounds through two shared audio sources. `awake`
 * publishes the component as `instance`, through which other components reach its clips and
 * sources. A play method first checks that both its source and its clip are set, so an unassigned
 * one turns the call into a no-op.
 */
#include "carrom/_Sound_cntrol.h"

#include "engine/audio/AudioFields.h"

namespace carrom {

fb::EngineLocal<_Sound_cntrol> _Sound_cntrol::instance;

void _Sound_cntrol::awake() {
    instance = this;
}

void _Sound_cntrol::PlayWallHitSound() {
    if (auto* s = CollisionAudioSource.get(); s && Coin_wall_Collision) s->playOneShot(Coin_wall_Collision);
}

void _Sound_cntrol::PlayBallHitSound() {
    if (auto* s = CollisionAudioSource.get(); s && Coin_Coin_Collision) {
        // The clip stays assigned to the source afterwards, so a later plain `play()` on it, as in
        // `_ball_disc::HitBall`, starts this clip.
        s->setClip(Coin_Coin_Collision);
        s->play();
    }
}

void _Sound_cntrol::PlaySuccessSound() {
    if (auto* s = pockingSoundAudioSource.get(); s && PockecSound) {
        s->setClip(PockecSound);
        s->play();
    }
}

void _Sound_cntrol::PlayFailedSound() {
    if (auto* s = pockingSoundAudioSource.get(); s && FaultSound) {
        // Pocket and foul sounds share one source, so a foul following a pocketed disc replaces
        // that clip.
        s->setClip(FaultSound);
        s->play();
    }
}

void _Sound_cntrol::reflect(fb::Reflection& r) {
    r.op("PlayWallHitSound", this, &_Sound_cntrol::PlayWallHitSound);
    r.op("PlayBallHitSound", this, &_Sound_cntrol::PlayBallHitSound);
    r.op("PlaySuccessSound", this, &_Sound_cntrol::PlaySuccessSound);
    r.op("PlayFailedSound", this, &_Sound_cntrol::PlayFailedSound);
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

} // namespace carrom
