/*
 * Builds the three disc soccer shop screens: the menu, the scrolling grid of teams and the list of
 * formations. Each builder opens a canvas with camera, backdrop and header, then creates a root
 * object whose controller component must exist before the balance, the cards and the back button
 * can be tied to it. The two selling screens make their cards with one shared helper, which stores
 * the item number and price on the card; a tap hands that record to the controller's purchase
 * method. The controllers also receive the finished cards in a list.
 */
#include "scenes/SoccerShopScenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "kit/EconomyArt.h"
#include "kit/MenuArt.h"
#include "kit/MenuKit.h"
#include "kit/PanelKit.h"
#include "scenes/SoccerMenuScenes.h"
#include "soccer/art/TeamArt.h"
#include "soccer/shop/FormationController.h"
#include "soccer/shop/ShopController.h"
#include "soccer/shop/ShopItemProperties.h"
#include "soccer/shop/ShopManager.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"

#include <string>

namespace scenes {

using namespace soccer;

namespace {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Engine;
using fb::GameObject;
using fb::Vec2;
using Style = fb::ui::widgets::ButtonStyle;

constexpr Vec2 Top{0.5f, 1};
constexpr Vec2 Centre{0.5f, 0.5f};
const fb::Color CardColour = fb::Color::hex(0x1F3654);
const fb::Color BarBack = fb::Color::hex(0x0A1628);

/// The balance under the title; returns its object (the number's text is on it).
GameObject& balance(GameObject& canvas) {
    return kit::balancePill(canvas, "PlayerMoney", kit::art::coinIcon(), Top, {0, -320}, {420, 100})
        .gameObject();
}

GameObject& screen(Engine& e, const std::string& title, const std::string& subtitle) {
    addSoccerMenuCamera(e);
    auto& canvas = w::canvas(e, "Canvas").gameObject();
    // Later siblings are drawn over earlier ones, so the backdrop has to come before the header
    // and whatever the builders add afterwards.
    kit::backdrop(canvas);
    kit::header(canvas, title, subtitle);
    return canvas;
}

/// An item on sale: a pressable card whose first child is its price label (ShopItemProperties writes
/// it), centred at `pos` from the top-left corner of `parent`; the caller puts the picture and the
/// details on it.
struct Item {
    GameObject* card;
    ShopItemProperties* props;
};

Item item(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, int index, int price) {
    auto& img = w::image(parent, name, kit::EconomyArt::card(), {0, 1}, pos, size, CardColour);
    img.type = fb::ui::Image::Type::Sliced;
    auto& b = img.gameObject().addComponent<fb::ui::Button>();
    b.targetGraphic = fb::Ref<fb::ui::Graphic>(&img);
    // An unlocked item shows the shop's own green; the grey of a disabled button would hide it.
    b.disabledColor = fb::Color::white();
    GameObject& card = img.gameObject();
    // With the pivot in the middle, `pos` names the card's centre, which the position sums in both
    // builders rely on.
    card.getComponent<fb::ui::RectTransform>()->pivot = {0.5f, 0.5f};
    // The label has to be made here, before the caller adds pictures or bars: it must stay the
    // first child, because the price is written to that child and the formation shop fetches it
    // with children().front().
    auto& label =
        kit::text(card, "Label", "", {0.5f, 0}, {0, 44}, {size.x - 30, 60}, 30, pal::GoldLight, true);
    label.raycastTarget = false;
    auto& props = card.addComponent<ShopItemProperties>();
    props.itemIndex = index;
    props.itemPrice = price;
    return {&card, &props};
}

/// A short attribute bar on an item: caption, a dark track and a fill of value / 10.
void miniBar(GameObject& card, const std::string& name, const std::string& caption, float value, float y,
             fb::Color colour) {
    kit::text(card, name + "Caption", caption, Centre, {-95, y}, {90, 34}, 22, pal::Cream, true,
              fb::TextAnchor::MiddleLeft)
        .raycastTarget = false;
    w::panel(card, name + "Back", Centre, {45, y}, {170, 18}, BarBack).raycastTarget = false;
    // The fill is 6 units smaller than the track in both directions, which leaves a dark rim of 3.
    // A value of 7 gives a fillAmount of 0.7 and shows about 115 of the 164 units.
    auto& fill = w::image(card, name, w::whiteSprite(), Centre, {45, y}, {164, 12}, colour);
    fill.type = fb::ui::Image::Type::Filled;
    fill.fillMethod = fb::ui::Image::FillMethod::Horizontal;
    fill.fillAmount = value / 10;
    fill.raycastTarget = false;
}

void backButton(GameObject& canvas, fb::Component& owner, const std::string& op) {
    auto& back = kit::button(canvas, "Back", "BACK", {0.5f, 0}, {0, 130}, {380, 120}, Style::Secondary, 44);
    back.onClick.addOp(owner, op);
}

/// Ties an item's button to its controller's purchase.
template <class Controller>
void sell(fb::ui::Button& b, Controller& c, ShopItemProperties& props,
          void (Controller::*buy)(ShopItemProperties&)) {
    // The listener holds handles instead of references, so a tap after the controller or the item
    // is gone does nothing. The purchase comes as a member pointer, so each shop plugs in its own
    // method and the compiler checks its signature.
    fb::Ref<Controller> controller(&c);
    fb::Ref<ShopItemProperties> item(&props);
    b.onClick.addListener([controller, item, buy] {
        if (controller && item) (controller.get()->*buy)(*item);
    });
}

/// A vertical scroll view over `size` of the canvas; returns its content, `contentHeight` tall.
GameObject& scrollList(GameObject& canvas, Vec2 pos, Vec2 size, float contentHeight) {
    GameObject& view = kit::node(canvas, "Items", Centre, pos, size);
    // The transparent image covers the whole view, so a drag that starts in a gap between cards
    // still has a graphic to land on.
    auto& hit = view.addComponent<fb::ui::Image>();
    hit.color = fb::Color::clear();
    GameObject& content = view.engine().create("Content", &view);
    auto& rt = content.addComponent<fb::ui::RectTransform>();
    // Anchored along the view's top edge with the pivot on it: a sizeDelta width of 0 means as
    // wide as the view, and the height grows downwards. Cards are therefore placed with negative
    // y.
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, contentHeight};
    auto& sr = view.addComponent<fb::ui::ScrollRect>();
    sr.content = fb::Ref<fb::ui::RectTransform>(&rt);
    sr.horizontal = false;
    sr.vertical = true;
    sr.movementType = fb::ui::ScrollRect::Movement::Elastic;
    return content;
}

/// A formation's shape on a little half pitch: its five spots as dots.
void formationShape(GameObject& card, int formation, Vec2 pos, Vec2 size) {
    auto& pitch = w::panel(card, "Pitch", Centre, pos, size, pal::GrassDark);
    pitch.raycastTarget = false;
    GameObject& p = pitch.gameObject();
    // The goal line on the left, the half-way line on the right, as the side lines up before kick-off.
    w::panel(p, "GoalLine", {0, 0.5f}, {10, 0}, {6, size.y - 16}, pal::GrassLine).raycastTarget = false;
    w::panel(p, "HalfwayLine", {1, 0.5f}, {-10, 0}, {6, size.y - 16}, pal::GrassLine).raycastTarget = false;
    // The table's spots run from X -16 (the goal) to 0 (half way) and Y -7 to 7 about the centre line.
    for (int u = 0; u < 5; ++u) {
        fb::Vec3 s = FormationManager::getPositionInFormation(formation, u);
        // x counts from the pitch's left edge and y from its middle, matching the dot's anchor;
        // yFixer is taken off first so that y is measured from the centre line. On a pitch of 280
        // by 240, X -16, -8 and 0 land at 20, 140 and 260, and a spot 7 above the centre line
        // lands at 7 / 14 * 210 = 105.
        float x = (s.x + 16) / 16 * (size.x - 40) + 20;
        float y = (s.y - FormationManager::yFixer) / 14 * (size.y - 30);
        auto& dot = w::image(p, "Unit" + std::to_string(u), w::circleSprite(), {0, 0.5f}, {x, y}, {34, 34},
                             u == 0 ? pal::GoldLight : pal::TextLight);
        dot.raycastTarget = false;
    }
}

} // namespace

int soccerTeamPrice(int team) {
    return TeamsManager::teamPrice(team);
}

void buildSoccerShop(Engine& e) {
    GameObject& canvas = screen(e, "SHOP", "New teams and formations for soccer coins");
    GameObject& root = e.create("Shop");
    root.addComponent<fb::AudioSource>();
    auto& m = root.addComponent<ShopManager>();
    m.tapSfx = fb::SoundBank::shared().clip(fb::SoundBank::DiscClick);
    m.playerMoney = &balance(canvas);

    auto& teams = kit::button(canvas, "Teams", "", Centre, {0, 260}, {820, 420}, Style::Secondary);
    kit::picture(teams.gameObject(), "Emblem", TeamArt::flag(4), Centre, {-230, 20}, {260, 260});
    kit::text(teams.gameObject(), "Title", "TEAMS", Centre, {130, 50}, {420, 110}, 80, pal::TextLight, true)
        .raycastTarget = false;
    kit::text(teams.gameObject(), "Hint", "Stronger squads", Centre, {130, -50}, {420, 60}, 36, pal::Cream)
        .raycastTarget = false;
    // The operation is given by name, so the compiler cannot notice when this string and the
    // manager's operation no longer match.
    teams.onClick.addOp(m, "BuyTeams");

    auto& formations = kit::button(canvas, "Formations", "", Centre, {0, -220}, {820, 420}, Style::Secondary);
    formationShape(formations.gameObject(), 4, {-230, 0}, {280, 240});
    kit::text(formations.gameObject(), "Title", "FORMATIONS", Centre, {150, 50}, {440, 110}, 70,
              pal::TextLight, true)
        .raycastTarget = false;
    kit::text(formations.gameObject(), "Hint", "New ways to line up", Centre, {150, -50}, {440, 60}, 36,
              pal::Cream)
        .raycastTarget = false;
    formations.onClick.addOp(m, "BuyFormations");

    backButton(canvas, m, "GoBack");
}

void buildSoccerShopTeams(Engine& e) {
    GameObject& canvas = screen(e, "TEAMS", "Unlock a team to pick it in every mode");
    GameObject& root = e.create("ShopTeams");
    root.addComponent<fb::AudioSource>();
    auto& c = root.addComponent<ShopController>();
    c.coinsCheckout = fb::SoundBank::shared().clip(fb::SoundBank::CoinJingle);
    c.playerMoney = &balance(canvas);

    constexpr int Columns = 3;
    constexpr Vec2 CardSize{310, 400};
    constexpr float Gap = 30;
    // Rounds up so that a partly filled last row gets its full height: 7 teams would give (7 + 2)
    // / 3 = 3 rows and a height of 3 * 430 + 30 = 1320.
    const int rows = (TeamArt::TeamCount + Columns - 1) / Columns;
    const float height = static_cast<float>(rows) * (CardSize.y + Gap) + Gap;
    GameObject& content = scrollList(canvas, {0, -40}, {1020, 1200}, height);
    // Centres the columns: (1020 - 930 - 60) / 2 = 15. The 1020 has to follow the width given to
    // scrollList.
    const float left = (1020 - Columns * CardSize.x - (Columns - 1) * Gap) / 2;
    for (int t = 0; t < TeamArt::TeamCount; ++t) {
        // Fills row by row from the top left. Team 4 is in column 1 of row 1: x = 15 + 155 + 340 =
        // 510, y = -30 - 200 - 430 = -660.
        Vec2 at{left + CardSize.x / 2 + static_cast<float>(t % Columns) * (CardSize.x + Gap),
                -Gap - CardSize.y / 2 - static_cast<float>(t / Columns) * (CardSize.y + Gap)};
        // The item number is the team shifted by TeamItemOffset, while the price, emblem and
        // attributes are looked up with the plain team number; the two must not be swapped.
        Item it = item(content, "Team" + std::to_string(t), at, CardSize,
                       t + ShopItemProperties::TeamItemOffset, soccerTeamPrice(t));
        GameObject& card = *it.card;
        kit::picture(card, "Emblem", TeamArt::flag(t), Centre, {0, 100}, {170, 170});
        TeamSettings s = TeamsManager::tableSettings(t);
        miniBar(card, "PowerBar", "POWER", s.x, -10, pal::GoldLight);
        miniBar(card, "TimeBar", "TIME", s.y, -50, pal::TealLight);
        miniBar(card, "AimBar", "AIM", s.z, -90, fb::Color::hex(0xF08A5D));
        sell(*card.getComponent<fb::ui::Button>(), c, *it.props, &ShopController::BuyTeam);
        c.totalItemsForSale.emplace_back(&card);
    }
    backButton(canvas, c, "GoBack");
}

void buildSoccerShopFormations(Engine& e) {
    GameObject& canvas = screen(e, "FORMATIONS", "Unlock a formation to line up your way");
    GameObject& root = e.create("ShopFormations");
    root.addComponent<fb::AudioSource>();
    auto& c = root.addComponent<FormationController>();
    c.coinsCheckout = fb::SoundBank::shared().clip(fb::SoundBank::CoinJingle);
    c.playerMoney = &balance(canvas);

    // A plain node without scrolling is enough for five cards: 5 * 215 + 4 * 25 = 1175 of the 1200
    // units. A sixth would run past the bottom.
    GameObject& list = kit::node(canvas, "Items", Centre, {0, -40}, {1020, 1200});
    constexpr Vec2 CardSize{960, 215};
    for (int f = 0; f < FormationManager::formations; ++f) {
        Vec2 at{510, -CardSize.y / 2 - static_cast<float>(f) * (CardSize.y + 25)};
        // The price is the x of the formation's info, cut to whole coins by the cast.
        int price = static_cast<int>(FormationManager::getFormationInfo(e.profile(), f).x);
        Item it = item(list, "Formation" + std::to_string(f), at, CardSize, f, price);
        GameObject& card = *it.card;
        // The price label sits on the right of a wide card.
        auto* label = card.children().front()->getComponent<fb::ui::RectTransform>();
        // Moves the label from the bottom middle, where item() put it, to just under the shape
        // text. Both span 10 to 450 right of the centre, clear of the pitch, which ends at -150.
        label->setAnchor({0.5f, 0.5f}, {230, -40}, {440, 70});
        formationShape(card, f, {-300, 0}, {300, 180});
        kit::text(card, "Shape", FormationManager::getFormationString(f), Centre, {230, 40}, {440, 90}, 64,
                  pal::TextLight, true)
            .raycastTarget = false;
        sell(*card.getComponent<fb::ui::Button>(), c, *it.props, &FormationController::BuyFormation);
        c.totalItemsForSale.emplace_back(&card);
    }
    backButton(canvas, c, "GoBack");
}

} // namespace scenes
