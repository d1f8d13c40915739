#pragma once
#include "carrom/ShotPlanner.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace carrom {

class ComputerAim;

/// The computer opponent's timing, on the same object as the board manager. `AIhit` starts one computer
/// shot: after a wait drawn from 2 to 4 seconds it asks `AiControls` for a press and a hold, and two
/// seconds later for the release (timed sequences `WaitReadyAiHit` and `ReadyAiHit`).
///
/// While the computer breaks (`IsAIBreak`, set by the board manager) the striker slides 10% of the
/// remaining way a frame to `newposition`, the black strike position moved by an `offset` drawn once per
/// match from -1 to 1; when the striker stands on a disc as its turn begins (`IsAiHit`) it slides the
/// same way (to the free spot on the line nearest `newposition` when a disc lies there too) until the
/// overlap clears; a turn that begins while the striker still glides to the base line
/// (after the player's foul) looks for the overlap once it has arrived.
///
/// Every turn but the break the computer plans its shot (`ShotPlanner`) once the striker is on its base
/// line: a pot of one of its own discs (the queen when `ComputerAim::CurrentTarget` says so; in the
/// points game any disc or the queen) from the free spot of its line that gives the clearest and
/// easiest run to a pocket, with the power that run needs. The striker slides to that spot while the
/// computer waits, and the aim is off by up to `AimError` degrees, as a hand's would be. The shot barred
/// by `ComputerAim` (the last one, when it pocketed nothing) is never chosen again on the next turn.
/// Without any pot to plan the computer shoots straight at its target, and when that shot is the barred
/// one it first slides along its line to the nearest free spot at least `VaryStep` away.
///
/// `CancelAiHit` ends a computer turn that ran out of time: its sequences stop, the slides end and the
/// controls' pending requests are dropped. Published as `instance` when created.
class ComputerTurn : public fb::Component {
    FB_COMPONENT_AS(ComputerTurn, "_AI_Play")
public:
    static fb::EngineLocal<ComputerTurn> instance;

    /// The computer's aim component that the sequences drive.
    fb::Ref<ComputerAim> AiControls;
    /// The computer is breaking (it slides the striker along its base line while it waits).
    bool IsAIBreak = false;
    /// Random shift of the computer's spot along its base line, drawn once per match.
    float offset = 0;
    /// The computer's spot: the black strike position moved by `offset` along x.
    fb::Vec3 newposition;
    /// The striker stood on a disc when the computer's turn began: slide it to `newposition` until clear.
    bool IsAiHit = false;

    void awake() override;
    /// Draws `offset` and places `newposition`.
    void start() override;
    /// The slides.
    void update() override;

    /// Starts one computer shot; does nothing once black has all six discs off the board.
    void AIhit();
    /// Stops a computer shot that has not been released: sequences, slides and pending requests.
    void CancelAiHit();

    /// How far along its base line the computer moves away from a spot whose shot pocketed nothing.
    static constexpr float VaryStep = 0.3f;
    /// The most the computer's aim is off, in degrees either way.
    static constexpr float AimError = 1.5f;

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::Sequence WaitReadyAiHit(double wait);
    fb::Sequence ReadyAiHit();
    fb::GameObject* striker() const;
    /// Plans the slide away from a straight shot that pocketed nothing last turn (see the class comment).
    void avoidFouledShot();
    /// Plans this turn's pot and starts the slide to its spot; false when there is none to plan.
    bool planShot();
    /// The pieces the computer may aim at now (on the board only).
    std::vector<fb::GameObject*> targetPieces(bool points) const;
    PotPhysics physicsOf(fb::GameObject& strikerObject, fb::GameObject* disc) const;
    /// Starts the slide off a disc (`IsAiHit`) towards `offDisc_`.
    void startSlideOffDisc();
    /// The free spot on the computer's base line nearest `from`, `step` apart (`from` itself counts when
    /// `fromItself`); false when none is free.
    bool freeLineSpot(fb::Vec3 from, float step, bool fromItself, fb::Vec3& out) const;

    bool varying_ = false;     ///< sliding to `varySpot_` while the computer waits
    bool waiting_ = false;     ///< between `AIhit` and the press
    bool planPending_ = false; ///< the turn's shot is still to be planned
    fb::Vec3 varySpot_;
    fb::Vec3 offDisc_; ///< where the slide off a disc goes: `newposition`, or the free spot nearest it
};

} // namespace carrom
