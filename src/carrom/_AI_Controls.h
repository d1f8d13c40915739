#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace carrom {

/// The computer's hand on the striker. For now it carries the flags and objects the board reaches: the
/// turn highlight that the end of a shot switches on, and the overlap flag. Published as `instance` when
/// created.
class _AI_Controls : public fb::Component {
    FB_COMPONENT(_AI_Controls)
public:
    static fb::Ref<_AI_Controls> instance;

    /// The striker overlaps a disc; set and cleared by the overlap guard.
    bool CannnotHit = false;
    /// Turn highlight of the striker.
    fb::Ref<fb::GameObject> PlyerTurnEffect;
    /// Red marking shown while the striker stands on a disc.
    fb::Ref<fb::GameObject> PlayerRedLineEffect;

    void awake() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
