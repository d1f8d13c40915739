#pragma once
#include "engine/core/Component.h"

namespace carrom {

/// The computer opponent's timing, on the same object as the board manager. For now `AIhit` only logs
/// that a computer shot was asked for; the computer's aim and shot come with the computer opponent.
/// Published as `instance` when created.
class _AI_Play : public fb::Component {
    FB_COMPONENT(_AI_Play)
public:
    static fb::Ref<_AI_Play> instance;

    /// The computer is breaking (it slides the striker along its base line while it waits).
    bool IsAIBreak = false;

    void awake() override;
    /// Starts one computer shot; does nothing once black has all six discs off the board.
    void AIhit();

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
