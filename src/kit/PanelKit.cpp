/*
 * Assembles the shared pieces of the economy screens by creating child objects under a given
 * parent and handing back the part a caller is likely to adjust. The small helpers feed the larger
 * ones: `tabs` and `claimBurst` build on `node` and `text`, and pictures go through `picture`,
 * which turns pointer hits off. The one state kept between calls is the cached backdrop sprite.
 * Tabs stay in step through their Toggle, whose listener recolours the labels and shows or hides
 * the right highlight.
 */
#include "kit/PanelKit.h"

#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "kit/EconomyArt.h"
#include "kit/GiftBurst.h"
#include "kit/MenuKit.h"
#include "services/BalanceLabel.h"
#include "services/StoredKeys.h"

namespace kit {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Color;
using fb::GameObject;
using fb::Vec2;

namespace {
const Vec2 Top{0.5f, 1};
const Vec2 PillSize{340, 92};

std::shared_ptr<fb::Sprite> backdropSprite() {
    static std::shared_ptr<fb::Sprite> s;
    if (!s) {
        // Both gradient points share x = 4, so colour changes only along y and a strip 8 pixels
        // wide is enough to stretch over a whole screen.
        fb::Image img(8, 256);
        img.linearGradient({4, 0}, {4, 256}, pal::NavyLight, Color::hex(0x0B1626));
        s = fb::Sprite::fromImage(std::move(img), 100, {0.5f, 0.5f}, "economy-backdrop");
    }
    return s;
}
} // namespace

GameObject& node(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = parent.engine().create(name, &parent);
    o.addComponent<fb::ui::RectTransform>().setAnchor(anchor, pos, size);
    return o;
}

GameObject& fill(GameObject& parent, const std::string& name, float inset) {
    GameObject& o = parent.engine().create(name, &parent);
    // The inset goes to all four sides, so 20 inside a 600 x 400 parent leaves a child of 560 x
    // 360.
    o.addComponent<fb::ui::RectTransform>().stretch(inset, inset, inset, inset);
    return o;
}

void backdrop(GameObject& parent) {
    auto& bg = w::fullScreen(parent, "Backdrop", Color::white());
    bg.sprite = backdropSprite();
    auto& rays = picture(parent, "Glow", kit::EconomyArt::rays(), Top, {0, -170}, {1500, 1500},
                         pal::withAlpha(pal::GoldLight, 0.07f));
    // Undoes the aspect lock set by `picture`, so the glow fills its whole 1500 x 1500 square,
    // which reaches 210 units past each side of the 1080-wide canvas.
    rays.preserveAspect = false;
}

void header(GameObject& parent, const std::string& title, const std::string& subtitle) {
    // Offsets from the top are negative. The title box spans 55 to 175 below the edge and the
    // subtitle box 172 to 228, so move or resize them together.
    text(parent, "Title", title, Top, {0, -115}, {1000, 120}, 88, pal::GoldLight, true);
    text(parent, "Subtitle", subtitle, Top, {0, -200}, {1000, 56}, 36, pal::TextMuted);
}

void livePills(GameObject& parent, float y) {
    // Pills 340 wide centred 190 either side of the middle span 20 to 360 on each side, leaving a
    // gap of 40. A wider `PillSize` needs larger offsets here.
    auto& coins = balancePill(parent, "CoinBalance", kit::EconomyArt::coin(), Top, {-190, y}, PillSize);
    coins.gameObject().addComponent<services::BalanceLabel>().key = services::keys::Coins;
    auto& gems = balancePill(parent, "GemBalance", kit::EconomyArt::gem(), Top, {190, y}, PillSize);
    gems.gameObject().addComponent<services::BalanceLabel>().key = services::keys::Currency;
}

fb::ui::Image& card(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                    Color colour) {
    // The shadow is a sibling of the card, not its child, so code that moves, hides or removes the
    // returned card must do the same to the object named `name` + "Shadow".
    auto& shadow = w::image(parent, name + "Shadow", w::roundedSprite(), anchor, pos + Vec2{0, -10}, size,
                            Color(0, 0, 0, 0.35f));
    shadow.raycastTarget = false;
    auto& c = w::image(parent, name, kit::EconomyArt::card(), anchor, pos, size, colour);
    return c;
}

fb::ui::Text& text(GameObject& parent, const std::string& name, const std::string& content, Vec2 anchor,
                   Vec2 pos, Vec2 size, int fontSize, Color color, bool bold, fb::TextAnchor alignment) {
    auto& t = w::text(parent, name, content, anchor, pos, size, fontSize, color, alignment);
    t.bold = bold;
    // Long strings shrink to fit the box, down to half the asked size: 88 may drop to 44. Integer
    // division rounds an odd size down.
    t.bestFit = true;
    t.minSize = fontSize / 2;
    return t;
}

fb::ui::Image& picture(GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> sprite,
                       Vec2 anchor, Vec2 pos, Vec2 size, Color tint) {
    auto& img = w::image(parent, name, std::move(sprite), anchor, pos, size, tint);
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

GameObject& tag(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pos,
                Vec2 size, Color color, Color textColor) {
    auto& t = w::panel(parent, name, anchor, pos, size, color);
    t.raycastTarget = false;
    // The label keeps 8 units clear at each side and 4 above and below, with a font 0.6 of the
    // tag's height, so a tag 50 tall asks for 30.
    text(t.gameObject(), "Text", label, {0.5f, 0.5f}, {0, 0}, {size.x - 16, size.y - 8},
         static_cast<int>(size.y * 0.6f), textColor, true);
    return t.gameObject();
}

fb::ui::Button& rewardButton(GameObject& parent, const std::string& name, const std::string& label,
                             Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& b = w::button(parent, name, label, anchor, pos, size, w::ButtonStyle::Primary);
    // Only the colours differ from the primary style. They are set after the button is built, and
    // a button without an image or a text keeps its style's colour for that part.
    if (auto* img = b.gameObject().getComponent<fb::ui::Image>()) img->color = pal::Green;
    if (auto* t = b.gameObject().getComponentInChildren<fb::ui::Text>(true)) t->color = pal::TextLight;
    return b;
}

fb::ui::Toggle& tabs(GameObject& parent, const std::string& name, const std::string& left,
                     const std::string& right, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& bar = w::panel(parent, name, anchor, pos, size, pal::withAlpha(Color::hex(0x0B1626), 0.9f));
    GameObject& o = bar.gameObject();
    // Worked for a 600 x 80 bar: each highlight is 288 x 64, and the shifts of 3 put them at 9 to
    // 297 and 303 to 591. That leaves 9 at the outer ends, 6 between them and 8 above and below.
    const Vec2 half{size.x * 0.5f - 12, size.y - 16};
    auto& leftOn = w::panel(o, "LeftChosen", {0.25f, 0.5f}, {3, 0}, half, pal::Gold);
    leftOn.raycastTarget = false;
    auto& rightOn = w::panel(o, "RightChosen", {0.75f, 0.5f}, {-3, 0}, half, pal::Gold);
    rightOn.raycastTarget = false;
    // The starting look is set by hand, here and in the label colours, because the toggle is later
    // switched on without notifying its listeners. Change the initial side in all these places
    // together.
    rightOn.gameObject().setActive(false);
    auto& leftText = text(o, "LeftLabel", left, {0.25f, 0.5f}, {0, 0}, half, static_cast<int>(size.y * 0.42f),
                          pal::TextDark, true);
    auto& rightText = text(o, "RightLabel", right, {0.75f, 0.5f}, {0, 0}, half,
                           static_cast<int>(size.y * 0.42f), pal::TextLight, true);
    auto& toggle = o.addComponent<fb::ui::Toggle>();
    toggle.graphic = fb::Ref<fb::ui::Graphic>(&leftOn);
    toggle.targetGraphic = fb::Ref<fb::ui::Graphic>(&bar);
    toggle.pressedScale = 1;
    toggle.setIsOnWithoutNotify(true);

    fb::Ref<GameObject> rightRef(&rightOn.gameObject());
    fb::Ref<fb::ui::Text> lt(&leftText), rt(&rightText);
    // Only the right highlight and the labels are handled here, since the left highlight is the
    // toggle's own `graphic`. Each Ref is tested, so an empty one is skipped.
    toggle.onValueChanged.addListener([rightRef, lt, rt](const bool& on) {
        if (rightRef) rightRef->setActive(!on);
        if (lt) lt->color = on ? pal::TextDark : pal::TextLight;
        if (rt) rt->color = on ? pal::TextLight : pal::TextDark;
    });
    // Each half is a button that chooses its own side (the toggle itself would flip on any press).
    fb::Ref<fb::ui::Toggle> tg(&toggle);
    for (bool isLeft : {true, false}) {
        GameObject& hit = node(o, isLeft ? "LeftTab" : "RightTab", {isLeft ? 0.25f : 0.75f, 0.5f}, {0, 0},
                               {size.x * 0.5f, size.y});
        // The clear image gives the button an area to catch presses while the highlight and label
        // stay visible. The two halves together cover the whole bar.
        auto& img = hit.addComponent<fb::ui::Image>();
        img.color = Color::clear();
        auto& b = hit.addComponent<fb::ui::Button>();
        b.pressedScale = 1;
        b.onClick.addListener([tg, isLeft] {
            // The side is set outright, so pressing the tab already chosen asks for the same value
            // again instead of switching to the other.
            if (tg) tg->setIsOn(isLeft);
        });
    }
    return toggle;
}

GameObject& claimBurst(GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> icon,
                       const std::string& label, Vec2 anchor, Vec2 pos, float size) {
    GameObject& o = node(parent, name, anchor, pos, {size, size});
    // Keeps the burst from taking presses meant for the controls it covers, since its rays reach
    // well beyond its own box.
    o.addComponent<fb::ui::CanvasGroup>().blocksRaycasts = false;
    // All parts scale with `size`: at 300 the rays are 480 across, the icon is 180 and sits 24
    // above the centre, and the label is centred 108 below it.
    picture(o, "Rays", kit::EconomyArt::rays(), {0.5f, 0.5f}, {0, 0}, {size * 1.6f, size * 1.6f},
            pal::withAlpha(pal::GoldLight, 0.9f));
    picture(o, "Icon", std::move(icon), {0.5f, 0.5f}, {0, size * 0.08f}, {size * 0.6f, size * 0.6f});
    auto& t = text(o, "Label", label, {0.5f, 0.5f}, {0, -size * 0.36f}, {size * 1.4f, size * 0.3f},
                   static_cast<int>(size * 0.24f), pal::GoldLight, true);
    t.raycastTarget = false;
    o.addComponent<GiftBurst>();
    o.setActive(false);
    return o;
}

void markChosen(const std::vector<fb::Ref<GameObject>>& buttons, int chosen) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        GameObject* b = buttons[i].get();
        if (!b) continue;
        // Missing buttons still count towards the index, so `chosen` is a position in the vector.
        // With -1 nothing matches and every button present gets the secondary look.
        const bool on = static_cast<int>(i) == chosen;
        if (auto* img = b->getComponent<fb::ui::Image>()) img->color = on ? pal::Gold : pal::ButtonSecondary;
        if (auto* t = b->getComponentInChildren<fb::ui::Text>(true))
            t->color = on ? pal::TextDark : pal::TextLight;
    }
}

std::string thousands(int value) {
    return services::BalanceLabel::withSeparators(value);
}

} // namespace kit
