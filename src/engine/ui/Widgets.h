#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"

#include <memory>
#include <string>

namespace fb {
class Engine;
class GameObject;
} // namespace fb

namespace fb::ui {

class Button;
class Canvas;
class Image;
class InputField;
class ScrollRect;
class Slider;
class Text;
class Toggle;

/// Builders for the game's standard UI pieces in the house style (navy and teal panels, gold buttons,
/// cream text), for scene code. Each makes a named child object under `parent` with a RectTransform
/// anchored at `anchor` (fractions of the parent) at `pos` with `size` (canvas units), and returns the
/// main component. The skin pictures are drawn procedurally once per process.
namespace widgets {

enum class ButtonStyle { Primary, Secondary, Danger, Plain };

/// A root object with a Canvas (1080 x 1920 reference).
Canvas& canvas(Engine& engine, const std::string& name = "Canvas", int sortingOrder = 0);
/// A rounded panel (sliced), or a full-screen dimmer when `fullScreen`.
Image& panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
             Color color = Color::hex(0x14243A));
/// A full-screen rectangle of one colour (dimmer, background).
Image& fullScreen(GameObject& parent, const std::string& name, Color color);
Image& image(GameObject& parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 anchor,
             Vec2 pos, Vec2 size, Color color = Color::white());
Text& text(GameObject& parent, const std::string& name, const std::string& content, Vec2 anchor, Vec2 pos,
           Vec2 size, int fontSize = 48, Color color = Color::hex(0xFFF8EA),
           TextAnchor alignment = TextAnchor::MiddleCenter);
/// A button with a label child named "Text".
Button& button(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pos,
               Vec2 size, ButtonStyle style = ButtonStyle::Primary);
/// A slider with children "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider& slider(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
               float value = 0.5f);
/// A toggle with children "Background/Checkmark" and "Label".
Toggle& toggle(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pos,
               Vec2 size, bool on = true);
/// A text field with children "Placeholder" and "Text".
InputField& inputField(GameObject& parent, const std::string& name, const std::string& placeholder,
                       Vec2 anchor, Vec2 pos, Vec2 size);
/// A horizontal scroll view: this object is the viewport; its child "Content" is laid out by the caller
/// (its width sets the scroll range).
ScrollRect& scrollView(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       float contentWidth);

/// The shared skin pictures.
std::shared_ptr<Sprite> roundedSprite(); ///< white rounded rectangle, sliced, soft edge
std::shared_ptr<Sprite> buttonSprite();  ///< white glossy button, sliced, with a darker lower lip
std::shared_ptr<Sprite> circleSprite();  ///< white disc
std::shared_ptr<Sprite> ringSprite();    ///< white ring (timer rings with radial fill)
std::shared_ptr<Sprite> checkSprite();   ///< white check mark
std::shared_ptr<Sprite> whiteSprite();   ///< 4 x 4 white square

} // namespace widgets
} // namespace fb::ui
