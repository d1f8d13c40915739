/*
 * Polls the animator each frame and calls a reflected operation by name once the state has lasted
 * long enough.
 */
#include "shell/AnimationCue.h"

#include "engine/log/Log.h"

namespace shell {

void AnimationCue::update() {
    auto* a = animator.get();
    auto* t = target.get();
    if (!a || !t) {
        if (!complained_)
            fb::Log::warn("AnimationCue: no animator or target for \"" + op + "\"; the cue is skipped");
        complained_ = true;
        return;
    }
    // Leaving the state rearms the cue; an exit and re-entry between two updates goes unseen.
    if (a->currentState() != state) {
        fired_ = false;
        return;
    }
    if (fired_ || a->stateTime() < atSeconds) return;
    // Set before the lookup, so an unknown operation is not looked up again on every frame of this
    // visit.
    fired_ = true;
    const auto* bound = t->reflection().findOp(op);
    if (!bound || bound->arity != 0) {
        if (!complained_)
            fb::Log::warn(std::string("AnimationCue: ") + t->className() + " has no operation \"" + op +
                          "\" without arguments");
        complained_ = true;
        return;
    }
    bound->call(nlohmann::json::array());
}

void AnimationCue::reflect(fb::Reflection& r) {
    r.field("animator", animator);
    r.field("state", state);
    r.field("atSeconds", atSeconds);
    r.field("target", target);
    r.field("op", op);
}

} // namespace shell
