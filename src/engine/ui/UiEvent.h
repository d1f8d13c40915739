#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace fb::ui {

/// What a button press (or slider change, end of drag...) calls: component operations bound by name,
/// as a scene designer binds them, and plain functions. Listeners run in the order added. A bound
/// component that is gone is skipped; a listener never stops the others.
///
/// Hazard: bindings are not re-pointed by instantiate; bind after copying a prefab.
class UiEvent {
public:
    /// Binds `target`'s operation `op` with fixed arguments (a JSON array; empty for none). Asserts, while
    /// the scene is built, when `target` shows no operation of that name in its reflect(): a misspelt name
    /// is a programmer's mistake, not something to find at the first press.
    void addOp(Component& target, std::string op, nlohmann::json args = nlohmann::json::array());
    void addListener(std::function<void()> fn);
    void removeAllListeners();
    size_t listenerCount() const { return ops_.size() + fns_.size(); }
    /// Runs every listener. `value`, when given, is passed to bound operations that take exactly one
    /// argument and were bound without fixed arguments (a slider's value to "SetVolume(float)").
    void invoke(const nlohmann::json* value = nullptr) const;

private:
    struct OpBinding {
        Ref<Component> target;
        std::string className; ///< for the log when the target is gone
        std::string op;
        nlohmann::json args;
    };
    std::vector<OpBinding> ops_;
    std::vector<std::function<void()>> fns_;
};

/// A UiEvent that also hands a value (float for sliders, bool for toggles, string for text fields) to
/// its function listeners.
template <class T> class ValueEvent {
public:
    void addOp(Component& target, std::string op, nlohmann::json args = nlohmann::json::array()) {
        ops_.addOp(target, std::move(op), std::move(args));
    }
    void addListener(std::function<void(const T&)> fn) { fns_.push_back(std::move(fn)); }
    void removeAllListeners() {
        ops_.removeAllListeners();
        fns_.clear();
    }
    size_t listenerCount() const { return ops_.listenerCount() + fns_.size(); }
    void invoke(const T& value) const {
        nlohmann::json v = value;
        ops_.invoke(&v);
        auto fns = fns_;
        for (auto& f : fns)
            f(value);
    }

private:
    UiEvent ops_;
    std::vector<std::function<void(const T&)>> fns_;
};

} // namespace fb::ui
