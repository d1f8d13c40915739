#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace course {

class CourseManager;

/// Leaving the course scene for the course menu. During a round MENU (`Ask`) and the back key (Escape)
/// first show `confirm`, which asks before the round is dropped: `Leave` opens "Menu", `Stay` (or the
/// back key again) hides it and play goes on. Once the course is over the round is already scored, and
/// MENU leaves at once. Every reference is optional; without `confirm` MENU leaves at once.
class RoundExit : public fb::Component {
    FB_COMPONENT(RoundExit)
public:
    fb::Ref<CourseManager> gameManager;
    fb::Ref<fb::GameObject> confirm;

    /// The back key asks, or closes the question.
    void update() override;
    void Ask();
    void Leave();
    void Stay();

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace course
