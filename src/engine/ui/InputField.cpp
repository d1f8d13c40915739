/*
 * Edits a line of text while the field holds the UiSystem's focus, and mirrors it into the linked
 * graphics. update() gathers the frame's typing and passes it to setText(), which applies the
 * limit and reports changes. lateUpdate() then brings the text, placeholder and caret in line with
 * text_ and focused_, so code that changes the text need not touch them. Losing focus, whether by
 * Return, unfocus() or disabling, goes through unfocus(), which reports the final text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace fb::ui {

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte character
// counts once.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Drops continuation bytes from the end until a lead or ASCII byte has gone too: 61 C3 A9 becomes
// 61.
void popUtf8(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
} // namespace

void InputField::setText(std::string t) {
    if (characterLimit > 0)
        while (utf8Length(t) > static_cast<size_t>(characterLimit))
            popUtf8(t);
    // Compared after trimming, so typing at the limit leaves the text equal and raises no event.
    if (t == text_) return;
    text_ = std::move(t);
    onValueChanged.invoke(text_);
}

void InputField::focus() {
    if (!isInteractable() || !isActiveAndEnabled() || focused_) return;
    focused_ = true;
    engine().system<UiSystem>().setFocus(this);
}

void InputField::unfocus() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested unfocus() returns at the guard and onEndEdit
    // runs once per edit.
    focused_ = false;
    UiSystem& ui = engine().system<UiSystem>();
    // Focus that has already moved to another field is left alone.
    if (ui.focusedField() == this) ui.setFocus(nullptr);
    onEndEdit.invoke(text_);
}

void InputField::onDisable() {
    Selectable::onDisable();
    unfocus();
}

void InputField::update() {
    if (!focused_) return;
    Input& in = input();
    std::string t = text_;
    // Drops control bytes below 0x20, such as line breaks, while the bytes of multi-byte
    // characters pass.
    for (char c : in.textThisFrame())
        if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) t += c;
    if (in.keyDown(Key::Backspace)) popUtf8(t);
    // Stored before Return is handled, so onEndEdit receives this frame's typing.
    setText(std::move(t));
    if (in.keyDown(Key::Return)) unfocus();
}

void InputField::lateUpdate() {
    if (Text* tc = textComponent.get(); tc && tc->text != text_) tc->text = text_;
    if (Graphic* p = placeholder.get(); p && p->gameObject().activeSelf() != text_.empty())
        p->gameObject().setActive(text_.empty());
    if (Graphic* c = caret.get()) {
        // Visible for 0.55 of each second, on unscaled time so the blink ignores the time scale.
        bool show = focused_ && std::fmod(time().unscaledTime(), 1.0) < 0.55;
        if (c->gameObject().activeSelf() != show) c->gameObject().setActive(show);
        auto* crt = c->gameObject().getComponent<RectTransform>();
        Text* tc = textComponent.get();
        auto* own = gameObject().getComponent<RectTransform>();
        auto* trt = tc ? tc->gameObject().getComponent<RectTransform>() : nullptr;
        if (show && crt && trt && own) {
            // Just after the last character of the (left-aligned) text; the caret is a child of the field.
            Fonts::Style st;
            st.size = tc->fontSize;
            st.bold = tc->bold;
            st.richText = false;
            float w = text_.empty() ? 0 : Fonts::measure(text_, st).x;
            float inset = trt->canvasRect().x - own->canvasRect().x;
            // Anchoring to the field's left edge makes anchoredPosition.x a distance from it: an
            // inset of 20 and a text width of 100 give 124.
            crt->anchorMin.x = crt->anchorMax.x = 0;
            crt->anchoredPosition.x = inset + w + 4;
        }
    }
}

void InputField::reflect(Reflection& r) {
    Selectable::reflect(r);
    r.field("text", text_);
    r.field("focused", focused_);
    r.op(
        "SetText",
        [this](const Reflection::Args& a) {
            if (!a.is_array() || a.size() != 1) throw std::invalid_argument("expects 1 argument(s)");
            setText(Reflection::argAs<std::string>(a[0]));
        },
        1);
}

} // namespace fb::ui
