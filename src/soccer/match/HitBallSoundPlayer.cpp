/*
 * Plays a unit's kick sound on contact with the ball; the clip is assigned before the playing
 * check, so it changes even mid-sound.
 */
#include "soccer/match/HitBallSoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/Collision3D.h"

namespace soccer {

void HitBallSoundPlayer::onCollisionEnter(const fb::Collision3D& c) {
    if (c.tag != "ball") return;
    auto* src = gameObject().getComponent<fb::AudioSource>();
    if (!src || !unitsBallHit) return;
    src->setClip(unitsBallHit);
    if (!src->isPlaying()) src->play();
}

} // namespace soccer
