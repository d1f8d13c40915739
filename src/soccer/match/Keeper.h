#pragma once
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/RaycastHit.h"

#include <optional>

namespace soccer {

/// The goalkeeper role of a penalty unit. In penalty mode the unit of the side that is not kicking keeps
/// goal on the line X = 13: the computer's ("Opponent", "Player_2") sways up and down it on its own, the
/// human's ("Player") follows a finger that pressed on it and snaps back to the centre on release.
/// Outside penalty mode the component switches itself off after creation. No keeper acts during the
/// first `startDelay` seconds, in the tutorial, during a goal celebration or after the match has ended.
///
/// Reads the match's `penaltyRound` (odd: "Player" kicks, so the other side keeps goal) and
/// the match state of `GameController`; sets `GoalKeeping` of the unit's `AnimationController`.
class Keeper : public fb::Component {
    FB_COMPONENT(Keeper)
public:
    static constexpr float TopLimit = 6;
    static constexpr float BottomLimit = -7;

    bool isGoalkeeper = false;
    /// A move of the computer keeper takes 1 / moveSpeed seconds.
    float moveSpeed = 1.2f;
    bool canMove = false;
    float startDelay = 3;
    bool showOnceFlag = false;
    /// Optional hint that the keeper can be dragged; found by tag "PenaltyHelperArrow" when unset.
    fb::Ref<fb::GameObject> penaltyHelperArrow;
    /// Found by tag "MainCamera" when unset.
    fb::Ref<fb::Camera> cam;
    bool isTutorial = false;
    std::optional<fb::RaycastHit> hitInfo;
    fb::Ray ray{};
    /// Where the last drag frame put the keeper (reflected as "_Pos").
    fb::Vec3 dragTo{};

    void start() override;
    void update() override;

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::Sequence opening();
    fb::Sequence automaticMove();
    fb::Sequence drag();
    void setAnimation(bool on);
    bool pointerHeld() const;
};

} // namespace soccer
