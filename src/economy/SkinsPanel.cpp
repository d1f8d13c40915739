/*
 * Builds the striker skin screen: a grid of cards, a hidden not-enough panel over them, and the
 * PlayerSkinUnlock component that runs both. Names, prices and pictures come from the catalogue
 * and go into the component's lists, where one index stands for the same skin throughout. Each
 * card's buttons call the component through named operations, and its SkinCard hands the component
 * the objects to show and hide. The cards are made first, then the panel, and then a second
 * listener is put on each card to set the panel's currency.
 */
#include "economy/EconomyPanels.h"
#include "economy/PanelScreen.h"
#include "economy/PlayerSkinUnlock.h"
#include "economy/SkinCard.h"
#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "kit/EconomyArt.h"
#include "kit/EconomyCatalog.h"
#include "kit/PanelKit.h"
#include "services/StoredKeys.h"

#include <nlohmann/json.hpp>

namespace keys = services::keys;

namespace economy {

namespace {

using namespace panel;
// cardPosition steps by 350 across and 440 down, which leaves 20 units between cards of this size;
// change them together.
const Vec2 CardSize{330, 420};

// Lays cards out three to a row and centres a shorter last row. With 8 cards, index 6 is in row 2,
// where inRow is 2 and col is 0, so x = (0 - 0.5) * 350 = -175 and y = -560 - 880 = -1440; index 7
// lands at x = 175.
Vec2 cardPosition(int index, int count) {
    const int row = index / 3, inRow = std::min(3, count - row * 3), col = index % 3;
    const float x = (col - (inRow - 1) * 0.5f) * 350;
    return {x, -560.0f - row * 440};
}

/// One skin card. Its children keep a fixed order, for PlayerSkinUnlock hides child 3 (the lock over
/// the picture) when the skin is bought.
SkinCard& skinCard(fb::Engine& engine, GameObject& root, PlayerSkinUnlock& screen, int index, int count) {
    auto& bg = kit::card(root, "Skin" + std::to_string(index), Top, cardPosition(index, count), CardSize);
    GameObject& c = bg.gameObject();
    auto& press = c.addComponent<fb::ui::Button>();
    press.pressedScale = 0.97f;
    // The index travels as the operation's argument. OnclickSkin makes it CurrentSkin, which is
    // why the BUY and SELECT operations below need no argument.
    press.onClick.addOp(screen, "OnclickSkin", nlohmann::json::array({index}));
    auto& info = c.addComponent<SkinCard>();

    // 0: the picture, 1: the name.
    auto& pic = kit::picture(c, "Picture", nullptr, Top, {0, -122}, {204, 204});
    info.StrikerImage = fb::Ref<fb::ui::Image>(&pic);
    info.StrikerNameText =
        fb::Ref<fb::ui::Text>(&kit::text(c, "Name", "", Top, {0, -250}, {300, 52}, 38, pal::TextLight, true));

    // 2: the outline around the skin in use, with its tag.
    GameObject& outline = kit::fill(c, "Outline", -6);
    auto& ring = outline.addComponent<fb::ui::Image>();
    ring.sprite = kit::EconomyArt::outline();
    ring.type = fb::ui::Image::Type::Sliced;
    ring.color = pal::Gold;
    // The ring spans the whole card, so it must not catch presses meant for the card beneath it.
    ring.raycastTarget = false;
    kit::tag(outline, "InUse", "IN USE", Top, {0, -4}, {150, 44}, pal::Gold, pal::TextDark);
    outline.setActive(false);
    info.SelectedOutline = fb::Ref<GameObject>(&outline);

    // 3: the lock over the picture of a skin not owned yet.
    GameObject& lock = kit::node(c, "Lock", Top, {0, -122}, {204, 204});
    kit::picture(lock, "Shade", w::circleSprite(), Centre, {0, 0}, {192, 192},
                 Color(0.04f, 0.07f, 0.12f, 0.55f));
    kit::picture(lock, "Padlock", kit::EconomyArt::lock(), Centre, {0, 0}, {100, 100});
    // Skin 0 counts as owned whatever the profile holds; the other skins need a stored 1.
    const bool owned = index == 0 || engine.profile().getInt(keys::indexed(keys::UnlockSkins, index)) == 1;
    lock.setActive(!owned);

    // 4: the price tag.
    const bool coins = kit::EconomyCatalog::pricedInCoins(index);
    // The icon follows the same rule as the purchase, coins for odd indices and gems for even
    // ones, so the tag shows the currency that CallBuySkin will charge.
    GameObject& price = kit::node(c, "PriceTag", Top, {0, -300}, {240, 52});
    kit::picture(price, "Icon", coins ? kit::EconomyArt::coin() : kit::EconomyArt::gem(), {0, 0.5f}, {40, 0},
                 {54, 54});
    info.StrikerPriceText =
        fb::Ref<fb::ui::Text>(&kit::text(price, "Price", "", {0, 0.5f}, {148, 0}, {160, 52}, 38,
                                         pal::GoldLight, true, fb::TextAnchor::MiddleLeft));
    info.CoinObject = fb::Ref<GameObject>(&price);

    // 5, 6: buy and select, shown on the card last clicked.
    auto& buy = w::button(c, "BuyButton", "BUY", Top, {0, -370}, {240, 84}, w::ButtonStyle::Primary);
    buy.onClick.addOp(screen, "CallBuySkin");
    // BUY and SELECT occupy the same spot on the card, so both start hidden and a click on the
    // card brings up the one that applies.
    buy.gameObject().setActive(false);
    info.BuyButton = fb::Ref<GameObject>(&buy.gameObject());
    auto& select =
        w::button(c, "SelectButton", "SELECT", Top, {0, -370}, {240, 84}, w::ButtonStyle::Secondary);
    select.onClick.addOp(screen, "CallSelectSkin");
    select.gameObject().setActive(false);
    info.SelectButton = fb::Ref<GameObject>(&select.gameObject());

    // 7: the owned marker.
    GameObject& mine = kit::node(c, "Owned", Top, {0, -300}, {240, 52});
    kit::picture(mine, "Badge", kit::EconomyArt::checkBadge(), {0, 0.5f}, {50, 0}, {52, 52});
    kit::text(mine, "Text", "OWNED", {0, 0.5f}, {170, 0}, {160, 50}, 34, pal::Green, true,
              fb::TextAnchor::MiddleLeft);
    info.StrikerStateObject = fb::Ref<GameObject>(&mine);
    return info;
}

/// The not-enough panel names the currency of the skin being bought: its icon is coins or gems.
struct NotEnough {
    // Plain pointers, meant for use while the screen is being built; listeners that outlive the
    // build hold a Ref instead.
    GameObject* panel;
    fb::ui::Image* icon;
    fb::ui::Text* message;
};

// Either part may be null and is then skipped. `panel` is not used here, so the card listeners
// pass null for it.
void showCurrency(const NotEnough& n, bool coins) {
    if (n.icon) n.icon->sprite = coins ? kit::EconomyArt::coinPile(2) : kit::EconomyArt::gemPile(2);
    if (n.message)
        n.message->text = std::string("This striker costs more ") + (coins ? "coins" : "gems") +
                          " than you have. Collect free gifts or visit the store.";
}

NotEnough notEnoughPanel(GameObject& root) {
    auto& dim = w::fullScreen(root, "DontHaveCoinPanel", pal::Overlay);
    GameObject& p = dim.gameObject();
    auto& box = kit::card(p, "Box", Centre, {0, 60}, {820, 560}, pal::Navy);
    GameObject& b = box.gameObject();
    auto& icon = kit::picture(b, "Icon", kit::EconomyArt::coinPile(2), Top, {0, -120}, {190, 190});
    kit::text(b, "Title", "NOT ENOUGH", Top, {0, -255}, {700, 80}, 62, pal::GoldLight, true);
    auto& msg = kit::text(b, "Message",
                          "This striker costs more than you have. Collect free gifts or visit the store.",
                          Top, {0, -345}, {700, 110}, 34, pal::TextLight);
    msg.wrap = true;
    auto& ok = w::button(b, "OkButton", "OK", Top, {0, -470}, {300, 96}, w::ButtonStyle::Primary);
    fb::Ref<GameObject> self(&p);
    // The listener keeps a Ref and tests it before use, so a press does nothing once the panel is
    // gone.
    ok.onClick.addListener([self] {
        if (self) self->setActive(false);
    });
    p.setActive(false);
    NotEnough n{&p, &icon, &msg};
    // Gives the panel a complete coin message from the start; a tap on a card then replaces it
    // with that skin's currency.
    showCurrency(n, true);
    return n;
}

} // namespace

void buildSkinsPanel(fb::Engine& engine, GameObject& parent) {
    GameObject& root =
        panel::openScreen(parent, "Skins", "STRIKERS", "Tap a striker, then buy it or put it in play", true);

    auto& screen = root.addComponent<PlayerSkinUnlock>();
    // These lists and StrikersList are matched by position, so the catalogue must give names,
    // prices and pictures in the same skin order.
    screen.strikernamesList = kit::EconomyCatalog::strikerNames();
    screen.skinspricesList = kit::EconomyCatalog::strikerPrices();
    screen.skinsSpriteList = kit::EconomyCatalog::strikerSprites();
    const int count = kit::EconomyCatalog::skinCount();
    for (int i = 0; i < count; ++i)
        screen.StrikersList.emplace_back(&skinCard(engine, root, screen, i, count));
    // Made after the cards, so it lies over them.
    const NotEnough notEnough = notEnoughPanel(root);
    // This needs a second pass: the panel had to be made after the cards, and the listeners need
    // the panel's icon and message.
    for (int i = 0; i < count; ++i) {
        // BUY shows only on the card last tapped: from that tap on, the panel a refused buy shows
        // names this skin's currency.
        fb::Ref<fb::ui::Image> icon(notEnough.icon);
        fb::Ref<fb::ui::Text> message(notEnough.message);
        auto* info = screen.StrikersList[static_cast<size_t>(i)].get();
        if (auto* press = info ? info->gameObject().getComponent<fb::ui::Button>() : nullptr)
            press->onClick.addListener([icon, message, i] {
                showCurrency({nullptr, icon.get(), message.get()}, kit::EconomyCatalog::pricedInCoins(i));
            });
    }
    screen.DontHaveCoinPanel = fb::Ref<GameObject>(notEnough.panel);

    // PlayerSkinUnlock refreshes the cards and sets their pictures in its start, so the lists and
    // cards must be filled in by the time it runs.
    root.setActive(true);
}

} // namespace economy
