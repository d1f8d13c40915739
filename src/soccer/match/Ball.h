#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/Rigidbody.h"

#include <cstdint>

namespace soccer {

class GameController;

/// The ball (tag "ball"): reports goals to the controller, counts shots on goal, slows a slow ball
/// harder than a fast one, keeps itself on the play plane and out of the corners behind the goal lines,
/// and spins its model for show after a unit hits it.
///
/// The scorer is decided only by which goal trigger the ball entered: an own goal counts for the other
/// side. The goal sequences run on the ball's object.
class Ball : public fb::Component {
    FB_COMPONENT(Ball)
public:
    // Pitch bounds of the edge pushes (world units).
    static constexpr float BottomEdge = -9.8f, TopEdge = 7.8f, GoalLine = 15.3f;
    static constexpr float MouthTop = 2.7f, MouthBottom = -4.7f;
    /// Linear drag below and from `SlowSpeed`.
    static constexpr float SlowSpeed = 0.5f, SlowDrag = 2, FastDrag = 0.9f;

    fb::Ref<fb::GameObject> gameController;
    fb::AudioClipPtr ballHitPost;
    bool canCheck = true;
    float threshold = 8;
    fb::Ref<fb::GameObject> playerGate;
    fb::Ref<fb::GameObject> opponentGate;
    float distanceToPlayerGate = 0;
    float distanceToOpponentGate = 0;
    float ballSpeed = 0;
    bool frFlag = false;
    int32_t rotationSpeed = 15;
    /// The visible ball that the spin turns (the body's own rotation stays frozen); the ball's own object
    /// when unset.
    fb::Ref<fb::GameObject> model;

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onCollisionEnter(const fb::Collision3D& c) override;
    void onTriggerEnter(fb::Collider3D& other) override;

    /// The linear drag for a ball at `speed`.
    static float dragFor(float speed);
    /// The edge push for a ball at (x, y): each component -1, 0 or +1.
    static fb::Vec3 edgePush(float x, float y);

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::Sequence spin();
    fb::Sequence rearm();
    GameController* controller() const;
    fb::Ref<fb::Rigidbody> body_;
};

} // namespace soccer
