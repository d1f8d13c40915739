#pragma once
#include "engine/core/Component.h"

namespace carrom {

/// A variant of the overlap guard for the device player alone: the same enter and exit handling as
/// `OverlapGuard`, for `InputControls` only, acting while white's placement is on (the
/// `IsBreakPoint` of the board manager's `WhiteBreakPoint`) instead of while `ColliderEnabled` is false.
/// The tutorial uses it: there white alone places the striker.
class PlayerOverlapGuard : public fb::Component {
    FB_COMPONENT_AS(PlayerOverlapGuard, "_Ball_CollideDetection_AI")
public:
    void onTriggerEnter2D(fb::Collider2D& other) override;
    void onTriggerExit2D(fb::Collider2D& other) override;
};

} // namespace carrom
