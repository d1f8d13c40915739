/*
 * Builds the free-gifts screen: two balance pills, five gift cards with a countdown, and the daily
 * calendar. The code creates objects, hands references to CoinGift and DailyCalendarView and binds
 * buttons by operation name; crediting and redrawing happen in the components. buildGiftPanel gets
 * an inactive root from openScreen, has giftCard and calendar fill it, and activates it last. The
 * components match their reference vectors by position, so the loops must run in gift and day
 * order.
 */
#include "economy/CoinGift.h"
#include "economy/DailyCalendarView.h"
#include "economy/EconomyPanels.h"
#include "economy/IntegrationDailyRewards.h"
#include "economy/PanelScreen.h"
#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/rewards/DailyRewards.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "kit/EconomyArt.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"

#include <nlohmann/json.hpp>

namespace economy {

namespace {

using namespace panel;

// How one gift is shown: `coins` chooses between coins and gems for the picture, unit and
// animation, and `level` selects the pile picture. Nothing is credited from this table, so an
// amount changed here must also change in CoinGift.cpp, or the card promises something else.
struct GiftLook {
    int amount;
    bool coins;
    int level;
};
// What the row hands out, as CoinGift credits it: 500 coins, 20 gems, 1000 coins, 50 gems, 5000 coins.
constexpr GiftLook Looks[CoinGift::GiftCount] = {
    {500, true, 1}, {20, false, 1}, {1000, true, 2}, {50, false, 2}, {5000, true, 4}};

// Cards are 196 wide and 206 apart, which leaves gaps of 10: index 0 sits at -412, 2 at 0 and 4 at
// 412, so the row is centred. Each call appends one entry to VideoButtons, CollectedButtons and
// CoinAnimations, which CoinGift reads by gift index.
void giftCard(GameObject& row, CoinGift& gift, int index) {
    const GiftLook& look = Looks[index];
    const bool last = index == CoinGift::GiftCount - 1;
    auto& bg = kit::card(row, "Gift" + std::to_string(index), Top, {-412.0f + 206 * index, -190}, {196, 380},
                         last ? pal::shade(pal::Purple, 0.6f) : pal::NavyLight);
    GameObject& c = bg.gameObject();
    kit::text(c, "Number", last ? "BIG GIFT" : "GIFT " + std::to_string(index + 1), Top, {0, -34}, {180, 40},
              28, last ? pal::GoldLight : pal::TextMuted, true);
    kit::picture(c, "Icon",
                 look.coins ? kit::EconomyArt::coinPile(look.level) : kit::EconomyArt::gemPile(look.level),
                 Top, {0, -132}, {156, 156});
    kit::text(c, "Amount", kit::thousands(look.amount), Top, {0, -224}, {180, 56}, 46, pal::GoldLight, true);
    kit::text(c, "Unit", look.coins ? "COINS" : "GEMS", Top, {0, -264}, {180, 34}, 26, pal::TextLight, true);

    auto& claim = kit::rewardButton(c, "Claim", "CLAIM", Top, {0, -326}, {172, 84});
    // The order matters: CallGift records this card's index, Awardgift claims whatever index is
    // recorded, and RefreshCoin then shows the new balance. The index travels as a one-element
    // argument array.
    claim.onClick.addOp(gift, "CallGift", nlohmann::json::array({index}));
    claim.onClick.addOp(gift, "Awardgift");
    claim.onClick.addOp(gift, "RefreshCoin");
    gift.VideoButtons.emplace_back(&claim);

    // Covers the whole card, so it is kept from taking pointer hits; CheckAvailableVideos shows it
    // once the gift is claimed.
    auto& done = w::panel(c, "Collected", Centre, {0, 0}, {196, 380}, Color(0.02f, 0.05f, 0.1f, 0.72f));
    done.raycastTarget = false;
    kit::picture(done.gameObject(), "Badge", kit::EconomyArt::checkBadge(), Centre, {0, 52}, {112, 112});
    kit::text(done.gameObject(), "Text", "COLLECTED", Centre, {0, -138}, {184, 40}, 28, pal::TextLight, true);
    done.gameObject().setActive(false);
    gift.CollectedButtons.emplace_back(&done.gameObject());

    gift.CoinAnimations.emplace_back(
        &kit::claimBurst(c, "ClaimAnimation", look.coins ? kit::EconomyArt::coin() : kit::EconomyArt::gem(),
                         std::string("+").append(kit::thousands(look.amount)), Top, {0, -150}, 190));
}

void calendar(GameObject& root) {
    auto& bg = kit::card(root, "DailyRewards", Top, {0, -1290}, {1020, 760}, pal::shade(pal::Teal, 0.7f));
    GameObject& c = bg.gameObject();
    kit::picture(c, "Glow", kit::EconomyArt::rays(), Top, {0, -70}, {700, 700},
                 pal::withAlpha(pal::GoldLight, 0.08f));
    kit::text(c, "Title", "DAILY REWARDS", Top, {0, -64}, {900, 70}, 54, pal::GoldLight, true);
    kit::text(c, "Subtitle", "One claim a day, seven days in a row", Top, {0, -118}, {900, 44}, 30,
              pal::TextMuted);

    auto& calendar = c.addComponent<fb::DailyRewards>();
    c.addComponent<IntegrationDailyRewards>();
    auto& view = c.addComponent<DailyCalendarView>();
    // Tiles are 132 wide and 142 apart: day 1 at -426, day 4 at 0, day 7 at 426. Each pass adds
    // one entry to all four of the view's vectors, keeping them aligned by day. The amounts start
    // empty and the marks hidden, for the view to fill in.
    for (int i = 0; i < fb::DailyRewards::DayCount; ++i) {
        auto& tile = w::panel(c, "Day" + std::to_string(i + 1), Top, {-426.0f + 142 * i, -275}, {132, 214},
                              pal::NavyLight);
        tile.raycastTarget = false;
        GameObject& t = tile.gameObject();
        view.dayCards.emplace_back(&tile);
        view.dayLabels.emplace_back(&kit::text(t, "Label", "DAY " + std::to_string(i + 1), Top, {0, -28},
                                               {124, 36}, 24, pal::TextLight, true));
        kit::picture(t, "Star", kit::EconomyArt::star(), Top, {0, -98}, {82, 82});
        view.amountTexts.emplace_back(
            &kit::text(t, "Amount", "", Top, {0, -168}, {124, 44}, 34, pal::TextLight, true));
        auto& mark = kit::picture(t, "Claimed", kit::EconomyArt::checkBadge(), Top, {0, -98}, {92, 92});
        mark.gameObject().setActive(false);
        view.claimedMarks.emplace_back(&mark.gameObject());
    }
    view.totalText = fb::Ref<fb::ui::Text>(
        &kit::text(c, "Total", "", Top, {0, -430}, {900, 50}, 36, pal::TextLight, true));
    auto& claim = kit::rewardButton(c, "Claim", "CLAIM", Top, {0, -560}, {560, 112});
    // Claim comes first so that Refresh draws the calendar as it stands after the claim.
    claim.onClick.addOp(calendar, "Claim");
    claim.onClick.addOp(view, "Refresh");
    view.claimButton = fb::Ref<fb::ui::Button>(&claim);
    // The view rewrites this text, so it needs the label that sits under the button as well as the
    // button itself.
    view.claimLabel = fb::Ref<fb::ui::Text>(claim.gameObject().getComponentInChildren<fb::ui::Text>(true));
    kit::text(c, "Note", "Stars are kept on your profile", Top, {0, -668}, {900, 40}, 26, pal::TextMuted);
}

} // namespace

void buildGiftPanel(fb::Engine&, GameObject& parent) {
    // The gift row reads its fields when it wakes, so every reference goes in before the screen is active.
    GameObject& root = panel::openScreen(parent, "Gifts", "FREE GIFTS",
                                         "Claim them in order: a new row every five hours", false);

    auto& gift = root.addComponent<CoinGift>();
    // CoinGift writes these two texts itself in RefreshCoin, so openScreen above is asked for no
    // live pills.
    gift.CoinText = fb::Ref<fb::ui::Text>(&kit::balancePill(root, "CoinBalance", kit::EconomyArt::coin(), Top,
                                                            {-190, panel::PillsY}, {340, 92}));
    gift.GemText = fb::Ref<fb::ui::Text>(
        &kit::balancePill(root, "GemBalance", kit::EconomyArt::gem(), Top, {190, panel::PillsY}, {340, 92}));

    GameObject& row = kit::node(root, "GiftRow", Top, {0, -560}, {1080, 400});
    for (int i = 0; i < CoinGift::GiftCount; ++i)
        giftCard(row, gift, i);
    gift.WaittimeText = fb::Ref<fb::ui::Text>(
        &kit::text(root, "WaitTime", "", Top, {0, -830}, {1000, 56}, 40, pal::GoldLight, true));

    calendar(root);
    // Under an active parent the components wake in this call; under an inactive one they wait
    // until it is shown.
    root.setActive(true);
}

} // namespace economy
