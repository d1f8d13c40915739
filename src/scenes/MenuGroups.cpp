/*
 * Builds the standing part of the main menu: the sound objects, the background, the home, rewards
 * and settings groups, the two bars and the shared "Coming soon!" note. buildGroups calls the
 * helpers in drawing order, and each puts its widgets under the canvas or the groups' parent and
 * leaves pointers in the Context's menu component or the SoundPlayer, which use them afterwards.
 * Buttons act through operations bound by name (addOp) or through lambdas. The groups are pushed
 * into GroupPanel as home, rewards, settings, and the tabs of the navigation bar send those same
 * positions 0, 1 and 2. homeGroup also leaves the game type choice in the Context, where the
 * friend match panel picks it up.
 */
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"
#include "kit/SteadyAim.h"
#include "scenes/MenuScene.h"
#include "services/BalanceLabel.h"
#include "services/SoundPlayer.h"
#include "services/StoredKeys.h"
#include "shell/GameTypeChoice.h"
#include "shell/MainMenu.h"
#include "shell/SceneTile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace keys = services::keys;

namespace scenes::menu {

// Scene builders are where the games meet: they name the games' components directly.
using namespace shell;

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Vec2;
using Style = fb::ui::widgets::ButtonStyle;

namespace {

/// Opens the child `name` of the canvas (the store, skins and gift parents are filled in later).
void opensChild(fb::ui::Button& b, fb::GameObject& canvas, const std::string& name) {
    // The child is looked up by name at each click, not here, so a button can be wired before its
    // panel is created. The lambda copies both the handle and the string, because the parameters
    // are gone by the time it runs.
    fb::Ref<fb::GameObject> root(&canvas);
    b.onClick.addListener([root, name] {
        kit::clickSound();
        if (auto* c = root.get()) kit::setActive(c->findChild(name), true);
    });
}

// Portrait, name and title are placed from the left edge of the bar and the two balance pills from
// the right edge, so a change of width is taken up by the gap between them.
void topBar(Context& c) {
    auto& bar = kit::edgeBar(c.canvas, "TopBar", true, 200);
    auto& bg = bar.addComponent<fb::ui::Image>();
    bg.color = pal::withAlpha(pal::shade(pal::Navy, 0.7f), 0.92f);
    // At 4000 units the rule is far longer than the bar is expected to be wide, so it reaches both
    // edges without being stretched. Like the other decorations here it takes no raycasts.
    w::image(bar, "Rule", w::whiteSprite(), {0.5f, 0}, {0, 2}, {4000, 5}, pal::withAlpha(pal::Gold, 0.55f))
        .raycastTarget = false;
    kit::portrait(bar, "PlayerPicture", c.menu.DpSprite, {0, 0.5f}, {110, 0}, 150);
    // The fallback "Player" is for the label only. The stored name stays empty, and that emptiness
    // is what loginPanel tests before it greets the player.
    std::string name = c.engine.profile().getString(keys::OnlinePlayer1Name);
    // The name ends short of the coin pill's icon (which starts 435 units in): a long name fits by
    // growing smaller, never by running under it.
    auto& nameText = kit::boldText(bar, "PlayerName", name.empty() ? "Player" : name, {0, 0.5f}, {315, 18},
                                   {210, 60}, 40, pal::TextLight, fb::TextAnchor::MiddleLeft);
    // The box is centred at 315 and 210 wide, so it spans 210 to 420. Best fit lowers the size
    // from 40 to no less than 24, and wrapping is off so that the name stays on one line.
    nameText.bestFit = true;
    nameText.minSize = 24;
    nameText.wrap = false;
    c.menu.PlayerNameText = &nameText;
    auto& title = w::text(bar, "PlayerTitle", "Carrom rookie", {0, 0.5f}, {315, -34}, {210, 44}, 30,
                          pal::TextMuted, fb::TextAnchor::MiddleLeft);
    title.bestFit = true;
    title.minSize = 24;
    title.wrap = false;

    auto& coins = kit::balancePill(bar, "Coins", kit::art::coinIcon(), {1, 0.5f}, {-500, 0}, {270, 92});
    auto& gems = kit::balancePill(bar, "Gems", kit::art::gemIcon(), {1, 0.5f}, {-175, 0}, {230, 92});
    c.menu.TextCoins.push_back(&coins);
    c.menu.TextGems.push_back(&gems);
    // The store, the skins and the gifts change the balances; the pills follow by themselves.
    for (auto [text, key] : {std::pair{&coins, keys::Coins}, std::pair{&gems, keys::Currency}}) {
        // The component goes on the text's own object, and its key picks the balance: Coins for
        // the first pill, Currency for the gems.
        auto& label = text->gameObject().addComponent<services::BalanceLabel>();
        label.key = key;
    }
    // balancePill returns the amount text, so the pill itself is reached as the text's parent. The
    // "+" is attached there to sit on the pill's right end.
    for (auto* pill : {coins.gameObject().parent(), gems.gameObject().parent()}) {
        auto& plus = kit::button(*pill, "Add", "+", {1, 0.5f}, {6, 0}, {84, 84}, Style::Secondary, 52);
        plus.normalColor = fb::Color::white();
        if (auto* img = plus.gameObject().getComponent<fb::ui::Image>()) img->color = pal::Green;
        opensChild(plus, c.canvas, "StorePanel");
    }
}

// Builds one game tile with the button on the outer panel and the pictures and texts as its
// children. The tile comes back without its comingSoonNote, which buildGroups sets once the shared
// note exists.
SceneTile& sceneTile(fb::GameObject& parent, const std::string& objectName, const std::string& title,
                     std::shared_ptr<fb::Sprite> emblem, float x, const std::string& scene) {
    auto& face = w::panel(parent, objectName, {0.5f, 1}, {x, -1240}, {490, 420}, pal::PanelEdge);
    // The face is 12 units smaller than the panel each way, which leaves a 6 unit rim. It lies
    // over the graphic the button targets, so it has to let the press through.
    w::panel(face.gameObject(), "Face", {0.5f, 0.5f}, {0, 0}, {478, 408}, pal::NavyLight).raycastTarget =
        false;
    auto& b = face.gameObject().addComponent<fb::ui::Button>();
    b.targetGraphic = fb::Ref<fb::ui::Graphic>(&face);
    w::image(face.gameObject(), "Emblem", std::move(emblem), {0.5f, 1}, {0, -150}, {230, 230}).raycastTarget =
        false;
    kit::shadowText(face.gameObject(), "Title", title, {0.5f, 1}, {0, -306}, {460, 70}, 50, pal::TextLight,
                    4);
    auto& badge = w::panel(face.gameObject(), "ComingSoon", {0.5f, 0}, {0, 52}, {330, 60}, pal::Coral);
    badge.raycastTarget = false;
    kit::boldText(badge.gameObject(), "Text", "COMING SOON", {0.5f, 0.5f}, {0, 0}, {320, 56}, 30,
                  pal::TextLight);
    // The tile component gets everything it needs to decide on a press: the scene to open and its
    // own badge. The decision is made in SceneTile, not here.
    auto& tile = face.gameObject().addComponent<SceneTile>();
    tile.sceneName = scene;
    tile.comingSoonBadge = &badge.gameObject();
    // The operation is named by a string, so the compiler does not notice when "Open" is renamed
    // in SceneTile. The same holds for the other addOp calls.
    b.onClick.addOp(tile, "Open");
    face.gameObject().addComponent<fb::ui::Animator>().addState("Idle", fb::ui::Animator::popIn(0.4f));
    return tile;
}

/// The home group; returns its two scene tiles.
std::pair<SceneTile*, SceneTile*> homeGroup(Context& c, fb::GameObject& groups) {
    auto& g = kit::stretched(groups, "HomeGroup");
    // The first push makes this group number 0, the number the PLAY tab sends. Building the groups
    // in another order would make the tabs point at the wrong ones.
    c.menu.GroupPanel.push_back(&g);
    kit::shadowText(g, "Logo", "FLICKBOARD", {0.5f, 1}, {-20, -95}, {820, 150}, 100, pal::Gold, 8);
    w::text(g, "Tagline", "Three table games. One flick.", {0.5f, 1}, {0, -195}, {760, 56}, 38, pal::Cream);

    auto& offer =
        kit::iconButton(g, "OfferButton", kit::art::giftIcon(), {1, 1}, {-92, -110}, 130, pal::Coral);
    offer.onClick.addOp(c.menu, "OpenMegaBundle");
    auto& pulse = offer.gameObject().addComponent<fb::ui::Animator>();
    auto beat = fb::ui::Animator::pulse(1.1f, 0.7f);
    pulse.addState("Beat", beat);
    auto& tag = w::panel(offer.gameObject(), "Tag", {0.5f, 0}, {0, -6}, {130, 44}, pal::Gold);
    tag.raycastTarget = false;
    kit::boldText(tag.gameObject(), "Text", "OFFER", {0.5f, 0.5f}, {0, 0}, {124, 40}, 26, pal::TextDark);

    // Measured down from the group's top, the card covers 255 to 995. The scene tiles, centred at
    // 1240 and 420 high, cover 1030 to 1450, so 35 units stay free between them.
    auto& rim = w::panel(g, "CarromCard", {0.5f, 1}, {0, -625}, {990, 740}, pal::PanelEdge);
    auto& card = rim.gameObject();
    w::panel(card, "Face", {0.5f, 0.5f}, {0, 0}, {976, 726}, pal::Teal).raycastTarget = false;
    w::image(card, "Glow", w::circleSprite(), {0, 1}, {220, -200}, {400, 400},
             pal::withAlpha(pal::TealLight, 0.55f))
        .raycastTarget = false;
    w::image(card, "Emblem", kit::art::carromEmblem(), {0, 1}, {220, -200}, {320, 320}).raycastTarget = false;
    kit::shadowText(card, "Title", "CARROM", {0, 1}, {690, -120}, {520, 110}, 88, pal::TextLight, 6);
    auto& sub = w::text(card, "Subtitle", "Flick the striker and pocket your discs before the rival does.",
                        {0, 1}, {690, -245}, {480, 124}, 32, pal::Cream);
    sub.lineSpacing = 1.05f;
    // Classic or points game, for the matches against the computer and with a friend; the online
    // search is always the classic game.
    auto& type = kit::tabs(card, "GameType", "CLASSIC", "POINTS", {0, 1}, {690, -346}, {460, 84});
    // The choice does not reach PLAY ONLINE: the card says so, under its emblem.
    w::text(card, "OnlineNote", "Online play is classic", {0, 1}, {220, -382}, {400, 40}, 28, pal::Cream)
        .raycastTarget = false;
    // One choice component serves two pairs of tabs. This pair is added first, and localPanel adds
    // its own through c.gameType, so this group has to be built before that panel or the tabs
    // there are left unwired.
    auto& choice = card.addComponent<GameTypeChoice>();
    choice.Toggles.emplace_back(&type);
    c.gameType = &choice;
    auto& online =
        kit::button(card, "PlayOnline", "PLAY ONLINE", {0.5f, 0}, {0, 272}, {900, 130}, Style::Primary, 60);
    online.onClick.addOp(c.menu, "OpenGlobalPanel");
    // The buttons that need the network are collected in this list, also by the location panel.
    // WITH A FRIEND stays out because that match runs on one device.
    c.menu.OfflineOffButtons.push_back(&online);
    online.gameObject().addComponent<fb::ui::Animator>().addState("Beat",
                                                                  fb::ui::Animator::pulse(1.03f, 0.9f));
    auto& friendBtn = kit::button(card, "PlayWithFriend", "WITH A FRIEND", {0.5f, 0}, {-226, 108}, {440, 124},
                                  Style::Secondary, 42);
    // The game type is not written here: opening the local panel stores 100, so a choice written
    // now would be lost. START MATCH in that panel writes it instead.
    friendBtn.onClick.addOp(c.menu, "OpenLocalPanel");
    auto& ai = kit::button(card, "PlayVsComputer", "VS COMPUTER", {0.5f, 0}, {226, 108}, {440, 124},
                           Style::Secondary, 42);
    ai.onClick.addListener(kit::clickSound);
    // The type is written before the operation that loads the scene, so that the match finds the
    // current choice in place.
    ai.onClick.addOp(choice, "WriteCounterType");
    ai.onClick.addOp(c.menu, "LoadAIScene");
    // The match against the computer watches the network like an online match and stops without it.
    c.menu.OfflineOffButtons.push_back(&ai);

    // The tiles are 490 wide and centred 250 to either side, so they span -495 to -5 and 5 to 495:
    // a gap of 10 and the same 990 in all as the card above.
    auto& soccer = sceneTile(g, "SoccerTile", "DISC SOCCER", kit::art::soccerEmblem(), -250, "Menu-qz");
    auto& course = sceneTile(g, "CourseTile", "FLICK GOLF", kit::art::courseEmblem(), 250, "Menu");
    return {&soccer, &course};
}

/// One tile of the rewards hub: an icon on a coloured disc, a title and a line, pressed as one button.
fb::GameObject& hubTile(fb::GameObject& parent, const std::string& name, const std::string& title,
                        const std::string& line, std::shared_ptr<fb::Sprite> icon, float x,
                        fb::Color accent) {
    auto& face = w::panel(parent, name, {0.5f, 1}, {x, -290}, {330, 300}, pal::PanelEdge);
    w::panel(face.gameObject(), "Face", {0.5f, 0.5f}, {0, 0}, {318, 288}, pal::NavyLight).raycastTarget =
        false;
    w::image(face.gameObject(), "Disc", w::circleSprite(), {0.5f, 1}, {0, -92}, {140, 140}, accent)
        .raycastTarget = false;
    w::image(face.gameObject(), "Icon", std::move(icon), {0.5f, 1}, {0, -92}, {108, 108}).raycastTarget =
        false;
    auto& t =
        kit::boldText(face.gameObject(), "Title", title, {0.5f, 1}, {0, -196}, {300, 60}, 46, pal::GoldLight);
    // The title may shrink from 46 to 30 to stay on one line, so a longer title does not spill
    // over the tile's edges or into the line below.
    t.bestFit = true;
    t.minSize = 30;
    t.wrap = false;
    w::text(face.gameObject(), "Line", line, {0.5f, 1}, {0, -258}, {300, 64}, 26, pal::Cream);
    // The button gets no listener here. rewardsGroup fetches it from the returned object and
    // dereferences it without a check, so it must stay on this object and not move to a child.
    auto& b = face.gameObject().addComponent<fb::ui::Button>();
    b.targetGraphic = fb::Ref<fb::ui::Graphic>(&face);
    return face.gameObject();
}

void rewardsGroup(Context& c, fb::GameObject& groups) {
    auto& g = kit::stretched(groups, "RewardsGroup");
    // The second push makes this group number 1, the number the REWARDS tab sends.
    c.menu.GroupPanel.push_back(&g);
    // One row of tiles under a short title: with both banners up on a phone the row and the stats still
    // fit the band between the bars.
    kit::shadowText(g, "Title", "SHOP & REWARDS", {0.5f, 1}, {0, -70}, {900, 100}, 70, pal::Gold, 6);
    // Tiles 330 wide at -350, 0 and 350 leave gaps of 20 and span 1030 units, the width of the
    // statistics panel below them.
    auto& store =
        hubTile(g, "StoreButton", "STORE", "Coin and gem packs", kit::art::coinIcon(), -350, pal::Gold);
    opensChild(*store.getComponent<fb::ui::Button>(), c.canvas, "StorePanel");
    auto& skins = hubTile(g, "SkinsButton", "SKINS", "Strikers to play with", kit::art::carromEmblem(), 0,
                          pal::TealLight);
    opensChild(*skins.getComponent<fb::ui::Button>(), c.canvas, "SkinsPanel");
    auto& gifts = hubTile(g, "GiftButton", "FREE GIFTS", "Five gifts, then a short wait",
                          kit::art::giftIcon(), 350, pal::Coral);
    // The gift screen opens through the menu, which holds it as AdsGiftPanel. The store and the
    // skins are found by their object names instead.
    gifts.getComponent<fb::ui::Button>()->onClick.addOp(c.menu, "OpenGiftPanel");

    auto& p = c.engine.profile();
    // Counted from 1; a hostile stored INT_MIN must not wrap.
    int played = static_cast<int>(std::max<int64_t>(0, int64_t{p.getInt(keys::TotalPlayed, 1)} - 1));
    int wins = p.getInt(keys::TotalWins, 0);
    // The panel covers 470 to 610 from the top and the tiles end at 440, so 30 units stay between
    // them. Both numbers are read once while building and no pointer to their texts is kept,
    // unlike the balances in the top bar.
    auto& stats = w::panel(g, "Stats", {0.5f, 1}, {0, -540}, {1030, 140}, pal::withAlpha(pal::Navy, 0.85f));
    kit::boldText(stats.gameObject(), "Played", std::to_string(played), {0.25f, 0.5f}, {0, 18}, {400, 70}, 58,
                  pal::GoldLight);
    w::text(stats.gameObject(), "PlayedLabel", "online matches", {0.25f, 0.5f}, {0, -40}, {400, 44}, 30,
            pal::TextMuted);
    kit::boldText(stats.gameObject(), "Wins", std::to_string(wins), {0.75f, 0.5f}, {0, 18}, {400, 70}, 58,
                  pal::GoldLight);
    w::text(stats.gameObject(), "WinsLabel", "wins", {0.75f, 0.5f}, {0, -40}, {400, 44}, 30, pal::TextMuted);
}

// Takes the sound player because the sliders and toggles for it are created here, so buildGroups
// must have created it first. The match length and the steady aim take their starting state from
// the profile.
void settingsGroup(Context& c, fb::GameObject& groups, services::SoundPlayer& sound) {
    auto& g = kit::stretched(groups, "SettingsGroup");
    // The third push makes this group number 2, the number the SETTINGS tab sends.
    c.menu.GroupPanel.push_back(&g);
    kit::shadowText(g, "Title", "SETTINGS", {0.5f, 1}, {0, -100}, {900, 110}, 76, pal::Gold, 6);
    auto& card = w::panel(g, "Card", {0.5f, 1}, {0, -710}, {940, 1000}, pal::withAlpha(pal::Navy, 0.9f));
    auto& body = card.gameObject();

    kit::boldText(body, "SoundHeader", "SOUND", {0.5f, 1}, {0, -80}, {800, 60}, 40, pal::TextMuted);
    auto& soundToggle = w::toggle(body, "SoundToggle", "Effects", {0.5f, 1}, {-230, -170}, {340, 84}, true);
    auto& soundSlider = w::slider(body, "SoundSlider", {0.5f, 1}, {200, -170}, {420, 70}, 1.0f);
    auto& musicToggle = w::toggle(body, "MusicToggle", "Music", {0.5f, 1}, {-230, -290}, {340, 84}, true);
    auto& musicSlider = w::slider(body, "MusicSlider", {0.5f, 1}, {200, -290}, {420, 70}, 0.6f);
    // The player is given the widgets themselves. The starting values passed above are just what
    // the widgets are created with.
    sound.SoundToggle = &soundToggle;
    sound.SoundSlider = &soundSlider;
    sound.MusicToggle = &musicToggle;
    sound.MusicSlider = &musicSlider;
    for (auto* t : {&soundToggle, &musicToggle})
        t->onValueChanged.addListener([](const bool&) { kit::clickSound(); });

    kit::boldText(body, "TimeHeader", "SOCCER MATCH LENGTH", {0.5f, 1}, {0, -420}, {800, 60}, 40,
                  pal::TextMuted);
    // Match lengths in seconds, read side by side with the labels: 120 goes with "2 MIN". Both
    // arrays and the two loops below must keep the same three entries in the same order.
    const int times[] = {120, 180, 300};
    const char* labels[] = {"2 MIN", "3 MIN", "5 MIN"};
    // The stored length is marked; a length none of the buttons gives marks none.
    const int stored = c.engine.profile().getInt(keys::GameTime, 300);
    // -1 means that no button is marked. With nothing stored the length reads 300 and index 2 is
    // chosen, while a stored 240 matches no button and leaves -1.
    int chosen = -1;
    std::vector<fb::Ref<fb::GameObject>> lengths;
    for (int i = 0; i < 3; ++i) {
        auto& b =
            kit::button(body, std::string("Time") + std::to_string(times[i]), labels[i], {0.5f, 1},
                        {-290.0f + 290.0f * static_cast<float>(i), -520}, {260, 110}, Style::Secondary, 42);
        b.onClick.addListener(kit::clickSound);
        // The argument travels in a JSON array and holds the seconds, not the index of the button.
        b.onClick.addOp(c.menu, "SetMatchTime", nlohmann::json::array({times[i]}));
        lengths.emplace_back(&b.gameObject());
        if (times[i] == stored) chosen = i;
    }
    kit::markChosen(lengths, chosen);
    // A second pass is needed because each listener keeps its own copy of the list. Added in the
    // first loop, the listener of "2 MIN" would know one button and could not clear the mark on
    // the others.
    for (int i = 0; i < 3; ++i)
        lengths[static_cast<size_t>(i)]->getComponent<fb::ui::Button>()->onClick.addListener(
            [lengths, i] { kit::markChosen(lengths, i); });
    kit::boldText(body, "AimHeader", "AIM", {0.5f, 1}, {0, -640}, {800, 60}, 40, pal::TextMuted);
    auto& aim = w::toggle(body, "SteadyAimToggle", "STEADY AIM", {0.5f, 1}, {-210, -730}, {400, 84},
                          kit::steadyAimOn(c.engine.profile()));
    w::text(body, "SteadyAimNote", "Lifting your finger leaves the aim alone; fine-turn under the board",
            {0.5f, 1}, {230, -730}, {400, 100}, 30, pal::Cream, fb::TextAnchor::MiddleLeft);
    // The listener keeps a plain pointer to the engine and asks it for the profile at each change,
    // so the engine has to outlive the toggle. The Context is not captured, as nothing here says
    // how long it lives.
    fb::Engine* engine = &c.engine;
    aim.onValueChanged.addListener([engine](const bool& on) {
        kit::clickSound();
        kit::setSteadyAim(engine->profile(), on);
    });
    auto& restart = kit::button(body, "RestartButton", "RESTART GAME", {0.5f, 0}, {0, 110}, {700, 124},
                                Style::Danger, 48);
    restart.onClick.addListener(kit::clickSound);
    restart.onClick.addOp(c.menu, "Restart");
    w::text(g, "Footer", "Flickboard 1.0", {0.5f, 0}, {0, 60}, {600, 50}, 30, pal::TextMuted);
}

void navBar(Context& c) {
    auto& bar = kit::edgeBar(c.canvas, "NavBar", false, 190);
    auto& bg = bar.addComponent<fb::ui::Image>();
    bg.color = pal::withAlpha(pal::shade(pal::Navy, 0.7f), 0.95f);
    w::image(bar, "Rule", w::whiteSprite(), {0.5f, 1}, {0, -2}, {4000, 5}, pal::withAlpha(pal::Gold, 0.55f))
        .raycastTarget = false;
    // The place on the bar and the group number are separate: SETTINGS stands at the left but
    // opens group 2, and PLAY stands in the middle but opens group 0.
    struct Entry {
        const char* name;
        const char* label;
        int group;
        float x;
    };
    const Entry entries[] = {
        {"SettingsTab", "SETTINGS", 2, -350}, {"HomeTab", "PLAY", 0, 0}, {"RewardsTab", "REWARDS", 1, 350}};
    // The menu marks the tab of the shown group (MainMenu::GroupTabs, by group index).
    c.menu.GroupTabs.resize(3);
    for (const auto& e : entries) {
        auto& b = kit::button(bar, e.name, e.label, {0.5f, 0.5f}, {e.x, 0}, {320, 130}, Style::Plain, 44);
        // The string must match the operation's name letter for letter, spelling included.
        b.onClick.addOp(c.menu, "SeleectMainPanel", nlohmann::json::array({e.group}));
        // The slot is chosen by group number, not by the order of the loop, which visits 2, 0 and
        // 1. That is why the list is resized first and not filled with push_back.
        c.menu.GroupTabs[static_cast<size_t>(e.group)] = &b;
    }
}

} // namespace

// Builds everything in dependency and drawing order: the sound player before the settings that
// feed it, the groups before the bars that cover them, and the note last.
void buildGroups(Context& c) {
    auto& soundObject = c.engine.create("SoundPlayer");
    auto& sound = soundObject.addComponent<services::SoundPlayer>();
    // Creates a child of the SoundPlayer object with one audio source on it, so every sound has
    // its own clip and loop setting. The lambda captures by reference and is used only inside this
    // function.
    auto addSource = [&](const char* name, const char* clip, bool loop) {
        auto& o = c.engine.create(name, &soundObject);
        auto& s = o.addComponent<fb::AudioSource>();
        s.setClipNamed(clip);
        s.setLoop(loop);
        return &s;
    };
    sound.MusicSource = addSource("Music", fb::SoundBank::MenuMusic, true);
    sound.MusicSource->setPlayOnAwake(true);
    sound.buttonsound = addSource("ButtonSound", fb::SoundBank::ButtonTap, false);
    // This clip loops like the music, so it goes on until something stops it. The tap, the coins
    // and the fanfare end by themselves.
    sound.SearchingSounds = addSource("SearchingSound", fb::SoundBank::TurnChime, true);
    sound.MatchCoinsSounds = addSource("MatchCoinsSound", fb::SoundBank::CoinJingle, false);
    sound.doneSounds = addSource("DoneSound", fb::SoundBank::WinFanfare, false);

    auto& bg = w::fullScreen(c.canvas, "Background", fb::Color::white());
    bg.sprite = kit::art::menuBackground();
    bg.raycastTarget = false;
    // The insets 190 and 200 are the heights given to the navigation bar and the top bar. They
    // have to change together, or the groups slide under a bar or leave a gap.
    auto& groups = kit::stretched(c.canvas, "Groups", 0, 190, 0, 200);
    auto [soccer, course] = homeGroup(c, groups);
    rewardsGroup(c, groups);
    settingsGroup(c, groups, sound);
    // The bars are drawn over the groups: a group scrolled up goes under the top bar.
    topBar(c);
    navBar(c);
    // The note floats over the groups and the bar.
    auto& note = w::panel(c.canvas, "ComingSoonNote", {0.5f, 0}, {0, 330}, {640, 120},
                          pal::withAlpha(pal::Navy, 0.95f));
    // The note lies over the lower part of the menu, so it must not catch presses meant for what
    // is under it.
    note.raycastTarget = false;
    kit::boldText(note.gameObject(), "Text", "Coming soon!", {0.5f, 0.5f}, {0, 0}, {600, 100}, 50,
                  pal::GoldLight);
    note.gameObject().addComponent<fb::ui::Animator>().addState("Pop", fb::ui::Animator::popIn(0.25f));
    note.gameObject().setActive(false);
    // Both tiles share the one hidden note. The pointers are set this late because the note is
    // created after the groups in order to be drawn over them.
    soccer->comingSoonNote = &note.gameObject();
    course->comingSoonNote = &note.gameObject();
}

} // namespace scenes::menu
