#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <map>

namespace fb {

/// Owns the tweens running on its object and advances them every frame (scaled time unless a tween is
/// started as unscaled). Tweens end with the object. Get one with TweenRunner::on(object).
class TweenRunner : public Component {
    FB_COMPONENT_NOCOPY(TweenRunner)
public:
    using Id = uint64_t;
    /// The runner on `object`, added when missing.
    static TweenRunner& on(GameObject& object);

    /// Starts a tween; `onDone` runs once when it finishes (not for looping tweens). Not named `start`:
    /// that is the component's own start-up call.
    Id run(Tween tween, std::function<void()> onDone = {}, bool unscaled = false);
    /// Tweens this object's local position to `to` over `seconds`.
    Id moveLocal(const Vec3& to, double seconds, Tween::Ease ease = Tween::Ease::QuadOut,
                 std::function<void()> onDone = {});
    /// Tweens this object's local scale.
    Id scaleTo(const Vec3& to, double seconds, Tween::Ease ease = Tween::Ease::BackOut,
               std::function<void()> onDone = {});
    /// Resumes a paused tween.
    void play(Id id);
    void pause(Id id);
    void rewind(Id id);
    /// Removes a tween where it stands.
    void stop(Id id);
    void stopAll();
    bool running(Id id) const { return tweens_.count(id) != 0; }
    size_t count() const { return tweens_.size(); }

    void update() override;

private:
    struct Entry {
        Tween tween;
        std::function<void()> onDone;
        bool unscaled;
    };
    std::map<Id, Entry> tweens_;
    Id next_ = 1;
};

} // namespace fb
