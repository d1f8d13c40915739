#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"

#include <string>

namespace shell {

/// An animation event: when `animator` has been in `state` for `atSeconds`, runs the operation `op` of
/// `target` once (again on each new entry into the state). Scenes use it where a designer would put an
/// event on a clip, for example to start the opponent search when the search panel has popped open.
/// A missing animator or target, or an unknown operation, is logged once and the cue stays quiet.
class AnimationCue : public fb::Component {
    FB_COMPONENT(AnimationCue)
public:
    fb::Ref<fb::ui::Animator> animator;
    std::string state;
    float atSeconds = 0;
    fb::Ref<fb::Component> target;
    std::string op;

    void update() override;

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool fired_ = false;
    bool complained_ = false;
};

} // namespace shell
