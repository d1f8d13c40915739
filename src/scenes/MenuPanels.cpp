/*
 * Builds the panels that open over the main menu, and the lists of tables and opponent names. The
 * builders create a panel under the canvas, wire its buttons and leave it inactive, except the
 * login panel, which decides from the profile whether it starts visible. Two ways lead from here
 * to a match: PLAY in the carousel sets the menu's location and opens the search, and START MATCH
 * writes the game type and loads the local scene. Panels either hand their root to the menu
 * component or are found by object name under the canvas, so names such as "StorePanel" must stay
 * as the click handlers spell them.
 */
#include "carrom_flow/LocationCard.h"
#include "carrom_flow/LocationCarousel.h"
#include "economy/EconomyPanels.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "kit/EconomyCatalog.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"
#include "scenes/MenuScene.h"
#include "services/StoredKeys.h"
#include "shell/GameTypeChoice.h"
#include "shell/MainMenu.h"

#include <string>

namespace keys = services::keys;

namespace scenes::menu {

// Scene builders are where the games meet: they name the games' components directly.
using namespace shell;
using namespace carrom;
using namespace economy;

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Vec2;
using Style = fb::ui::widgets::ButtonStyle;

// The tables of online play, with name, prize and fee. Each prize is both players' stakes
// together, so a fee of 150 pays 300. The position in the list is also the number of the card, its
// picture and its entries in the menu's lists, so a new table needs a picture at the same index.
const std::vector<Location>& locations() {
    static const std::vector<Location> l{{"Sunny Beach Club", 300, 150},
                                         {"City Cafe", 500, 250},
                                         {"Palace Hall", 1000, 500},
                                         {"Royal Arena", 2000, 1000},
                                         {"Grand Masters", 5000, 2500}};
    return l;
}

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& opponentNames() {
    static const std::vector<std::string> n{"Aarav_K",      "Mia.Flicks", "CarromKing",  "Sofia_R",
                                            "Ravi Striker", "Lena77",     "QueenHunter", "Kenji_T",
                                            "Zara99",       "Diego.M",    "Priya_Pro",   "Noah_B",
                                            "Amara",        "LucasPlays", "Ishaan_21",   "Yuki.S"};
    return n;
}

namespace {

// The animation is put on the card and not on the panel's root, so the card pops in while the
// backdrop around it keeps its size.
fb::ui::Animator& popOnOpen(fb::GameObject& card) {
    auto& a = card.addComponent<fb::ui::Animator>();
    a.addState("Open", fb::ui::Animator::popIn(0.3f));
    return a;
}

/// One location card: picture, name, prize and fee.
fb::GameObject& locationCard(fb::GameObject& content, int index, float x) {
    // The index is not checked, so it must lie within locations(). The caller's loop runs from 0
    // to the size of that same list.
    const auto& loc = locations()[static_cast<size_t>(index)];
    auto& rim =
        w::panel(content, "Location" + std::to_string(index), {0, 0.5f}, {x, 0}, {580, 700}, pal::Gold);
    auto& card = rim.gameObject();
    w::panel(card, "Face", {0.5f, 0.5f}, {0, 0}, {566, 686}, pal::Navy).raycastTarget = false;
    w::image(card, "Picture", kit::art::locationArt(index), {0.5f, 1}, {0, -196}, {530, 364}).raycastTarget =
        false;
    kit::shadowText(card, "Name", loc.name, {0.5f, 1}, {0, -432}, {540, 80}, 50, pal::TextLight, 4).bestFit =
        true;
    // Prize and fee start empty. They are handed to the LocationCard together with the index, and
    // no amount is written into them here.
    auto& prize = kit::boldText(card, "Prize", "", {0.5f, 0}, {0, 160}, {540, 70}, 46, pal::GoldLight);
    auto& fee = kit::boldText(card, "Fee", "", {0.5f, 0}, {0, 80}, {540, 60}, 38, pal::Cream);
    auto& info = card.addComponent<carrom::LocationCard>();
    info.myindex = index;
    info.prizeText = &prize;
    info.FeeText = &fee;
    return card;
}

} // namespace

// Builds the table picker for online play. The scroll view, the arrows and PLAY all work on one
// LocationCarousel, which knows the focused table, and the menu is told of that table only when
// PLAY goes through.
void buildLocationPanel(Context& c) {
    auto m =
        kit::modal(c.canvas, "GlobalPanel", "PLAY ONLINE", {1040, 1460}, true, pal::shade(pal::Navy, 0.9f));
    c.menu.GlobalPanel = m.root;
    // The close button loses the listeners it came with, so that closing this panel runs the
    // menu's Home operation and nothing else.
    m.close->onClick.removeAllListeners();
    m.close->onClick.addOp(c.menu, "Home");
    popOnOpen(*m.card);
    w::text(*m.card, "Hint", "Pick a table. Winner takes both stakes!", {0.5f, 1}, {0, -170}, {900, 60}, 38,
            pal::Cream);

    const auto& locs = locations();
    const int n = static_cast<int>(locs.size());
    // The content is 1020 + 640 x 4 = 3580 wide for five tables, and card i is centred at 510 +
    // 640 x i. The last centre is 3070, which is 510 from the right end, so the first and the last
    // card can both stand in the middle of the view. Cards 580 wide leave 60 between them.
    const float viewW = 1020, step = 640;
    auto& scroll = w::scrollView(*m.card, "Carousel", {0.5f, 0.5f}, {0, 40}, {viewW, 780},
                                 viewW + step * static_cast<float>(n - 1));
    scroll.movementType = fb::ui::ScrollRect::Movement::Elastic;
    auto& content = scroll.content->gameObject();
    std::vector<fb::Ref<fb::GameObject>> cards;
    for (int i = 0; i < n; ++i)
        cards.emplace_back(&locationCard(content, i, viewW * 0.5f + step * static_cast<float>(i)));

    auto& carousel = scroll.gameObject().addComponent<carrom::LocationCarousel>();
    // The number of screens comes from the same list as the cards, so adding a table needs no
    // change here.
    carousel.screens = n;
    carousel.snapSpeed = 10;
    carousel.inertiaCutoffMagnitude = 600;
    // The carousel and the menu get the same amounts in the same order, so a focused index means
    // the same table in both. The values are appended, so running this twice on one menu would
    // double its lists.
    for (const auto& l : locs) {
        carousel.ModePrizes.push_back(l.prize);
        carousel.ModeFees.push_back(l.fee);
        c.menu.LocationPrize.push_back(l.prize);
        c.menu.LocationFees.push_back(l.fee);
    }
    carousel.setCards(cards);
    // Both drag events go to the carousel, which needs the end of a drag to settle on a card.
    scroll.onDrag.addOp(carousel, "OnDrag");
    scroll.onEndDrag.addOp(carousel, "DragEnd");

    auto& prev = kit::button(*m.card, "Previous", "<", {0, 0.5f}, {70, 40}, {110, 150}, Style::Secondary, 70);
    auto& next = kit::button(*m.card, "Next", ">", {1, 0.5f}, {-70, 40}, {110, 150}, Style::Secondary, 70);
    prev.onClick.addListener(kit::clickSound);
    // The argument is the direction: -1 goes one table back and 1 goes one forward.
    prev.onClick.addOp(carousel, "ButtScroll", nlohmann::json::array({-1}));
    next.onClick.addListener(kit::clickSound);
    next.onClick.addOp(carousel, "ButtScroll", nlohmann::json::array({1}));
    // The order of the arguments is next, then previous, the reverse of the order in which the
    // buttons are created.
    carousel.setButtons(&next.gameObject(), &prev.gameObject());
    // The first table is in view at the start, so there is nothing to go back to yet.
    prev.gameObject().setActive(false);

    // Play: the carousel refuses a balance below the focused table's fee with the not-enough-coins
    // panel; otherwise the focused table becomes the menu's location and the search opens.
    auto& play =
        kit::button(*m.card, "PlayButton", "PLAY", {0.5f, 0}, {-130, 130}, {600, 140}, Style::Primary, 64);
    // The click handler outlives this function and may outlive the objects, so it holds handles
    // and checks both before use.
    fb::Ref<carrom::LocationCarousel> carouselRef(&carousel);
    fb::Ref<MainMenu> menuRef(&c.menu);
    play.onClick.addListener([carouselRef, menuRef] {
        auto* ps = carouselRef.get();
        auto* menu = menuRef.get();
        if (!ps || !menu) return;
        // The answer is taken before GoOnLocation runs, so nothing that call does can change it.
        // GoOnLocation is called in both cases because it also shows the refusal, and the flag
        // only decides whether to go on.
        bool affordable = ps->canAffordFocused();
        ps->GoOnLocation();
        if (!affordable) return;
        kit::setActive(menu->GlobalPanel.get(), false);
        // The location is set before SelectLocation, because the search that opens next is for
        // that table.
        menu->SetCurrentLocation(ps->focused());
        menu->SelectLocation(0);
    });
    c.menu.OfflineOffButtons.push_back(&play);
    auto& friends = kit::button(*m.card, "FriendsButton", "FRIENDS", {0.5f, 0}, {330, 130}, {280, 140},
                                Style::Secondary, 42);
    friends.onClick.addOp(c.menu, "OpenBuddiesPanel");
    c.menu.OfflineOffButtons.push_back(&friends);
    m.root->setActive(false);
}

namespace {

// Builds the setup of a match on one device: two names, the game type and the start button. The
// menu gets the input fields themselves, so the names can be read when the match is started.
void localPanel(Context& c) {
    auto m = kit::modal(c.canvas, "LocalPanel", "PLAY WITH A FRIEND", {980, 900});
    c.menu.LocalPanel = m.root;
    // As in the location panel, closing goes through the menu's Home operation alone.
    m.close->onClick.removeAllListeners();
    m.close->onClick.addOp(c.menu, "Home");
    popOnOpen(*m.card);
    w::text(*m.card, "Hint", "Two players, one device. Take turns to flick!", {0.5f, 1}, {0, -170}, {860, 60},
            36, pal::Cream);
    w::image(*m.card, "White", w::circleSprite(), {0.5f, 1}, {-380, -300}, {90, 90}, pal::DiscWhite)
        .raycastTarget = false;
    w::image(*m.card, "Black", w::circleSprite(), {0.5f, 1}, {-380, -450}, {90, 90}, pal::DiscBlack)
        .raycastTarget = false;
    auto& p1 = w::inputField(*m.card, "Player1Name", "Player 1 name", {0.5f, 1}, {60, -300}, {720, 110});
    auto& p2 = w::inputField(*m.card, "Player2Name", "Player 2 name", {0.5f, 1}, {60, -450}, {720, 110});
    // Both names have the same limit of 14 characters.
    p1.characterLimit = 14;
    p2.characterLimit = 14;
    c.menu.LocalPlayer1Name = &p1;
    c.menu.LocalPlayer2Name = &p2;
    auto& type = kit::tabs(*m.card, "GameType", "CLASSIC", "POINTS", {0.5f, 1}, {0, -585}, {620, 84});
    auto& start = kit::button(*m.card, "StartButton", "START MATCH", {0.5f, 0}, {0, 130}, {700, 140},
                              Style::Primary, 56);
    // The choice is written last, over the 100 that opening this panel stored.
    if (c.gameType) {
        // These tabs join the choice that homeGroup created, so both pairs belong to one
        // component. Without a choice in the Context the button below still starts the match but
        // writes no type.
        c.gameType->Toggles.emplace_back(&type);
        start.onClick.addOp(*c.gameType, "WriteCounterType");
    }
    // Loading is bound after the write, so the type is already stored when the scene changes.
    start.onClick.addOp(c.menu, "LoadLocalScene");
    m.root->setActive(false);
}

void buddiesPanel(Context& c) {
    auto m = kit::modal(c.canvas, "BuddiesPanel", "FRIENDS", {940, 760});
    c.menu.BuddiesPanel = m.root;
    popOnOpen(*m.card);
    // Shows avatars 1, 5 and 9, centred at -260, 0 and 260. At a size of 190 they stand 70 apart.
    for (int i = 0; i < 3; ++i)
        kit::portrait(*m.card, "Friend" + std::to_string(i), kit::art::avatar(i * 4 + 1), {0.5f, 1},
                      {-260.0f + 260.0f * static_cast<float>(i), -300}, 190, pal::TealLight);
    w::text(*m.card, "Line",
            "Playing with friends online is coming soon. Until then, challenge them on this device!",
            {0.5f, 0}, {0, 250}, {820, 150}, 38, pal::Cream);
    auto& ok = kit::button(*m.card, "OkButton", "OK", {0.5f, 0}, {0, 100}, {420, 120}, Style::Primary, 52);
    // The handle is made because m is a local of this function and is gone when the button is
    // pressed.
    fb::Ref<fb::GameObject> root(m.root);
    ok.onClick.addListener([root] {
        kit::clickSound();
        kit::setActive(root.get(), false);
    });
    m.root->setActive(false);
}

// Offers two ways to get coins when a table costs more than the balance. Each button closes this
// panel before its screen opens.
void notEnoughCoinsPanel(Context& c) {
    auto m = kit::modal(c.canvas, "NotEnoughCoinPanel", "NOT ENOUGH COINS", {940, 820});
    c.menu.NotEnoughCoinPanel = m.root;
    popOnOpen(*m.card);
    w::image(*m.card, "Coin", kit::art::coinIcon(), {0.5f, 1}, {0, -280}, {200, 200}).raycastTarget = false;
    w::text(*m.card, "Line", "This table needs more coins. Claim a free gift or visit the store!",
            {0.5f, 0.5f}, {0, -60}, {820, 130}, 40, pal::Cream);
    fb::Ref<fb::GameObject> root(m.root);
    fb::Ref<fb::GameObject> canvas(&c.canvas);
    auto& gift = kit::button(*m.card, "GiftButton", "FREE GIFTS", {0.5f, 0}, {-215, 110}, {400, 130},
                             Style::Secondary, 46);
    // The gift and store screens are built before this panel and so lie beneath it. If it stayed
    // open it would cover the screen the player asked for.
    gift.onClick.addListener([root] { kit::setActive(root.get(), false); });
    gift.onClick.addOp(c.menu, "OpenGiftPanel");
    auto& store =
        kit::button(*m.card, "StoreButton", "STORE", {0.5f, 0}, {215, 110}, {400, 130}, Style::Primary, 50);
    // The canvas is checked before it is searched, and the store is looked up at the click by its
    // object name.
    store.onClick.addListener([root, canvas] {
        kit::clickSound();
        kit::setActive(root.get(), false);
        if (auto* cv = canvas.get()) kit::setActive(cv->findChild("StorePanel"), true);
    });
    m.root->setActive(false);
}

void megaBundlePanel(Context& c) {
    auto m = kit::modal(c.canvas, "MegaBundlePanel", "SPECIAL OFFER", {960, 1080}, true,
                        pal::shade(pal::Purple, 0.45f));
    c.menu.MegaBundlePanel = m.root;
    // Closing goes through closeMegaBundle and not through the modal's own listeners, so the menu
    // takes part in it. The click sound has to be added again because it is not part of that
    // operation's wiring.
    m.close->onClick.removeAllListeners();
    m.close->onClick.addListener(kit::clickSound);
    m.close->onClick.addOp(c.menu, "closeMegaBundle");
    popOnOpen(*m.card);
    w::image(*m.card, "Glow", w::circleSprite(), {0.5f, 1}, {0, -370}, {460, 460},
             pal::withAlpha(pal::GoldLight, 0.3f))
        .raycastTarget = false;
    w::image(*m.card, "Gift", kit::art::giftIcon(), {0.5f, 1}, {0, -370}, {330, 330}).raycastTarget = false;
    kit::shadowText(*m.card, "Bundle", "MEGA BUNDLE", {0.5f, 0.5f}, {0, -90}, {860, 110}, 86, pal::GoldLight,
                    6);
    // What the store's bundle pays: the third coin pack, the third gem pack and no more ads.
    const int coins = kit::EconomyCatalog::coinPacks()[2].amount,
              gems = kit::EconomyCatalog::gemPacks()[2].amount;
    w::image(*m.card, "Coin", kit::art::coinIcon(), {0.5f, 0.5f}, {-330, -205}, {90, 90}).raycastTarget =
        false;
    // Both amounts are read from the catalogue at index 2, so each list needs at least three
    // packs. Reading them there keeps the offer in step when a pack's amount changes.
    kit::boldText(*m.card, "Coins", kit::thousands(coins), {0.5f, 0.5f}, {-165, -205}, {240, 80}, 56,
                  pal::TextLight);
    w::image(*m.card, "Gem", kit::art::gemIcon(), {0.5f, 0.5f}, {70, -205}, {90, 90}).raycastTarget = false;
    kit::boldText(*m.card, "Gems", kit::thousands(gems), {0.5f, 0.5f}, {205, -205}, {180, 80}, 56,
                  pal::TextLight);
    w::text(*m.card, "NoAds", "and no more ads", {0.5f, 0.5f}, {0, -290}, {800, 60}, 40, pal::Cream);
    auto& get =
        kit::button(*m.card, "GetButton", "GET IT", {0.5f, 0}, {0, 120}, {600, 140}, Style::Primary, 60);
    fb::Ref<fb::GameObject> root(m.root);
    fb::Ref<fb::GameObject> canvas(&c.canvas);
    // The button grants nothing itself. It hides the offer, which would otherwise cover the store,
    // and opens the store, where the bundle is sold.
    get.onClick.addListener([root, canvas] {
        kit::clickSound();
        kit::setActive(root.get(), false);
        if (auto* cv = canvas.get()) kit::setActive(cv->findChild("StorePanel"), true);
    });
    m.root->setActive(false);
}

// Greets a player who has no name yet. The picture is the menu's DpSprite, so that has to be set
// before the panels are built.
void loginPanel(Context& c) {
    auto m = kit::modal(c.canvas, "LoginPanel", "WELCOME!", {940, 900}, false);
    c.menu.LoginPanel = m.root;
    popOnOpen(*m.card);
    kit::portrait(*m.card, "Picture", c.menu.DpSprite, {0.5f, 1}, {0, -330}, 260);
    w::text(*m.card, "Line", "Jump straight in: play as a guest and pick a name later.", {0.5f, 0.5f},
            {0, -110}, {820, 120}, 40, pal::Cream);
    auto& guest = kit::button(*m.card, "GuestButton", "PLAY AS GUEST", {0.5f, 0}, {0, 120}, {700, 140},
                              Style::Primary, 56);
    guest.onClick.addListener(kit::clickSound);
    guest.onClick.addOp(c.menu, "PlayAsGuest");
    auto& p = c.engine.profile();
    // Both conditions are needed: no stored name, and a FirstPlay other than 0. A missing
    // FirstPlay reads 0 and keeps the panel hidden. The test runs once while building, so the key
    // has to be written before that.
    m.root->setActive(p.getString(keys::OnlinePlayer1Name).empty() && p.getInt(keys::FirstPlay, 0) != 0);
}

// Tells the player that the network is gone and leaves one way on, the match on a single device.
// The menu holds the root and shows the panel when it is needed.
void connectionFailedPanel(Context& c) {
    auto m = kit::modal(c.canvas, "IC_FailedPanel", "NO CONNECTION", {940, 820}, false);
    c.menu.IC_FailedPanel = m.root;
    popOnOpen(*m.card);
    auto& sign = w::image(*m.card, "Sign", w::ringSprite(), {0.5f, 1}, {0, -290}, {200, 200}, pal::Coral);
    sign.raycastTarget = false;
    // The mark is a child of the ring, so the two move and scale together.
    kit::boldText(sign.gameObject(), "Mark", "!", {0.5f, 0.5f}, {0, 0}, {120, 160}, 120, pal::Coral);
    w::text(*m.card, "Line",
            "Online play and matches against the computer need the internet. You can still play a match "
            "with a friend on this device.",
            {0.5f, 0.5f}, {0, -70}, {820, 220}, 36, pal::Cream);
    auto& offline = kit::button(*m.card, "PlayOfflineButton", "PLAY OFFLINE", {0.5f, 0}, {0, 110}, {700, 140},
                                Style::Primary, 56);
    offline.onClick.addListener(kit::clickSound);
    // The operation belongs to the menu, so what happens to the panel and the network buttons
    // after this press is decided there.
    offline.onClick.addOp(c.menu, "playJustLocal");
    m.root->setActive(false);
}

// Covers the whole screen while the menu waits. Unlike the menu background it does not turn its
// raycasts off, so the buttons beneath cannot be pressed, and it has no button of its own: the
// menu must hide it again.
void waitingPanel(Context& c) {
    auto& dim = w::fullScreen(c.canvas, "waitingPanel", pal::Overlay);
    c.menu.waitingPanel = &dim.gameObject();
    auto& box = w::panel(dim.gameObject(), "Box", {0.5f, 0.5f}, {0, 0}, {640, 260}, pal::Navy);
    // The pulse is put on the text's object, so the words beat and the box around them stands
    // still.
    kit::boldText(box.gameObject(), "Text", "PLEASE WAIT...", {0.5f, 0.5f}, {0, 0}, {600, 100}, 56,
                  pal::GoldLight)
        .gameObject()
        .addComponent<fb::ui::Animator>()
        .addState("Beat", fb::ui::Animator::pulse(1.08f, 0.6f));
    dim.gameObject().setActive(false);
}

/// A full-screen parent for an economy screen, filled by `fill`, with a BACK button on a bar across the
/// strip the screen leaves free at the bottom (a screen scrolled up goes under the bar).
fb::GameObject& economyPanel(Context& c, const std::string& name,
                             void (*fill)(fb::Engine&, fb::GameObject&)) {
    auto& o = kit::stretched(c.canvas, name);
    // The screen is filled before the bar is added, because later children are drawn over earlier
    // ones. The filler is a plain function pointer, so a lambda with captures cannot be passed.
    fill(c.engine, o);
    auto& bar = kit::edgeBar(o, "BackBar", false, 160);
    bar.addComponent<fb::ui::Image>().color = pal::shade(pal::Navy, 0.7f);
    w::image(bar, "Rule", w::whiteSprite(), {0.5f, 1}, {0, -2}, {4000, 5}, pal::withAlpha(pal::Gold, 0.55f))
        .raycastTarget = false;
    // The button is a child of the panel, not of the bar, but is placed to match it: centred at
    // 80, half of the bar's 160, its height of 110 leaves 25 units above and below.
    auto& back = kit::button(o, "Back", "BACK", {0.5f, 0}, {0, 80}, {360, 110},
                             fb::ui::widgets::ButtonStyle::Secondary);
    // The listener holds a handle to this one panel, so the three economy screens each close only
    // themselves.
    fb::Ref<fb::GameObject> panel(&o);
    back.onClick.addListener([panel] {
        kit::clickSound();
        kit::setActive(panel.get(), false);
    });
    // Hidden last, after the screen has been filled and the bar added.
    o.setActive(false);
    return o;
}

} // namespace

// The order of the calls is the drawing order. The economy screens come before the panels that
// lead to them, which therefore close themselves first, and the waiting panel comes last so that
// it covers the others. The location panel is not built here and has its own call.
void buildPanels(Context& c) {
    localPanel(c);
    buddiesPanel(c);
    economyPanel(c, "StorePanel", economy::buildStorePanel);
    economyPanel(c, "SkinsPanel", economy::buildSkinsPanel);
    // Only the gift screen is handed to the menu, which opens it through OpenGiftPanel. The store
    // and the skins are reached by name, so their returned objects are not needed.
    c.menu.AdsGiftPanel = &economyPanel(c, "GiftPanel", economy::buildGiftPanel);
    megaBundlePanel(c);
    notEnoughCoinsPanel(c);
    loginPanel(c);
    connectionFailedPanel(c);
    waitingPanel(c);
}

} // namespace scenes::menu
