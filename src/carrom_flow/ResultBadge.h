#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace carrom {

/// The ribbon on a player's card of the result panel: it follows the card's result Animator, showing
/// `WinText` on a gold ribbon while the animator plays a state whose name begins with "Win", `LossText`
/// on a muted one for "Loss", and nothing before a result. A presentational helper of the result
/// animations; both references are optional.
class ResultBadge : public fb::Component {
    FB_COMPONENT(ResultBadge)
public:
    fb::Ref<fb::ui::Animator> Source;
    fb::Ref<fb::ui::Text> Label;
    fb::Ref<fb::ui::Image> Ribbon;
    std::string WinText = "WINNER";
    std::string LossText = "LOST";
    fb::Color WinColor = fb::Color::hex(0xF2B632);
    fb::Color LossColor = fb::Color::hex(0x6B7785);

    void lateUpdate() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
