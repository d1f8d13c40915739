/*
 * Assembles UI widgets as small trees of game objects. A builder creates the object through its
 * parent's engine, gives it a RectTransform, adds the graphics and child parts, and adds the
 * behaviour component last, because that component is wired by Ref to graphics and rectangles that
 * must already exist. The skin pictures are drawn in white and grey so that one shared sprite can
 * serve many widgets, with the colour set on the Image. Those sprites are made on first use and
 * held in function-local statics, so later calls hand out the same pointer.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace fb::ui::widgets {

namespace {

// The fixed-size starting point of the builders: one anchor point, an offset from it and a size.
// The parent's engine creates the object, so the parent must already belong to one.
GameObject& child(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = parent.engine().create(name, &parent);
    o.addComponent<RectTransform>().setAnchor(anchor, pos, size);
    return o;
}

// The counterpart of child() for parts that follow their parent's size. The insets run left,
// bottom, right, top, which matters where a caller passes unequal values.
GameObject& stretched(GameObject& parent, const std::string& name, float l = 0, float b = 0, float r = 0,
                      float t = 0) {
    GameObject& o = parent.engine().create(name, &parent);
    o.addComponent<RectTransform>().stretch(l, b, r, t);
    return o;
}

// The slot is a static owned by the calling function, so `make` runs while the slot is empty and
// is skipped afterwards. The slot is filled without a lock, so calls are expected from one thread.
template <class F> std::shared_ptr<Sprite> cached(std::shared_ptr<Sprite>& slot, F make) {
    if (!slot) slot = make();
    return slot;
}

} // namespace

std::shared_ptr<Sprite> roundedSprite() {
    static std::shared_ptr<Sprite> s;
    return cached(s, [] {
        fb::Image img(96, 96);
        // One pixel stays free around the shape for its soft edge. The corner curve ends at 1 + 30
        // = 31 pixels, inside the 34-pixel border below, so stretching the 28-pixel middle leaves
        // the corners round.
        img.fillRoundedRect(1, 1, 94, 94, 30, Color::white());
        return Sprite::sliced(std::move(img), 34, "ui-rounded");
    });
}

std::shared_ptr<Sprite> buttonSprite() {
    static std::shared_ptr<Sprite> s;
    return cached(s, [] {
        fb::Image img(128, 128);
        // Lower lip, body with a soft vertical gradient, and a gloss band on top.
        img.fillRoundedRect(2, 10, 124, 116, 40, Color(0.62f, 0.62f, 0.62f, 1));
        // The body covers rows 2 to 114 and the lip drawn before it reaches row 126, so the lowest
        // 12 rows of the lip stay visible. Swapping the two calls would hide most of the body.
        img.gradientRoundedRect(2, 2, 124, 112, 40, Color::white(), Color(0.86f, 0.86f, 0.86f, 1));
        // The gloss goes on last and fades from 0.55 alpha to nothing over rows 8 to 48, so it has
        // no hard lower edge.
        img.gradientRoundedRect(12, 8, 104, 40, 20, Color(1, 1, 1, 0.55f), Color(1, 1, 1, 0.0f));
        return Sprite::sliced(std::move(img), 46, "ui-button");
    });
}

std::shared_ptr<Sprite> circleSprite() {
    static std::shared_ptr<Sprite> s;
    return cached(s, [] {
        fb::Image img(128, 128);
        // Radius 62 in a half-width of 64 leaves two pixels for the smoothed rim, which would
        // otherwise be cut off flat at the picture's sides.
        img.fillCircle({64, 64}, 62, Color::white());
        return Sprite::fromImage(std::move(img), 100, {0.5f, 0.5f}, "ui-circle");
    });
}

std::shared_ptr<Sprite> ringSprite() {
    static std::shared_ptr<Sprite> s;
    return cached(s, [] {
        fb::Image img(128, 128);
        img.ring({64, 64}, 55, 14, Color::white());
        return Sprite::fromImage(std::move(img), 100, {0.5f, 0.5f}, "ui-ring");
    });
}

std::shared_ptr<Sprite> checkSprite() {
    static std::shared_ptr<Sprite> s;
    return cached(s, [] {
        fb::Image img(96, 96);
        img.line({20, 50}, {40, 72}, 14, Color::white());
        // Starts where the first stroke ended, at (40, 72), so the two strokes join without a gap.
        // Picture y grows downwards, which makes this the low point of the mark.
        img.line({40, 72}, {78, 24}, 14, Color::white());
        return Sprite::fromImage(std::move(img), 100, {0.5f, 0.5f}, "ui-check");
    });
}

std::shared_ptr<Sprite> whiteSprite() {
    static std::shared_ptr<Sprite> s;
    return cached(s, [] {
        return Sprite::fromImage(fb::Image(4, 4, Color::white()), 100, {0.5f, 0.5f}, "ui-white");
    });
}

Canvas& canvas(Engine& engine, const std::string& name, int sortingOrder) {
    // No parent is passed, so the canvas object becomes a root and the other builders can hang
    // their widgets under it.
    GameObject& o = engine.create(name);
    o.addComponent<RectTransform>();
    Canvas& c = o.addComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

Image& panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color color) {
    GameObject& o = child(parent, name, anchor, pos, size);
    auto& img = o.addComponent<Image>();
    img.sprite = roundedSprite();
    img.type = Image::Type::Sliced;
    img.color = color;
    return img;
}

Image& fullScreen(GameObject& parent, const std::string& name, Color color) {
    // With zero insets the rectangle matches its parent, so it fills the screen only under a
    // parent that does. No sprite is set, just a colour.
    GameObject& o = stretched(parent, name);
    auto& img = o.addComponent<Image>();
    img.color = color;
    return img;
}

Image& image(GameObject& parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 anchor,
             Vec2 pos, Vec2 size, Color color) {
    GameObject& o = child(parent, name, anchor, pos, size);
    auto& img = o.addComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    // Accepts a null sprite and leaves the type alone then. A sprite made with borders is switched
    // to sliced drawing, so that callers need not know how it was made and its corners keep their
    // shape at any size.
    if (img.sprite && img.sprite->sliced()) img.type = Image::Type::Sliced;
    return img;
}

Text& text(GameObject& parent, const std::string& name, const std::string& content, Vec2 anchor, Vec2 pos,
           Vec2 size, int fontSize, Color color, TextAnchor alignment) {
    GameObject& o = child(parent, name, anchor, pos, size);
    auto& t = o.addComponent<Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    return t;
}

Button& button(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pos,
               Vec2 size, ButtonStyle style) {
    GameObject& o = child(parent, name, anchor, pos, size);
    auto& img = o.addComponent<Image>();
    img.sprite = buttonSprite();
    img.type = Image::Type::Sliced;
    // Light text is the starting choice, and Primary alone replaces it with dark text. A new style
    // that sets just the image colour therefore gets a light label.
    Color textColor = palette::TextLight;
    switch (style) {
    case ButtonStyle::Primary:
        img.color = palette::ButtonPrimary;
        textColor = palette::TextDark;
        break;
    case ButtonStyle::Secondary:
        img.color = palette::ButtonSecondary;
        break;
    case ButtonStyle::Danger:
        img.color = palette::ButtonDanger;
        break;
    case ButtonStyle::Plain:
        img.color = palette::NavyLight;
        break;
    }
    auto& b = o.addComponent<Button>();
    b.targetGraphic = Ref<Graphic>(&img);
    // The bottom inset is 14 and the top 8, which lifts the middle of the label by 3 units. That
    // centres it on the button's face rather than on the face plus the lower lip.
    GameObject& lbl = stretched(o, "Text", 16, 14, 16, 8);
    auto& t = lbl.addComponent<Text>();
    t.text = label;
    t.bold = true;
    // The font follows the button's height: a 120-unit button gives 45.6, cut to 45. With best fit
    // on and wrapping off, a long label has to fit on one line.
    t.fontSize = static_cast<int>(size.y * 0.38f);
    t.color = textColor;
    t.bestFit = true;
    t.wrap = false;
    return b;
}

// `value` is used directly as an anchor fraction, so it is expected to lie between 0 and 1. The
// fill and the handle are placed from it here, and the Slider then receives references to both
// rectangles.
Slider& slider(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, float value) {
    GameObject& o = child(parent, name, anchor, pos, size);
    float h = size.y;
    // Insets of 30% at the bottom and top leave a bar 40% as high as the slider: with h = 50 the
    // bar is 20 high. The fill area uses the same insets so that the fill lies exactly over the
    // bar.
    auto& bg = stretched(o, "Background", 0, h * 0.3f, 0, h * 0.3f).addComponent<Image>();
    bg.sprite = roundedSprite();
    bg.type = Image::Type::Sliced;
    bg.color = palette::NavyLight;
    GameObject& fillArea = stretched(o, "Fill Area", 0, h * 0.3f, 0, h * 0.3f);
    GameObject& fill = fillArea.engine().create("Fill", &fillArea);
    auto& frt = fill.addComponent<RectTransform>();
    frt.anchorMin = {0, 0};
    // With a zero sizeDelta the anchors alone set the size, so the fill's width is `value` times
    // the area's width: 0.25 on a 400-unit area gives 100.
    frt.anchorMax = {value, 1};
    frt.sizeDelta = {0, 0};
    auto& fimg = fill.addComponent<Image>();
    fimg.sprite = roundedSprite();
    fimg.type = Image::Type::Sliced;
    fimg.color = palette::Gold;
    fimg.raycastTarget = false;
    // The handle is h wide, so its travel is shortened by half of that at both ends. On a slider
    // 400 wide and 50 high the handle's centre runs from 25 to 375, and the handle stays within
    // the slider at 0 and 1.
    GameObject& slide = stretched(o, "Handle Slide Area", h * 0.5f, 0, h * 0.5f, 0);
    GameObject& handle = slide.engine().create("Handle", &slide);
    auto& hrt = handle.addComponent<RectTransform>();
    // Equal x anchors make the handle a point in width, so its width comes from sizeDelta, while
    // the y anchors stretch it to the full height. The result is h by h, which keeps the circle
    // round.
    hrt.anchorMin = {value, 0};
    hrt.anchorMax = {value, 1};
    hrt.sizeDelta = {h, 0};
    auto& himg = handle.addComponent<Image>();
    himg.sprite = circleSprite();
    himg.color = palette::Cream;
    // The whole slider catches the pointer, not only the handle.
    auto& hit = o.addComponent<Image>();
    hit.color = Color::clear();
    auto& s = o.addComponent<Slider>();
    s.fillRect = Ref<RectTransform>(&frt);
    s.handleRect = Ref<RectTransform>(&hrt);
    s.targetGraphic = Ref<Graphic>(&himg);
    // Gives the component the same value the anchors above were built from, so the picture and the
    // state agree from the start.
    s.setValueWithoutNotify(value);
    return s;
}

Toggle& toggle(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pos,
               Vec2 size, bool on) {
    GameObject& o = child(parent, name, anchor, pos, size);
    // A clear image over the whole object makes the label area take presses too, not just the box.
    auto& hit = o.addComponent<Image>();
    hit.color = Color::clear();
    GameObject& box = o.engine().create("Background", &o);
    auto& brt = box.addComponent<RectTransform>();
    // Anchor and pivot are both at the middle of the left edge, so the box sits flush left,
    // centred in height, and is a square as high as the toggle.
    brt.anchorMin = brt.anchorMax = {0, 0.5f};
    brt.pivot = {0, 0.5f};
    brt.sizeDelta = {size.y, size.y};
    auto& bimg = box.addComponent<Image>();
    bimg.sprite = roundedSprite();
    bimg.type = Image::Type::Sliced;
    bimg.color = palette::Cream;
    GameObject& mark =
        stretched(box, "Checkmark", size.y * 0.12f, size.y * 0.12f, size.y * 0.12f, size.y * 0.12f);
    auto& mimg = mark.addComponent<Image>();
    mimg.sprite = checkSprite();
    mimg.color = palette::Teal;
    mimg.raycastTarget = false;
    // The left inset clears the square box and adds a gap of 0.3 of its side: at height 60 the
    // label starts at 78, which is 18 past the box.
    auto& t = stretched(o, "Label", size.y * 1.3f, 0, 0, 0).addComponent<Text>();
    t.text = label;
    t.fontSize = static_cast<int>(size.y * 0.5f);
    t.color = palette::TextLight;
    t.alignment = TextAnchor::MiddleLeft;
    auto& tg = o.addComponent<Toggle>();
    tg.graphic = Ref<Graphic>(&mimg);
    tg.targetGraphic = Ref<Graphic>(&bimg);
    tg.setIsOnWithoutNotify(on);
    // Shows or hides the mark directly, so the first picture matches `on` whatever the component
    // does with its graphic when the value is set.
    mark.setActive(on);
    return tg;
}

InputField& inputField(GameObject& parent, const std::string& name, const std::string& placeholder,
                       Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = child(parent, name, anchor, pos, size);
    auto& bg = o.addComponent<Image>();
    bg.sprite = roundedSprite();
    bg.type = Image::Type::Sliced;
    bg.color = palette::Cream;
    float pad = 28;
    // The placeholder and the typed text share insets, font size, alignment and wrapping, so the
    // text does not jump when one takes the other's place. Change these settings in both.
    auto& ph = stretched(o, "Placeholder", pad, 0, pad, 0).addComponent<Text>();
    ph.text = placeholder;
    ph.fontSize = static_cast<int>(size.y * 0.42f);
    ph.color = palette::withAlpha(palette::TextDark, 0.45f);
    ph.alignment = TextAnchor::MiddleLeft;
    ph.wrap = false;
    auto& tx = stretched(o, "Text", pad, 0, pad, 0).addComponent<Text>();
    tx.fontSize = ph.fontSize;
    tx.color = palette::TextDark;
    tx.alignment = TextAnchor::MiddleLeft;
    // Typed text is shown as it was entered: with rich text on, markup in a player's input would
    // be read as formatting.
    tx.richText = false;
    tx.wrap = false;
    GameObject& caret = o.engine().create("Caret", &o);
    auto& crt = caret.addComponent<RectTransform>();
    crt.anchorMin = crt.anchorMax = {0, 0.5f};
    crt.pivot = {0, 0.5f};
    crt.sizeDelta = {4, size.y * 0.55f};
    auto& cimg = caret.addComponent<Image>();
    cimg.color = palette::Teal;
    cimg.raycastTarget = false;
    // The caret starts hidden, since a new field is not being edited. The reference handed over
    // below is what lets the field reach it.
    caret.setActive(false);
    auto& f = o.addComponent<InputField>();
    f.textComponent = Ref<Text>(&tx);
    f.placeholder = Ref<Graphic>(&ph);
    f.caret = Ref<Graphic>(&cimg);
    f.targetGraphic = Ref<Graphic>(&bg);
    f.pressedScale = 1;
    return f;
}

ScrollRect& scrollView(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       float contentWidth) {
    GameObject& o = child(parent, name, anchor, pos, size);
    auto& hit = o.addComponent<Image>();
    hit.color = Color::clear();
    GameObject& content = o.engine().create("Content", &o);
    auto& crt = content.addComponent<RectTransform>();
    // The content hangs on the viewport's left edge and takes its full height, while its width is
    // the absolute `contentWidth`. A 1500-unit content in a 900-unit viewport therefore overhangs
    // by 600 on the right.
    crt.anchorMin = {0, 0};
    crt.anchorMax = {0, 1};
    crt.pivot = {0, 0.5f};
    crt.sizeDelta = {contentWidth, 0};
    auto& sr = o.addComponent<ScrollRect>();
    sr.content = Ref<RectTransform>(&crt);
    return sr;
}

} // namespace fb::ui::widgets
