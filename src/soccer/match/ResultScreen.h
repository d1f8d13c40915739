#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <optional>
#include <vector>

namespace soccer {

/// The screen a finished soccer match ends on: fills the result card once the match controller shows its
/// result panel (the title "Full Time", or "Penalties" with each side's kick lights after a shoot-out;
/// the final score with both teams' names; against the computer the coins the match paid ("+150") next
/// to the stored balance; PLAY AGAIN only outside a tournament, whose CONTINUE takes its place) and keeps
/// the card clear of the ads every frame while it is up.
///
/// Ads: while a full-screen ad is up the card is hidden, so the interstitial comes before the card
/// (or after it) and never over it; banners at the screen's top or bottom edge push the card into the
/// band they leave free, and when the card cannot fit there the rectangle banner, then the banner, is
/// taken down. The card must be anchored at its parent's middle.
///
/// Put it on an object that stays active (the match canvas): the panel itself is shown late.
class ResultScreen : public fb::Component {
    FB_COMPONENT(ResultScreen)
public:
    fb::Ref<fb::GameObject> panel; ///< the result panel the match controller shows
    fb::Ref<fb::GameObject> card;  ///< the card inside it, laid out clear of the ads
    fb::Ref<fb::ui::Text> title, titleShadow, score, p1Team, p2Team, prize, balance;
    fb::Ref<fb::GameObject> lights; ///< the row holding both sides' kick lights, shown after a shoot-out
    std::vector<fb::Ref<fb::GameObject>> p1Lights, p2Lights;
    fb::Ref<fb::GameObject> playAgain;

    /// After the ad manager's shows and hides of the frame, so a press sees the card where it is drawn.
    void lateUpdate() override;

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool filled_ = false;
    bool rectTakenDown_ = false;    ///< the rectangle banner went for want of room; next goes the banner
    std::optional<float> balanceX_; ///< the balance's designed place beside the prize
    void fill();
    void keepClearOfAds();
};

} // namespace soccer
