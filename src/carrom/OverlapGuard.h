#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"

namespace carrom {

/// The overlap guard: sits on a trigger area that moves with the striker and tells whether the striker,
/// while it is being placed, stands on a disc. A disc, the queen or a black disc entering the area sets
/// `cannotHit` on the device player's input (and, against the computer, on the computer's controls), so
/// no aim can start and the red marking shows; the disc leaving clears it and brings the turn highlight
/// back. The red marking goes off at every exit.
///
/// It acts only while the board manager's `ColliderEnabled` is false (the striker is being placed, not
/// shot by the player). It does not count discs: with two discs under the striker, the first to leave
/// clears the flag. Published as `instance` when the scene starts.
class OverlapGuard : public fb::Component {
    FB_COMPONENT_AS(OverlapGuard, "_Ball_Collide_Detection")
public:
    static fb::EngineLocal<OverlapGuard> instance;

    void start() override;
    void onTriggerEnter2D(fb::Collider2D& other) override;
    void onTriggerExit2D(fb::Collider2D& other) override;

    /// Tags of the pieces that block a shot: "WhiteDisc", "BlackDisc", "QueenDisc".
    static bool isPiece(const fb::Collider2D& other);
};

} // namespace carrom
