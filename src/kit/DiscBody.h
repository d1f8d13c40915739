#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "kit/ShotListener.h"

#include <vector>

namespace kit {

/// A disc body shared by the games: carrom's striker and discs that want contact sounds, and the course
/// game's balls.
///
/// On the striker (tag "PlayerDisc") it decides when a shot is over: once the striker has slowed below 0.1
/// units a second it is held still, and as soon as none of the 13 bodies in `Allballs` moves at all
/// (pocketed, deactivated ones count as still) it waits 0.1 s and tells the board manager (a `ShotListener`).
/// There is no time limit on that wait. Only a body whose `canHit` was cleared by a shot runs the check.
///
/// `HitBall` gives the body an impulse of direction × powerMultiplier × power × 0.017 (0.425 × power with
/// the default multiplier). Contacts play `thisAudioSouce` with the `SoundControl` clips: a wall at
/// speed × 0.125, a body at speed / 9.
class DiscBody : public fb::Component {
    FB_COMPONENT_AS(DiscBody, "_ball_disc")
public:
    /// The body tested for rest and given the impulse.
    fb::Ref<fb::Rigidbody2D> rig;
    /// At rest and, for the striker, free to be shot. Cleared by the shot.
    bool canHit = true;
    float powerMultiplier = 25;
    /// The course game's manager; not read here.
    fb::Ref<fb::Component> gameManager;
    /// Marker the aim turns towards the shot.
    fb::Ref<fb::GameObject> Direction;
    /// The board manager told at the end of a shot; a component that is no `ShotListener` is not told.
    fb::Ref<fb::Component> boardManager;
    /// The six white discs, the six black discs and the queen.
    std::vector<fb::Ref<fb::Rigidbody2D>> Allballs;
    /// This body's own sound source, taken from its object at start.
    fb::Ref<fb::AudioSource> thisAudioSouce;

    void start() override;
    /// The settle check.
    void update() override;
    void onCollisionEnter2D(const fb::Collision2D& c) override;

    /// The shot impulse along (x, y), a unit direction, with `power`.
    void HitBall(float x, float y, float power);

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::Sequence WaitToCallChangeTurn();
};

} // namespace kit
