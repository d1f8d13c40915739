#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace economy {

/// Shows the running daily-reward calendar (fb::DailyRewards::instance): seven day cards (claimed,
/// today, tomorrow, later), the claim button with its label ("CLAIM DAY 3", or the time until the next
/// claim opens) and the stored total of "MY_REWARD_KEY". Reads the calendar a few times a second and
/// right after a claim; with no calendar running the button is off. References are optional.
class DailyCalendarView : public fb::Component {
    FB_COMPONENT(DailyCalendarView)
public:
    /// Per day 1 to 7 (entry 0 is day 1).
    std::vector<fb::Ref<fb::ui::Image>> dayCards;
    std::vector<fb::Ref<fb::GameObject>> claimedMarks;
    std::vector<fb::Ref<fb::ui::Text>> dayLabels;
    std::vector<fb::Ref<fb::ui::Text>> amountTexts;
    fb::Ref<fb::ui::Button> claimButton;
    fb::Ref<fb::ui::Text> claimLabel;
    fb::Ref<fb::ui::Text> totalText;

    void onEnable() override;
    void update() override;
    /// Redraws from the calendar now.
    void Refresh();

protected:
    void reflect(fb::Reflection& r) override;

private:
    float sinceRefresh_ = 0;
};

} // namespace economy
