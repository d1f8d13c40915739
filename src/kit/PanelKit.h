#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"

#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace fb {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
} // namespace ui
} // namespace fb

/// Building blocks shared by the economy screens, in the house style (navy panels, gold highlights,
/// cream text) on the 1080 x 1920 portrait canvas. Every function makes named children under `parent`
/// with RectTransforms anchored at `anchor` (fractions of the parent) at `pos` with `size`.
namespace kit {

/// An object with a RectTransform and nothing else.
fb::GameObject& node(fb::GameObject& parent, const std::string& name, fb::Vec2 anchor, fb::Vec2 pos,
                     fb::Vec2 size);
/// An object stretched over its parent, with insets.
fb::GameObject& fill(fb::GameObject& parent, const std::string& name, float inset = 0);

/// The screen's backdrop: a deep vertical gradient with soft light rays behind the title.
void backdrop(fb::GameObject& parent);
/// The title and its subtitle at the top of a screen.
void header(fb::GameObject& parent, const std::string& title, const std::string& subtitle);
/// The coin and gem pills under the title, kept up to date by BalanceLabel components.
void livePills(fb::GameObject& parent, float y);

/// A rounded card with a drop shadow and a light edge; returns the card's own image (its object is the
/// card: put the content under it).
fb::ui::Image& card(fb::GameObject& parent, const std::string& name, fb::Vec2 anchor, fb::Vec2 pos,
                    fb::Vec2 size, fb::Color fill = fb::Color::hex(0x1F3654));
/// A text; bold when asked.
fb::ui::Text& text(fb::GameObject& parent, const std::string& name, const std::string& content,
                   fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size, int fontSize, fb::Color color,
                   bool bold = false, fb::TextAnchor alignment = fb::TextAnchor::MiddleCenter);
/// A picture that keeps its aspect and catches no pointer.
fb::ui::Image& picture(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> sprite,
                       fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size, fb::Color tint = fb::Color::white());
/// A small coloured tag ("REWARD", "IN USE").
fb::GameObject& tag(fb::GameObject& parent, const std::string& name, const std::string& label,
                    fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size, fb::Color color, fb::Color textColor);
/// A green call-to-action button (the "FREE" and "CLAIM" buttons).
fb::ui::Button& rewardButton(fb::GameObject& parent, const std::string& name, const std::string& label,
                             fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size);

/// A two-way tab bar backed by a Toggle: on shows the left tab as chosen, off the right one. Pressing a
/// tab sets the toggle (which runs its onValueChanged listeners); the chosen tab is highlighted.
fb::ui::Toggle& tabs(fb::GameObject& parent, const std::string& name, const std::string& left,
                     const std::string& right, fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size);

/// A claim burst (rays, an icon and a label such as "+500"), hidden until shown; a GiftBurst plays it
/// and hides it again.
fb::GameObject& claimBurst(fb::GameObject& parent, const std::string& name, std::shared_ptr<fb::Sprite> icon,
                           const std::string& label, fb::Vec2 anchor, fb::Vec2 pos, float size);

/// Marks the chosen button of a row: gold with dark text, the others in the secondary colour with light
/// text (each button's image and its first text). Missing buttons are skipped; a `chosen` outside the row
/// marks none.
void markChosen(const std::vector<fb::Ref<fb::GameObject>>& buttons, int chosen);

/// 12000 -> "12,000".
std::string thousands(int value);

} // namespace kit
