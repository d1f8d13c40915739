/*
 * Keeps component operations bound by name next to plain functions and runs them on demand.
 * addOp() checks the name against the target's reflection when binding, and invoke() looks it up
 * again through the Ref, so a target that has gone is passed over. Bound operations run first,
 * then the functions, each group in the order added.
 */
#include "engine/ui/UiEvent.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"

namespace fb::ui {

void UiEvent::addOp(Component& target, std::string op, nlohmann::json args) {
    FB_ASSERT(target.reflection().findOp(op),
              (std::string("UI: ") + target.className() + " has no operation \"" + op +
               "\" to bind; fix the name, or show the operation in " + target.className() +
               "::reflect with r.op(\"" + op + "\", ...)")
                  .c_str());
    // A lone value becomes a one-element array, 5 being stored as [5], because invoke() tests the
    // list for emptiness.
    if (!args.is_array()) args = nlohmann::json::array({args});
    ops_.push_back({Ref<Component>(&target), target.className(), std::move(op), std::move(args)});
}

void UiEvent::addListener(std::function<void()> fn) {
    if (fn) fns_.push_back(std::move(fn));
}

void UiEvent::removeAllListeners() {
    ops_.clear();
    fns_.clear();
}

void UiEvent::invoke(const nlohmann::json* value) const {
    // Copies: a listener may change the bindings (or destroy their owner) while they run.
    auto ops = ops_;
    auto fns = fns_;
    for (auto& b : ops) {
        Component* c = b.target.get();
        if (!c) continue;
        const Reflection::Op* op = c->reflection().findOp(b.op);
        if (!op) continue; // checked when bound; a press never calls through a null operation
        nlohmann::json args = b.args;
        // An operation bound with [] gets [0.5] from a slider at 0.5; one bound with [3] still
        // gets 3.
        if (args.empty() && value && op->arity == 1) args = nlohmann::json::array({*value});
        try {
            op->call(args);
        } catch (const std::invalid_argument& e) {
            Log::warn("UI: " + b.className + "." + b.op + " " + e.what() + "; the binding is skipped");
        }
    }
    for (auto& f : fns)
        f();
}

} // namespace fb::ui
