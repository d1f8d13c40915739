#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace carrom {

class _ball_disc;

/// The device player's hand on the striker. For now it carries what the board manager and the turn timer
/// reach (the turn highlight, the red "shot not allowed" marking, the time-out flag) and the shot step
/// itself, `ShootStriker`, which scripts and tests call in place of a drag and release. The pointer-driven
/// aim grows on top of this class.
///
/// Published as `instance` when created. The flag `IstimeFinish` makes the release that follows a turn
/// time-out fire nothing.
class _Input_Controls : public fb::Component {
    FB_COMPONENT(_Input_Controls)
public:
    static fb::Ref<_Input_Controls> instance;

    bool preparingHit = false;
    /// The placed striker overlaps a disc; no aim can start.
    bool CannnotHit = false;
    float maxPower = 29;
    /// Highlight of the striker that tells the shooter to play.
    fb::Ref<fb::GameObject> PlyerTurnEffect;
    /// Red marking shown while a shot is not allowed.
    fb::Ref<fb::GameObject> PlayerRedLineEffect;
    /// The turn time ran out while the pointer was held; the next release is ignored.
    bool IstimeFinish = false;
    /// The striker's body component, taken from the board manager's `Striker` at start.
    fb::Ref<_ball_disc> striker;

    void awake() override;
    void start() override;

    /// Drops the aim in progress and swallows the coming release (the turn timer ran out mid-aim).
    void SetArrowFalse();
    /// The shot release: enables the striker's collider, marks the board's collider guard on, halts the
    /// turn timer, gives the striker its impulse along (x, y) (normalised here) with `power` (clamped to
    /// 0..maxPower) and marks the striker as running a shot. Refused (logged) while the striker is not at
    /// rest, still gliding to its base line, or the game is stopped.
    void ShootStriker(float x, float y, float power);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
