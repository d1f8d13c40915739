#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"

#include <vector>

namespace course {

class CourseManager;

/// The cup of a hole, on a trigger circle of PullRadius round it. A ball inside the trigger is drawn
/// gently towards the cup; one whose centre comes within DropRadius while slower than `sinkSpeed` drops
/// in: the manager's `cupSound` plays and its `SinkBall` is called with the player's index. A faster ball
/// rolls over the lip. Balls that belong to no player, or a cup of a hole other than the current one, sink
/// nothing.
class HoleCup : public fb::Component {
    FB_COMPONENT(HoleCup)
public:
    static constexpr float PullRadius = 0.55f;
    static constexpr float DropRadius = 0.24f;

    fb::Ref<CourseManager> gameManager;
    /// Units a second; a ball faster than this lips out.
    float sinkSpeed = 3.2f;
    /// Pull towards the cup on a ball inside the trigger, per unit of its mass.
    float pull = 3.0f;

    void onTriggerEnter2D(fb::Collider2D& other) override;
    void onTriggerExit2D(fb::Collider2D& other) override;
    void fixedUpdate() override;

protected:
    void reflect(fb::Reflection& r) override;

private:
    std::vector<fb::Ref<fb::Collider2D>> inside_;
};

} // namespace course
