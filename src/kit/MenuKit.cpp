/*
 * Builds the recurring pieces of the menu screens (bars, texts, buttons, dialogs, pages) out of
 * the engine's widgets. The helpers create objects under the given parent and return the part a
 * caller is likely to change, such as the text or picture, while decoration stays reachable by
 * name. Children are added back to front, so shadows and backings are created before what lies on
 * them. Decorative images mostly have raycastTarget off so that presses reach the control or page
 * behind them.
 */
#include "kit/MenuKit.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "services/SoundPlayer.h"

namespace kit {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Vec2;

fb::GameObject& stretched(fb::GameObject& parent, const std::string& name, float l, float b, float r,
                          float t) {
    auto& o = parent.engine().create(name, &parent);
    o.addComponent<fb::ui::RectTransform>().stretch(l, b, r, t);
    return o;
}

fb::GameObject& edgeBar(fb::GameObject& parent, const std::string& name, bool top, float height) {
    auto& o = parent.engine().create(name, &parent);
    auto& rt = o.addComponent<fb::ui::RectTransform>();
    // Both anchors share one edge and span the full width, so a sizeDelta.x of 0 means as wide as
    // the parent. With the pivot on the same edge the bar grows inwards: a top bar of height 120
    // covers the parent's upper 120 units.
    rt.anchorMin = {0, top ? 1.0f : 0.0f};
    rt.anchorMax = {1, top ? 1.0f : 0.0f};
    rt.pivot = {0.5f, top ? 1.0f : 0.0f};
    rt.sizeDelta = {0, height};
    rt.anchoredPosition = {0, 0};
    return o;
}

fb::ui::Text& shadowText(fb::GameObject& parent, const std::string& name, const std::string& content,
                         Vec2 anchor, Vec2 pos, Vec2 size, int fontSize, fb::Color color, float offset) {
    // Created before the face so that it is drawn behind it. An offset of 4 puts it 2 right and 4
    // down. Only the face is returned, so changing its content later leaves the shadow's text as
    // it was.
    auto& shadow = w::text(parent, name + "Shadow", content, anchor, pos + Vec2{offset * 0.5f, -offset}, size,
                           fontSize, pal::withAlpha(fb::Color::hex(0x05101C), 0.7f));
    shadow.bold = true;
    auto& face = w::text(parent, name, content, anchor, pos, size, fontSize, color);
    face.bold = true;
    return face;
}

fb::ui::Text& boldText(fb::GameObject& parent, const std::string& name, const std::string& content,
                       Vec2 anchor, Vec2 pos, Vec2 size, int fontSize, fb::Color color,
                       fb::TextAnchor alignment) {
    auto& t = w::text(parent, name, content, anchor, pos, size, fontSize, color, alignment);
    t.bold = true;
    return t;
}

fb::ui::Button& button(fb::GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor,
                       Vec2 pos, Vec2 size, w::ButtonStyle style, int fontSize) {
    auto& b = w::button(parent, name, label, anchor, pos, size, style);
    // A fontSize of 0 or less keeps the size the widget chose.
    if (fontSize > 0)
        if (auto* t = labelOf(b)) t->fontSize = fontSize;
    return b;
}

fb::ui::Text* labelOf(fb::ui::Button& b) {
    // Relies on the label being a child called "Text"; gives null when there is none, so callers
    // check the result.
    auto* o = b.gameObject().findChild("Text");
    return o ? o->getComponent<fb::ui::Text>() : nullptr;
}

fb::ui::Button& iconButton(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> icon,
                           Vec2 anchor, Vec2 pos, float size, fb::Color disc) {
    auto& bg = w::image(parent, name, w::circleSprite(), anchor, pos, {size, size}, disc);
    auto& b = bg.gameObject().addComponent<fb::ui::Button>();
    b.targetGraphic = fb::Ref<fb::ui::Graphic>(&bg);
    // At 68% of the disc even a square icon fits: its diagonal is about 96% of the diameter.
    // Presses fall through the icon to the disc, which is the button's target graphic.
    auto& ic = w::image(bg.gameObject(), "Icon", std::move(icon), {0.5f, 0.5f}, {0, 0},
                        {size * 0.68f, size * 0.68f});
    ic.raycastTarget = false;
    ic.preserveAspect = true;
    return b;
}

void clickSound() {
    // Stays silent when the scene has no SoundPlayer or the player has no button sound.
    if (auto* s = services::SoundPlayer::instance.get())
        if (auto* b = s->buttonsound.get()) b->play();
}

Modal modal(fb::GameObject& parent, const std::string& name, const std::string& title, Vec2 size,
            bool closable, fb::Color cardColor) {
    Modal m;
    auto& dim = w::fullScreen(parent, name, pal::Overlay);
    m.root = &dim.gameObject();
    // A soft shadow under the card, then the card with a lighter rim.
    w::panel(*m.root, "Shadow", {0.5f, 0.5f}, {0, -14}, size + Vec2{12, 12},
             pal::withAlpha(fb::Color::black(), 0.45f))
        .raycastTarget = false;
    auto& rim = w::panel(*m.root, "Card", {0.5f, 0.5f}, {0, 0}, size, pal::PanelEdge);
    m.card = &rim.gameObject();
    // The face is 12 units smaller than the card, which leaves a rim of 6 on each side.
    w::panel(*m.card, "Face", {0.5f, 0.5f}, {0, 0}, size - Vec2{12, 12}, cardColor).raycastTarget = false;
    auto& band = w::panel(*m.card, "TitleBand", {0.5f, 1}, {0, -70}, {size.x - 60, 100}, pal::Teal);
    band.raycastTarget = false;
    // The title box takes 200 off the card's width, so `size.x` must be well above that.
    shadowText(band.gameObject(), "Title", title, {0.5f, 0.5f}, {0, 0}, {size.x - 200, 90}, 56,
               pal::GoldLight, 4);
    if (closable) {
        auto& x = button(*m.card, "Close", "X", {1, 1}, {-40, -40}, {104, 104}, w::ButtonStyle::Danger, 50);
        m.close = &x;
        // The listener outlives the local `m`, so it holds its own Ref to the root. Closing only
        // hides the dialog, which can be shown again.
        fb::Ref<fb::GameObject> root(m.root);
        x.onClick.addListener([root] {
            clickSound();
            fb::setActive(root, false);
        });
    }
    return m;
}

fb::ui::Text& balancePill(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> icon,
                          Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& bar = w::panel(parent, name, anchor, pos, size, pal::withAlpha(fb::Color::hex(0x0A1628), 0.85f));
    w::image(bar.gameObject(), "Icon", std::move(icon), {0, 0.5f}, {size.y * 0.5f, 0},
             {size.y * 1.05f, size.y * 1.05f})
        .raycastTarget = false;
    // Everything scales with the height. For a pill of 300 by 80 the icon is 84 wide, the amount
    // gets 164 units moved 24 to the right, and the font size is 41. The width must exceed 1.7
    // times the height.
    auto& t = boldText(bar.gameObject(), "Amount", "0", {0.5f, 0.5f}, {size.y * 0.3f, 0},
                       {size.x - size.y * 1.7f, size.y}, static_cast<int>(size.y * 0.52f), pal::TextLight,
                       fb::TextAnchor::MiddleCenter);
    t.bestFit = true;
    t.wrap = false;
    return t;
}

fb::ui::Image& portrait(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> picture,
                        Vec2 anchor, Vec2 pos, float size, fb::Color ring) {
    auto& back = w::image(parent, name + "Ring", w::circleSprite(), anchor, pos, {size, size}, ring);
    back.raycastTarget = false;
    // The picture covers 88% of the ring disc, so a size of 100 leaves a rim of 6 all round.
    auto& pic = w::image(back.gameObject(), name, std::move(picture), {0.5f, 0.5f}, {0, 0},
                         {size * 0.88f, size * 0.88f});
    pic.raycastTarget = false;
    return pic;
}

fb::ui::ScrollRect& scrollingPage(fb::GameObject& page) {
    auto* rt = page.getComponent<fb::ui::RectTransform>();
    // A missing RectTransform on the page also leaves `parent` null, so the one assert covers both
    // cases.
    auto* parent = rt ? rt->parentRect() : nullptr;
    FB_ASSERT(parent,
              "a scrolling page needs a RectTransform and a parent with one: make it with stretched()");
    // A clear backing, so a drag between the page's controls scrolls it too.
    if (!page.getComponent<fb::ui::Image>()) page.addComponent<fb::ui::Image>().color = fb::Color::clear();
    auto& sv = page.addComponent<fb::ui::ScrollRect>();
    sv.horizontal = false;
    sv.vertical = true;
    sv.movementType = fb::ui::ScrollRect::Movement::Clamped;
    // The page is its own content and its parent the viewport: the ScrollRect moves the very
    // object it sits on.
    sv.content = fb::Ref<fb::ui::RectTransform>(rt);
    sv.viewport = fb::Ref<fb::ui::RectTransform>(parent);
    return sv;
}

void setActive(fb::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace kit
