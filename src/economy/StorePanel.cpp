/*
 * Builds the store screen and connects it to a PurchaseStore component: two tabs of packs, two
 * offers, and two tabs of boards and backgrounds. Buttons call the store through named operations,
 * and a button that needs an index sends it in a choosing call placed before the award call. The
 * store's lists and references are filled while the cards are made, and its start then reads them
 * to set the board buttons. Listeners added here handle what the store does not: the claim bursts,
 * the marking of the chosen card and the owned state of the remove-ads offer.
 */
#include "economy/EconomyPanels.h"
#include "economy/PanelScreen.h"
#include "economy/PurchaseStore.h"
#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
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

/// Shows `burst` again from its start (it hides itself when done).
void replay(const fb::Ref<GameObject>& burst) {
    // Switching the burst on while it is already showing would change nothing, so it is switched
    // off first; a second quick tap then starts it afresh.
    if (GameObject* b = burst.get()) {
        b->setActive(false);
        b->setActive(true);
    }
}

void packCard(GameObject& panel, PurchaseStore& store, int index, bool coins) {
    // The index is not checked here, so the catalogue must hold at least the four packs of each
    // kind that buildStorePanel asks for.
    const auto& pack = (coins ? kit::EconomyCatalog::coinPacks()
                              : kit::EconomyCatalog::gemPacks())[static_cast<size_t>(index)];
    // Places four cards two by two: index 0 is top left at (-250, 130), 1 top right, 2 bottom left
    // and 3 bottom right at (250, -130). An index of 4 would fall on the place of card 2.
    const Vec2 pos{index % 2 ? 250.0f : -250.0f, index / 2 ? -130.0f : 130.0f};
    const std::string name = std::string(coins ? "CoinPack" : "GemPack") + std::to_string(index);
    auto& card = kit::card(panel, name, Centre, pos, {490, 240});
    GameObject& c = card.gameObject();
    auto icon = coins ? kit::EconomyArt::coinPile(index + 1) : kit::EconomyArt::gemPile(index + 1);
    kit::picture(c, "Icon", icon, {0, 0.5f}, {120, 0}, {210, 210});
    kit::text(c, "Amount", kit::thousands(pack.amount), {0, 0.5f}, {345, 62}, {270, 74}, 58, pal::GoldLight,
              true);
    kit::text(c, "Name", pack.name, {0, 0.5f}, {345, 8}, {270, 44}, 30, pal::TextMuted);
    kit::tag(c, "Reward", "REWARD", {0, 1}, {78, -26}, {136, 40}, pal::Coral, pal::TextLight);
    auto& button = kit::rewardButton(c, "Collect", "FREE", {0, 0.5f}, {345, -62}, {230, 84});
    fb::Ref<GameObject> burst(&kit::claimBurst(c, "Burst",
                                               coins ? kit::EconomyArt::coin() : kit::EconomyArt::gem(),
                                               "+" + kit::thousands(pack.amount), {0, 0.5f}, {120, 20}, 200));
    // The choice must stand before the award: the award operation takes no argument and credits
    // the pack last remembered in currentindex.
    button.onClick.addOp(store, coins ? "PurchaseCoinPack" : "PurchaseGemsPack",
                         nlohmann::json::array({index}));
    button.onClick.addOp(store, coins ? "AwardCoins" : "AwardGems");
    button.onClick.addListener([burst] { replay(burst); });
}

// Builds either offer, the mega bundle or the removal of ads. The button is returned so that
// buildStorePanel can add a listener that needs the finished remove-ads card.
fb::ui::Button& offerCard(GameObject& parent, PurchaseStore& store, bool mega, Vec2 pos) {
    auto& card = kit::card(parent, mega ? "MegaBundle" : "RemoveAds", Top, pos, {490, 230},
                           mega ? pal::shade(pal::Purple, 0.55f) : pal::NavyLight);
    GameObject& c = card.gameObject();
    kit::picture(c, "Icon", mega ? kit::EconomyArt::chest() : kit::EconomyArt::noAds(), {0, 0.5f}, {100, 8},
                 {170, 170});
    // Entry 2 is the pack that the bundle's button chooses below; if one changes, the other must
    // follow or the text would promise different amounts.
    const int coins = kit::EconomyCatalog::coinPacks()[2].amount,
              gems = kit::EconomyCatalog::gemPacks()[2].amount;
    kit::text(c, "Title", mega ? "MEGA BUNDLE" : "NO ADS", {0, 0.5f}, {330, 70}, {290, 60}, 44,
              pal::GoldLight, true);
    kit::text(c, "Detail",
              mega ? kit::thousands(coins) + " coins, " + kit::thousands(gems) + " gems and no ads"
                   : "Play on without ads",
              {0, 0.5f}, {330, 8}, {300, 64}, 27, pal::TextLight);
    kit::tag(c, "Reward", "REWARD", {0, 1}, {78, -26}, {136, 40}, pal::Coral, pal::TextLight);
    auto& button = kit::rewardButton(c, "Collect", "FREE", {0, 0.5f}, {330, -62}, {230, 80});
    fb::Ref<GameObject> burst(&kit::claimBurst(c, "Burst",
                                               mega ? kit::EconomyArt::chest() : kit::EconomyArt::star(),
                                               mega ? "BUNDLE!" : "NO ADS!", {0, 0.5f}, {100, 20}, 180));
    if (mega) {
        // The bundle is the third pack of each kind.
        button.onClick.addOp(store, "PurchaseCoinPack", nlohmann::json::array({2}));
        // Choosing the coin pack is enough for the gems too, for AwardCoins and AwardGems read the
        // same currentindex, here 2.
        button.onClick.addOp(store, "AwardMegaBundle");
    } else {
        button.onClick.addOp(store, "AwardRemoveAd");
    }
    button.onClick.addListener([burst] { replay(burst); });
    return button;
}

/// Marks the chosen select button of a row, relabelled "SELECTED" and the others "SELECT" when asked.
void markChosen(const std::vector<fb::Ref<GameObject>>& buttons, int chosen, bool relabel) {
    kit::markChosen(buttons, chosen);
    // Boards pass false because PurchaseStore::SelectBoard rewrites their labels itself.
    // Backgrounds pass true because SelectBG only stores the index.
    if (!relabel) return;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (GameObject* b = buttons[i].get())
            if (auto* t = b->getComponentInChildren<fb::ui::Text>(true))
                t->text = static_cast<int>(i) == chosen ? "SELECTED" : "SELECT";
}

void boardCards(fb::Engine& engine, GameObject& panel, PurchaseStore& store) {
    const int chosen = engine.profile().getInt(keys::BoardSkinIndex, 0);
    std::vector<fb::Ref<GameObject>> selects;
    for (int i = 0; i < kit::EconomyCatalog::boardCount(); ++i) {
        // Cards are spaced 250 apart from -375, so four of them, at -375, -125, 125 and 375, are
        // centred in the panel. A fifth would sit at 625, beyond the edge of the panel, which is
        // 1080 wide.
        auto& card =
            kit::card(panel, "Board" + std::to_string(i), Centre, {-375.0f + 250 * i, 0}, {236, 360});
        GameObject& c = card.gameObject();
        kit::picture(c, "Picture", kit::EconomyCatalog::boardSprite(i, 256), Top, {0, -112}, {196, 196});
        kit::text(c, "Name", kit::EconomyCatalog::boards()[static_cast<size_t>(i)].name, Top, {0, -238},
                  {220, 50}, 28, pal::TextLight, true);
        auto& unlock = kit::rewardButton(c, "Unlock", "UNLOCK", Top, {0, -312}, {212, 84});
        unlock.onClick.addOp(store, "CallBoardUnlock", nlohmann::json::array({i}));
        unlock.onClick.addOp(store, "AwardBoard");
        // Unlock and select share one place on the card; the store's RefreshBoardButtons shows one
        // and hides the other according to the unlock flag.
        auto& select = w::button(c, "Select", i == chosen ? "SELECTED" : "SELECT", Top, {0, -312}, {212, 84},
                                 w::ButtonStyle::Secondary);
        select.onClick.addOp(store, "SelectBoard", nlohmann::json::array({i}));
        // Both lists grow by one entry per card in board order, so index i means board i in the
        // store and boardExists accepts it.
        store.BoardWatchButtons.emplace_back(&unlock.gameObject());
        store.BoardSelectButtons.emplace_back(&select.gameObject());
        selects.emplace_back(&select.gameObject());
    }
    markChosen(selects, chosen, false);
    // Runs after all the cards are made because each listener copies `selects`; a copy taken in
    // the loop above would lack the later buttons.
    for (int i = 0; i < static_cast<int>(selects.size()); ++i)
        if (auto* b = selects[static_cast<size_t>(i)]->getComponent<fb::ui::Button>())
            b->onClick.addListener([selects, i] { markChosen(selects, i, false); });
}

void backgroundCards(fb::Engine& engine, GameObject& panel, PurchaseStore& store) {
    const int chosen = engine.profile().getInt(keys::BgSkinIndex, 0);
    // The previews draw the board in use on top of each tint, so the stored index is first turned
    // into one the catalogue has a picture for.
    const int board =
        kit::EconomyCatalog::boardIndexOrDefault(engine.profile().getInt(keys::BoardSkinIndex, 0));
    std::vector<fb::Ref<GameObject>> selects;
    const auto& tints = kit::EconomyCatalog::backgroundTints();
    for (int i = 0; i < static_cast<int>(tints.size()); ++i) {
        auto& card =
            kit::card(panel, "Background" + std::to_string(i), Centre, {-375.0f + 250 * i, 0}, {236, 360});
        GameObject& c = card.gameObject();
        // If the catalogue has no tint for the index, the preview falls back to white.
        auto& preview =
            kit::picture(c, "Preview", kit::EconomyCatalog::backgroundSprite(256), Top, {0, -112}, {196, 196},
                         kit::EconomyCatalog::backgroundTint(i).value_or(Color::white()));
        kit::picture(preview.gameObject(), "Board", kit::EconomyCatalog::boardSprite(board, 256), Centre,
                     {0, 0}, {120, 120});
        kit::text(c, "Name", tints[static_cast<size_t>(i)].name, Top, {0, -238}, {220, 50}, 30,
                  pal::TextLight, true);
        auto& select = w::button(c, "Select", i == chosen ? "SELECTED" : "SELECT", Top, {0, -312}, {212, 84},
                                 w::ButtonStyle::Secondary);
        // SelectBG accepts 0 to 3, so the catalogue should list no more than four tints: a fifth
        // card would be marked as chosen here while the store refused to save it.
        select.onClick.addOp(store, "SelectBG", nlohmann::json::array({i}));
        // These buttons stay out of the store's BoardSelectButtons, whose positions stand for
        // boards; adding them would make boardExists and the label updates treat them as boards.
        selects.emplace_back(&select.gameObject());
    }
    markChosen(selects, chosen, true);
    for (int i = 0; i < static_cast<int>(selects.size()); ++i)
        if (auto* b = selects[static_cast<size_t>(i)]->getComponent<fb::ui::Button>())
            b->onClick.addListener([selects, i] { markChosen(selects, i, true); });
}

} // namespace

void buildStorePanel(fb::Engine& engine, GameObject& parent) {
    GameObject& root =
        panel::openScreen(parent, "Store", "STORE", "Every pack here is a free reward: tap to collect", true);

    auto& store = root.addComponent<PurchaseStore>();
    // The cards print amounts from the catalogue's packs while the awards credit from these lists,
    // so both must list the same amounts in the same order.
    store.CoinsAwardAmount = kit::EconomyCatalog::coinPackAmounts();
    store.GemsAwardAmount = kit::EconomyCatalog::gemPackAmounts();

    auto& packTabs = kit::tabs(root, "PackTabs", "COINS", "GEMS", Top, {0, -380}, {760, 96});
    // The name must match the one registered in PurchaseStore::reflect, including its spelling,
    // which differs from the method's name.
    packTabs.onValueChanged.addOp(store, "ToogleChangeValue");
    store.CoinToggle = fb::Ref<fb::ui::Toggle>(&packTabs);
    GameObject& coinsPanel = kit::node(root, "CoinsPanel", Top, {0, -680}, {1080, 520});
    GameObject& gemsPanel = kit::node(root, "GemsPanel", Top, {0, -680}, {1080, 520});
    for (int i = 0; i < 4; ++i) {
        packCard(coinsPanel, store, i, true);
        packCard(gemsPanel, store, i, false);
    }
    // The tab operation runs only when the value changes, so the opening state, coins shown and
    // gems hidden, is set by hand.
    gemsPanel.setActive(false);
    store.CoinsPanel = fb::Ref<GameObject>(&coinsPanel);
    store.DollarPanel = fb::Ref<GameObject>(&gemsPanel);

    auto& mega = offerCard(root, store, true, {-250, -1060});
    auto& noAds = offerCard(root, store, false, {250, -1060});
    // Once the ads are gone, through either offer, the remove-ads card says so and takes no more presses.
    fb::Ref<fb::ui::Button> noAdsRef(&noAds);
    // The listener below can outlast the building of this screen, so it holds Refs and checks both
    // before use.
    fb::Ref<PurchaseStore> storeRef(&store);
    auto showOwned = [noAdsRef, storeRef] {
        auto* b = noAdsRef.get();
        auto* st = storeRef.get();
        // While the flag is still 0 this changes nothing, so the same function serves the first
        // check and the later presses.
        if (!b || !st || st->profile().getInt(keys::StoreRemoveAds, 0) == 0) return;
        b->setInteractable(false);
        // Owned, not out of reach: drawn in full colour.
        b->disabledColor = fb::Color::white();
        if (auto* t = b->gameObject().getComponentInChildren<fb::ui::Text>(true)) {
            t->text = "OWNED";
            t->color = pal::TextDark;
        }
        if (auto* img = b->gameObject().getComponent<fb::ui::Image>()) img->color = pal::Gold;
    };
    // Covers a player whose profile already has the flag when the screen is built.
    showOwned();
    // Added after the award operations that offerCard attached, since showOwned has to find the
    // flag already set. The bundle needs it as well, because AwardMegaBundle also removes the ads.
    mega.onClick.addListener(showOwned);
    noAds.onClick.addListener(showOwned);

    kit::text(root, "ThemesTitle", "THEMES", Top, {0, -1238}, {600, 70}, 54, pal::GoldLight, true);
    auto& themeTabs = kit::tabs(root, "ThemeTabs", "BOARDS", "BACKGROUNDS", Top, {0, -1320}, {760, 90});
    themeTabs.onValueChanged.addOp(store, "ToogleThemeChangeValue");
    store.BoardToggle = fb::Ref<fb::ui::Toggle>(&themeTabs);
    GameObject& boardPanel = kit::node(root, "BoardPanel", Top, {0, -1548}, {1080, 380});
    GameObject& bgPanel = kit::node(root, "BGPanel", Top, {0, -1548}, {1080, 380});
    // This fills the button lists that PurchaseStore::start goes through to show unlock or select,
    // so it must be done before the store starts.
    boardCards(engine, boardPanel, store);
    backgroundCards(engine, bgPanel, store);
    // As with the packs, the hidden tab is set by hand to match the first tab, BOARDS.
    bgPanel.setActive(false);
    store.BoardPanel = fb::Ref<GameObject>(&boardPanel);
    store.BGPanel = fb::Ref<GameObject>(&bgPanel);

    // Comes last, when the store's amounts, panels, toggles and board buttons are all in place for
    // its start.
    root.setActive(true);
}

} // namespace economy
