#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <string>

namespace fb {
class Engine;
}

/// Building blocks of the shell's screens in the house style, on top of the UI widgets: stretched
/// containers, text with a drop shadow, big rounded buttons with a sound, modal panels and balance pills.
/// Positions and sizes are canvas units of the 1080 x 1920 portrait layout.
namespace kit {

/// An empty object under `parent` stretched over it with insets (left, bottom, right, top).
fb::GameObject& stretched(fb::GameObject& parent, const std::string& name, float l = 0, float b = 0,
                          float r = 0, float t = 0);
/// A bar across the whole width of `parent`, `height` tall, at its top (top = true) or bottom.
fb::GameObject& edgeBar(fb::GameObject& parent, const std::string& name, bool top, float height);
/// A text with a soft dark shadow under it (the shadow is the child "Shadow"); returns the face.
fb::ui::Text& shadowText(fb::GameObject& parent, const std::string& name, const std::string& content,
                         fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size, int fontSize, fb::Color color,
                         float offset = 6);
/// A bold text.
fb::ui::Text& boldText(fb::GameObject& parent, const std::string& name, const std::string& content,
                       fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size, int fontSize,
                       fb::Color color = fb::palette::TextLight,
                       fb::TextAnchor alignment = fb::TextAnchor::MiddleCenter);
/// A big button with a bold label.
fb::ui::Button& button(fb::GameObject& parent, const std::string& name, const std::string& label,
                       fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size,
                       fb::ui::widgets::ButtonStyle style = fb::ui::widgets::ButtonStyle::Primary,
                       int fontSize = 0);
/// The label of a button made by button().
fb::ui::Text* labelOf(fb::ui::Button& b);
/// A round icon button (an icon over a coloured disc).
fb::ui::Button& iconButton(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> icon,
                           fb::Vec2 anchor, fb::Vec2 pos, float size, fb::Color disc);
/// Plays the menu's button sound, when the sound player is there.
void clickSound();

/// A modal panel: a full-screen dimmer that takes every press, a rounded card of `size` in the middle
/// with a title and, when `closable`, a close button in its top-right corner.
struct Modal {
    fb::GameObject* root = nullptr;
    fb::GameObject* card = nullptr;
    fb::ui::Button* close = nullptr;
};
Modal modal(fb::GameObject& parent, const std::string& name, const std::string& title, fb::Vec2 size,
            bool closable = true, fb::Color cardColor = fb::palette::Navy);

/// A balance pill: an icon and a bold number on a dark rounded bar; returns the number's text.
fb::ui::Text& balancePill(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> icon,
                          fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size);

/// A picture in a gold ring (portraits).
fb::ui::Image& portrait(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> picture,
                        fb::Vec2 anchor, fb::Vec2 pos, float size, fb::Color ring = fb::palette::Gold);

/// Makes `page` a vertical scroll view of itself inside its parent (the viewport, which clips it): a drag
/// anywhere on it moves it up and down, clamped at its ends. It scrolls only while it is taller than its
/// parent (the screen makes it so while banners take part of the screen).
fb::ui::ScrollRect& scrollingPage(fb::GameObject& page);

/// Shows or hides an object, skipping a missing one.
void setActive(fb::GameObject* o, bool on);

} // namespace kit
