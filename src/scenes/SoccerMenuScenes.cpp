/*
 * Builds four soccer menu screens in code: the mode menu, the match set-up, the league ladder and
 * the coin packs. Each builder first calls screen() for the camera, backdrop, canvas and root
 * object, then adds the screen's controller to the root and fills the canvas. Data goes one way as
 * pointers to widgets stored in the controller, and control comes back as button clicks, mostly
 * bound by operation name. The controller must therefore exist before the buttons that call it,
 * and in the set-up its lists must be filled before the selectors read their first entries. The
 * camera and the world backdrop share ViewHalfHeight, which keeps the world art lined up with the
 * canvas.
 */
#include "scenes/SoccerMenuScenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/image/Image.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "kit/EconomyArt.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"
#include "soccer/art/SoccerArt.h"
#include "soccer/art/TeamArt.h"
#include "soccer/menus/ConfigController.h"
#include "soccer/menus/FreeCoinController.h"
#include "soccer/menus/HeartBeatAnimationEffect.h"
#include "soccer/menus/MenuController.h"
#include "soccer/menus/MoneyController.h"
#include "soccer/menus/Rotator.h"
#include "soccer/menus/ScaleAnimator.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/tournament/LeagueController.h"
#include "soccer/tournament/LeagueProperties.h"

#include <nlohmann/json.hpp>

namespace scenes {

using namespace soccer;

namespace {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Engine;
using fb::GameObject;
using fb::Vec2;
using Style = fb::ui::widgets::ButtonStyle;

/// World units from the middle of the menu camera's view to its top (its orthographic size).
constexpr float ViewHalfHeight = 4.444f;

/// The backdrop drawn in the world instead of on the canvas, so that a spinning glow (a Rotator: the
/// canvas draws no rotation) can turn between it and the menu: the house gradient over every screen
/// shape, and the gold rays behind the title where the house backdrop has them.
void worldBackdrop(Engine& e) {
    // The glow is placed in canvas units so that it can be matched to the title, then converted to
    // world units below.
    constexpr float raysDown = 170; // canvas units below the top
    // Static, so the gradient is painted on the first call and the same sprite serves each later
    // menu screen.
    static std::shared_ptr<fb::Sprite> gradient;
    if (!gradient) {
        fb::Image img(8, 256);
        img.linearGradient({4, 0}, {4, 256}, pal::NavyLight, fb::Color::hex(0x0B1626));
        gradient = fb::Sprite::fromImage(std::move(img), 100, {0.5f, 0.5f}, "soccer-menu-backdrop");
    }
    // The view is 8.888 world units high and stands for 1920 canvas units, so one canvas unit is
    // about 0.00463. The rays, 170 units down, then centre at y = 4.444 - 0.787 = 3.657 and
    // measure about 6.94 world units across. Changing the camera size without ViewHalfHeight would
    // move them off the title.
    const float unit = 2 * ViewHalfHeight / 1920; // world units per canvas unit
    GameObject& back = e.create("Backdrop");
    auto& bg = back.addComponent<fb::SpriteRenderer>();
    bg.sprite = gradient;
    // The height fills the view exactly; the width of 40 covers screens up to about 4.5 times as
    // wide as they are high.
    bg.size = {40, 2 * ViewHalfHeight};
    // The gradient at -2 lies behind the rays at -1, and both stay below the default order 0.
    bg.sortingOrder = -2;

    GameObject& glow = e.create("Glow");
    glow.transform().setPosition({0, ViewHalfHeight - raysDown * unit, 0});
    auto& rays = glow.addComponent<fb::SpriteRenderer>();
    rays.sprite = kit::EconomyArt::rays();
    rays.size = {1500 * unit, 1500 * unit};
    // The low alpha keeps the rays a faint shimmer, so the text above them stays readable.
    rays.color = pal::withAlpha(pal::GoldLight, 0.09f);
    rays.sortingOrder = -1;
    auto& spin = glow.addComponent<Rotator>();
    spin.speed = 12;
}

/// The frame of a soccer menu screen: the camera, the backdrop with its spinning glow, the canvas with
/// the title, and the object of the screen's controller with the sound source it plays its clips through.
struct Screen {
    // Both members are references to objects the engine created, so copying a Screen or unpacking
    // it with a structured binding still reaches the same objects.
    GameObject& canvas;
    GameObject& root;
};
// The caller adds its controller to the returned root after this, so the sound source is already
// on the object by then. The root's name is the caller's, while the canvas is named "Canvas" on
// each screen.
Screen screen(Engine& e, const std::string& rootName, const std::string& title, const std::string& subtitle) {
    addSoccerMenuCamera(e);
    worldBackdrop(e);
    auto& canvas = w::canvas(e, "Canvas").gameObject();
    kit::header(canvas, title, subtitle);
    GameObject& root = e.create(rootName);
    root.addComponent<fb::AudioSource>();
    return {canvas, root};
}

// Returns the object of the number, not of the whole pill, because the controller keeps it to
// write the value into. The caption hangs 80 units below the pill's anchor position and stays
// fixed.
GameObject& statPill(GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> icon,
                     const std::string& caption, float x) {
    auto& number = kit::balancePill(parent, name, std::move(icon), {0.5f, 1}, {x, -360}, {380, 100});
    kit::text(parent, name + "Caption", caption, {0.5f, 1}, {x, -440}, {380, 50}, 32, pal::Cream);
    return number.gameObject();
}

// The operation is looked up by its text, so the compiler can't catch a misspelt name: `op` has to
// match one that MenuController offers. The button is returned for callers that add more to it, as
// the single player button does with its beat.
fb::ui::Button& modeButton(GameObject& parent, MenuController& menu, const std::string& name,
                           const std::string& label, const std::string& op, float y, Style style) {
    auto& b = kit::button(parent, name, label, {0.5f, 0.5f}, {0, y}, {760, 140}, style, 50);
    b.onClick.addOp(menu, op);
    return b;
}

// --- Set-up ---

fb::ui::Button& arrow(GameObject& parent, ConfigController& config, const std::string& name,
                      const std::string& label, const std::string& op, float x) {
    // The arrow sits at the parent's mid-height, so a row needs to give just x. Like the mode
    // buttons, it reaches its controller by operation name.
    auto& b = kit::button(parent, name, label, {0.5f, 0.5f}, {x, 0}, {100, 100}, Style::Secondary, 52);
    b.onClick.addOp(config, op);
    return b;
}

/// A filled attribute bar with its caption; returns the fill.
GameObject& attributeBar(GameObject& parent, const std::string& name, const std::string& caption, float y,
                         fb::Color color) {
    // The caption spans x from -220 to -80, and the bar's back begins at -80, so a longer caption
    // needs both moved.
    kit::text(parent, name + "Caption", caption, {0.5f, 0.5f}, {-150, y}, {140, 40}, 28, pal::Cream, true,
              fb::TextAnchor::MiddleLeft);
    w::panel(parent, name + "Back", {0.5f, 0.5f}, {60, y}, {280, 26}, fb::Color::hex(0x0A1628));
    // The fill is 8 units smaller than its back in both directions, which leaves a 4 unit dark rim
    // around it. The horizontal fill method lets the bar show a value by its filled share, without
    // resizing the image.
    auto& fill = w::image(parent, name, w::whiteSprite(), {0.5f, 0.5f}, {60, y}, {272, 18}, color);
    fill.type = fb::ui::Image::Type::Filled;
    fill.fillMethod = fb::ui::Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    return fill.gameObject();
}

// The two group nodes of one side. They are returned rather than stored here, and buildSoccerSetup
// hands them to the controller.
struct SideRefs {
    GameObject* teamSel;
    GameObject* formationSel;
};

/// One side's team selector (emblem, arrows, lock, bars) and formation row.
SideRefs sideSelectors(GameObject& canvas, ConfigController& c, int side, Vec2 teamAt, float formationY) {
    // "P1" or "P2", appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "P" + a temporary string.
    const std::string n = std::string("P").append(std::to_string(side));
    // Each group is 520 wide, so the centres at x -270 and 270 used by the caller leave a gap of
    // 20 between the two sides.
    auto& team = kit::node(canvas, n + "TeamSel", {0.5f, 0.5f}, teamAt, {520, 420});
    // Reads the first team as a starting picture, so availableTeams must be filled before this
    // function runs.
    auto& flag = w::image(team, "Flag", c.availableTeams[0], {0.5f, 0.5f}, {0, 80}, {220, 220});
    flag.preserveAspect = true;
    // The lock has the same centre as the emblem and is created after it, at half its size, so the
    // emblem can still be recognised behind it.
    auto& lock = w::image(team, "Lock", kit::EconomyArt::lock(), {0.5f, 0.5f}, {0, 80}, {110, 110});
    lock.raycastTarget = false;
    auto& name = kit::text(team, "Name", "", {0.5f, 0.5f}, {0, 215}, {500, 50}, 34, pal::TextLight, true);
    // The operation name is put together from the side: side 1 gives "ButtonP1TeamPrevious" and
    // side 2 "ButtonP2TeamPrevious". Renaming an operation in the controller means changing these
    // pieces too.
    arrow(team, c, "Previous", "<", "Button" + n + "TeamPrevious", -185).gameObject();
    arrow(team, c, "Next", ">", "Button" + n + "TeamNext", 185);
    GameObject& power = attributeBar(team, "PowerBar", "POWER", -70, pal::GoldLight);
    GameObject& time = attributeBar(team, "TimeBar", "TIME", -120, pal::TealLight);
    GameObject& aim = attributeBar(team, "AimBar", "AIM", -170, fb::Color::hex(0xF08A5D));

    // Unlike the team group, the formation row is centred for both sides and differs just in
    // height. The caller's -250 and -390 put the 120 high rows 20 units apart.
    auto& formation = kit::node(canvas, n + "FormationSel", {0.5f, 0.5f}, {0, formationY}, {900, 120});
    kit::text(formation, "Caption", n + " FORMATION", {0.5f, 0.5f}, {-300, 0}, {260, 60}, 30, pal::Cream,
              true);
    auto& label =
        kit::text(formation, "Label", "", {0.5f, 0.5f}, {90, 0}, {260, 80}, 40, pal::TextLight, true);
    arrow(formation, c, "Previous", "<", "Button" + n + "FormationPrevious", -90);
    arrow(formation, c, "Next", ">", "Button" + n + "FormationNext", 270);
    // The lock stands to the right of the next arrow, which ends at x 320, so it covers neither
    // the label nor a button.
    auto& flock = w::image(formation, "Lock", kit::EconomyArt::lock(), {0.5f, 0.5f}, {390, 0}, {80, 80});
    flock.raycastTarget = false;

    // The controller has separate fields for each side, so the widgets are sorted here. Any side
    // other than 1 lands in the p2 fields, while the operation names above use the number itself;
    // pass 1 or 2.
    if (side == 1) {
        c.p1Team = &flag.gameObject();
        c.p1TeamName = &name.gameObject();
        c.p1TeamLock = &lock.gameObject();
        c.p1PowerBar = &power;
        c.p1TimeBar = &time;
        c.p1AimBar = &aim;
        c.p1FormationLabel = &label.gameObject();
        c.p1FormationLock = &flock.gameObject();
    } else {
        c.p2Team = &flag.gameObject();
        c.p2TeamName = &name.gameObject();
        c.p2TeamLock = &lock.gameObject();
        c.p2PowerBar = &power;
        c.p2TimeBar = &time;
        c.p2AimBar = &aim;
        c.p2FormationLabel = &label.gameObject();
        c.p2FormationLock = &flock.gameObject();
    }
    return {&team, &formation};
}

// --- Leagues ---

struct LeagueRow {
    // The id names the button ("League1") and is copied to LeagueProperties, so ids need to stay
    // distinct.
    int id;
    const char* title;
    // The fee and the prize are in soccer coins, and the last value is the match length in
    // seconds.
    int fee, prize, seconds;
};
/// The league ladder: the first is free so that a new player can start at once.
constexpr LeagueRow LeagueTable[] = {{1, "ROOKIE LEAGUE", 0, 50, 60},
                                     {2, "CITY LEAGUE", 50, 150, 90},
                                     {3, "NATIONAL LEAGUE", 150, 400, 120},
                                     {4, "CHAMPIONS LEAGUE", 400, 1000, 180}};

// --- Coin packs ---

struct CoinPack {
    // The amount feeds the card's figure, the burst's text and the purchase argument alike, so the
    // three can't drift apart.
    const char* name;
    int amount;
};
/// The soccer coin packs, smallest first; each card shows the coin heap of its rank.
constexpr CoinPack CoinPacks[] = {{"Pocket", 200}, {"Bag", 500}, {"Chest", 1500}, {"Vault", 5000}};

/// Shows `burst` again from its start (it hides itself when done).
void replay(const fb::Ref<GameObject>& burst) {
    // Switching off first makes the second call a real change even if the last burst is still
    // showing, so a quick second click starts it over. An empty reference is skipped.
    if (GameObject* b = burst.get()) {
        b->setActive(false);
        b->setActive(true);
    }
}

// `index` must be a valid position in CoinPacks, since it is used unchecked to pick the pack.
void coinPackCard(GameObject& parent, MoneyController& money, int index) {
    const CoinPack& pack = CoinPacks[index];
    // Lays the cards out two by two: index 0 goes to (-250, 220), 1 to (250, 220), 2 to (-250,
    // -90) and 3 to (250, -90). There are just two rows, so index 4 would land on top of index 2;
    // a fifth pack needs a new formula.
    const Vec2 pos{index % 2 ? 250.0f : -250.0f, index / 2 ? -90.0f : 220.0f};
    auto& card = kit::card(parent, "CoinPack" + std::to_string(index), {0.5f, 0.5f}, pos, {490, 270});
    GameObject& c = card.gameObject();
    // The coin heaps are numbered from 1, so index 0 takes heap 1 and index 3 takes heap 4.
    kit::picture(c, "Icon", kit::EconomyArt::coinPile(index + 1), {0, 0.5f}, {120, 10}, {210, 210});
    kit::text(c, "Amount", kit::thousands(pack.amount), {0, 0.5f}, {345, 70}, {270, 74}, 58, pal::GoldLight,
              true);
    kit::text(c, "Name", pack.name, {0, 0.5f}, {345, 14}, {270, 44}, 30, pal::TextMuted);
    auto& add = kit::rewardButton(c, "Add", "FREE", {0, 0.5f}, {345, -64}, {230, 84});
    // Appended, not "+" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    fb::Ref<GameObject> burst(&kit::claimBurst(c, "Burst", kit::EconomyArt::coin(),
                                               std::string("+").append(kit::thousands(pack.amount)),
                                               {0, 0.5f}, {120, 20}, 200));
    // Operation arguments travel as a JSON array, here with one number: the "Bag" card sends
    // [500].
    add.onClick.addOp(money, "BuyCoinpack", nlohmann::json::array({pack.amount}));
    // A second handler on the same click replays the burst. It captures the reference by value,
    // because the local variable is gone by the time the button is pressed.
    add.onClick.addListener([burst] { replay(burst); });
}

} // namespace

// The orthographic size is half the view's height, so 4.444 shows 8.888 world units from top to
// bottom. Standing at z -10, the camera has the backdrop objects at z 0 in front of it.
void addSoccerMenuCamera(Engine& e) {
    GameObject& cam = e.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    auto& c = cam.addComponent<fb::Camera>();
    c.orthographic = true;
    c.orthographicSize = ViewHalfHeight;
    c.backgroundColor = pal::Navy;
}

void buildSoccerMenu(Engine& e) {
    auto [canvas, root] = screen(e, "SoccerMenu", "DISC SOCCER", "Flick your discs, beat the keeper");
    auto& menu = root.addComponent<MenuController>();
    menu.tapSfx = fb::SoundBank::shared().clip(fb::SoundBank::DiscClick);

    // The pills are 380 wide and centred at -210 and 210, which leaves 40 units between them.
    menu.playerMoney = &statPill(canvas, "PlayerMoney", kit::art::coinIcon(), "Soccer coins", -210);
    menu.playerWins = &statPill(canvas, "PlayerWins", kit::art::soccerEmblem(), "Wins", 210);

    auto& modes = kit::stretched(canvas, "Modes");
    auto& single =
        modeButton(modes, menu, "SinglePlayer", "SINGLE PLAYER", "LoadSinglePlayerMode", 380, Style::Primary);
    // A gentle beat: at the default intensity the button would touch its neighbours.
    single.gameObject().addComponent<HeartBeatAnimationEffect>().intensity = 1.06f;
    // The mode buttons are 140 high and 150 apart, so just 10 units separate them. Taller buttons
    // or a stronger beat on the first one would need a wider step.
    modeButton(modes, menu, "TwoPlayers", "TWO PLAYERS", "LoadTwoPlayersMode", 230, Style::Secondary);
    modeButton(modes, menu, "Tournament", "TOURNAMENT", "LoadTournamentMode", 80, Style::Secondary);
    modeButton(modes, menu, "PenaltyKicks", "PENALTY KICKS", "LoadPenaltyKicksMode", -70, Style::Secondary);
    modeButton(modes, menu, "CrazyMode", "CRAZY MODE", "LoadCrazyMode", -220, Style::Secondary);

    auto& coins =
        kit::button(modes, "CoinShop", "COINS", {0.5f, 0.5f}, {-200, -390}, {360, 120}, Style::Secondary, 44);
    coins.onClick.addOp(menu, "OpenCoinShop");
    auto& shop =
        kit::button(modes, "Shop", "SHOP", {0.5f, 0.5f}, {200, -390}, {360, 120}, Style::Secondary, 44);
    shop.onClick.addOp(menu, "OpenBuyItemsScene");
    auto& back = kit::button(modes, "MainMenu", "MAIN MENU", {0.5f, 0.5f}, {-200, -530}, {360, 110},
                             Style::Secondary, 40);
    back.onClick.addOp(menu, "BackToMainMenu");
    auto& quit = kit::button(modes, "Quit", "QUIT", {0.5f, 0.5f}, {200, -530}, {360, 110}, Style::Danger, 40);
    quit.onClick.addOp(menu, "QuiteGame");

    // The free-coin button hides itself while its timer runs; this line, under it, shows then.
    kit::text(modes, "FreeCoinsLater", "Free coins come back every few hours", {0.5f, 0.5f}, {0, -700},
              {700, 60}, 32, pal::TextMuted);
    // Created after the text line at the same place, and larger than it, so the button covers the
    // line while it is shown. The label starts empty because the button's own controller is given
    // it below.
    auto& free = kit::rewardButton(modes, "FreeCoins", "", {0.5f, 0.5f}, {0, -700}, {720, 120});
    // Opaque while it waits to be pressable, so the line under it never shows through.
    free.disabledColor = fb::Color(0.7f, 0.7f, 0.7f, 1);
    // One click carries two operations with the same name on different objects: this one on the
    // menu controller, and another on the button's FreeCoinController bound below.
    free.onClick.addOp(menu, "GetFreeCoins");
    // The controller sits on the button's own object instead of the root, as it concerns this
    // button alone.
    auto& freeCoins = free.gameObject().addComponent<FreeCoinController>();
    freeCoins.buttonLabel = kit::labelOf(free);
    // labelOf gives a pointer, so the size is set only if the button has a label.
    if (auto* label = kit::labelOf(free)) label->fontSize = 40;
    free.onClick.addOp(freeCoins, "GetFreeCoins");
    free.gameObject().addComponent<ScaleAnimator>();
}

void buildSoccerSetup(Engine& e) {
    auto [canvas, root] = screen(e, "SoccerSetup", "MATCH SET-UP", "Pick your team and formation");
    auto& c = root.addComponent<ConfigController>();
    c.tapSfx = fb::SoundBank::shared().clip(fb::SoundBank::DiscClick);
    // The list is given a count and a function, so a flag is made from its index when it is asked
    // for instead of all up front. It has to be set before sideSelectors, which reads entry 0.
    c.availableTeams = fb::LazyList<fb::Sprite>(TeamArt::TeamCount, [](int t) { return TeamArt::flag(t); });
    for (int f = 0; f < FormationManager::formations; ++f)
        c.availableFormations.push_back(FormationManager::getFormationString(f));
    // The main menu's SOCCER MATCH LENGTH choices come first, so the selector opens at the one stored.
    c.availableTimes = {"2 min", "3 min", "5 min", "8 min"};
    // Works like the team list, and must likewise be set before the field row below reads entry 0.
    c.availableFields =
        fb::LazyList<fb::Sprite>(SoccerArt::FieldCount, [](int f) { return SoccerArt::fieldIcon(f); });

    // One heading names both sides. It is stored as p1LabelText, so the controller can reach it
    // although the text also mentions player 2.
    auto& heading = kit::text(canvas, "P1Label", "Left: Player 1    Right: Player 2", {0.5f, 0.5f}, {0, 520},
                              {1000, 70}, 44, pal::GoldLight, true);
    c.p1LabelText = &heading.gameObject();
    SideRefs p1 = sideSelectors(canvas, c, 1, {-270, 250}, -250);
    SideRefs p2 = sideSelectors(canvas, c, 2, {270, 250}, -390);
    // The controller gets the whole groups as well as the single widgets inside them, so it can
    // address a side's selector or formation row as one object.
    c.p1TeamSel = p1.teamSel;
    c.p1FormationSel = p1.formationSel;
    c.p2TeamSel = p2.teamSel;
    c.p2FormationSel = p2.formationSel;
    c.opponentLabel =
        &kit::text(canvas, "Opponent", "", {0.5f, 0.5f}, {0, -80}, {900, 56}, 40, pal::GoldLight, true)
             .gameObject();
    // Starts empty, as does the opponent line above it; both have their own space between the team
    // groups and the first formation row.
    c.lockReason =
        &kit::text(canvas, "LockReason", "", {0.5f, 0.5f}, {0, -150}, {1000, 50}, 30, pal::Coral, true)
             .gameObject();

    // Continues the 140 unit step of the formation rows (-250, -390, -530) and repeats their x
    // positions, so the captions, arrows and labels line up in columns.
    auto& time = kit::node(canvas, "TimeSel", {0.5f, 0.5f}, {0, -530}, {900, 120});
    kit::text(time, "Caption", "LENGTH", {0.5f, 0.5f}, {-300, 0}, {260, 60}, 30, pal::Cream, true);
    c.gameTimeLabel =
        &kit::text(time, "Label", "", {0.5f, 0.5f}, {90, 0}, {260, 80}, 40, pal::TextLight, true)
             .gameObject();
    arrow(time, c, "Previous", "<", "ButtonDurationPrevious", -90);
    arrow(time, c, "Next", ">", "ButtonDurationNext", 270);
    c.timeSel = &time;

    // This row is 150 high to hold the 140 high picture, so it sits 160 below the length row
    // instead of 140.
    auto& field = kit::node(canvas, "FieldSel", {0.5f, 0.5f}, {0, -690}, {900, 150});
    kit::text(field, "Caption", "FIELD", {0.5f, 0.5f}, {-300, 0}, {260, 60}, 30, pal::Cream, true);
    auto& icon = w::image(field, "Icon", c.availableFields[0], {0.5f, 0.5f}, {90, 0}, {224, 140});
    icon.preserveAspect = true;
    c.fieldIcon = &icon.gameObject();
    arrow(field, c, "Previous", "<", "ButtonFieldPrevious", -90);
    arrow(field, c, "Next", ">", "ButtonFieldNext", 270);
    c.fieldSel = &field;

    auto& back =
        kit::button(canvas, "Back", "BACK", {0.5f, 0.5f}, {-250, -850}, {360, 120}, Style::Secondary, 44);
    back.onClick.addOp(c, "ButtonBack");
    // Back and Start differ in width, and their centres are chosen so that the pair spans -430 to
    // 430 with 40 units between them.
    auto& start =
        kit::button(canvas, "Start", "START", {0.5f, 0.5f}, {200, -850}, {460, 130}, Style::Primary, 54);
    start.onClick.addOp(c, "ButtonStartGame");
    c.startButton = &start.gameObject();
}

void buildSoccerLeagues(Engine& e) {
    auto [canvas, root] = screen(e, "Leagues", "LEAGUES", "Pay the entry fee, win the prize");
    auto& c = root.addComponent<LeagueController>();
    const fb::SoundBank& bank = fb::SoundBank::shared();
    c.tapSfx = bank.clip(fb::SoundBank::DiscClick);
    c.coinsCheckout = bank.clip(fb::SoundBank::CoinJingle);
    // This controller keeps the number component itself, whereas MoneyController on the coin pack
    // screen keeps its game object.
    c.playerMoney =
        &kit::balancePill(canvas, "PlayerMoney", kit::art::coinIcon(), {0.5f, 1}, {0, -360}, {420, 100});

    // The click handlers outlive this function, so they hold a reference object instead of the
    // local `c`.
    fb::Ref<LeagueController> controller(&c);
    for (size_t i = 0; i < std::size(LeagueTable); ++i) {
        const LeagueRow& row = LeagueTable[i];
        std::string name = "League" + std::to_string(row.id);
        // The cards centre at y 350, 90, -170 and -430; being 230 high, they stand 30 apart. A
        // fifth league would land at -690, over the message line and the back button, so adding
        // one means a new layout.
        float y = 350 - 260.0f * static_cast<float>(i);
        auto& b = kit::button(canvas, name, "", {0.5f, 0.5f}, {0, y}, {880, 230}, Style::Secondary);
        GameObject& o = b.gameObject();
        kit::text(o, "Title", row.title, {0.5f, 0.5f}, {0, 60}, {820, 70}, 50, pal::TextLight, true);
        // The league's numbers live on its own button, and the click handler passes this component
        // on, so the controller needs no table of its own to learn which league was chosen.
        auto& lp = o.addComponent<LeagueProperties>();
        lp.leagueID = row.id;
        lp.leagueEntryfee = row.fee;
        lp.leaguePrize = row.prize;
        lp.leagueDuration = row.seconds;
        // Sized for the longest texts ("Entry fee: 400", "Prize: 1000", "Duration: 180 Sec") to fit the card.
        lp.leagueEntreFeeUI =
            &kit::text(o, "EntryFee", "", {0.5f, 0.5f}, {-284, -35}, {270, 56}, 27, pal::Cream, true);
        // The three texts are packed closely: the fee ends at x -149, the prize spans -145 to 85
        // and the duration starts at 88. Widening one means shifting the others.
        lp.leaguePrizeUI =
            &kit::text(o, "Prize", "", {0.5f, 0.5f}, {-30, -35}, {230, 56}, 27, pal::GoldLight, true);
        lp.leagueDurationUI =
            &kit::text(o, "Duration", "", {0.5f, 0.5f}, {253, -35}, {330, 56}, 27, pal::Cream, true);
        fb::Ref<LeagueProperties> props(&lp);
        // A plain listener is used because LoadLeague takes the component itself. Both references
        // are captured by value and tested on each click, so nothing is called if either one is
        // empty.
        b.onClick.addListener([controller, props] {
            if (controller && props) controller->LoadLeague(*props);
        });
    }

    // Starts empty, 35 units below the last card, and leaves room for one line above the back
    // button.
    c.message = &kit::text(canvas, "Message", "", {0.5f, 0.5f}, {0, -610}, {1000, 60}, 38, pal::Coral, true);
    auto& back =
        kit::button(canvas, "Back", "BACK", {0.5f, 0.5f}, {0, -760}, {360, 120}, Style::Secondary, 44);
    back.onClick.addOp(c, "GoBack");
}

void buildSoccerCoinPacks(Engine& e) {
    auto [canvas, root] = screen(e, "CoinPacks", "COIN PACKS", "Soccer coins for leagues and the shop");
    // Added before the cards, because each card's button binds its purchase to this controller.
    auto& money = root.addComponent<MoneyController>();
    const fb::SoundBank& bank = fb::SoundBank::shared();
    money.tapSfx = bank.clip(fb::SoundBank::DiscClick);
    money.coinsCheckout = bank.clip(fb::SoundBank::CoinJingle);
    money.playerMoney =
        &kit::balancePill(canvas, "PlayerMoney", kit::art::coinIcon(), {0.5f, 1}, {0, -360}, {420, 100})
             .gameObject();

    // The cards get a parent node of their own, which keeps them apart from the balance and the
    // back button on the canvas.
    auto& packs = kit::stretched(canvas, "Packs");
    for (int i = 0; i < static_cast<int>(std::size(CoinPacks)); ++i)
        coinPackCard(packs, money, i);

    auto& back =
        kit::button(canvas, "Back", "BACK", {0.5f, 0.5f}, {0, -560}, {360, 120}, Style::Secondary, 44);
    back.onClick.addOp(money, "GoBack");
}

} // namespace scenes
