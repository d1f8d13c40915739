#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Palette.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace fb {
class GameObject;
} // namespace fb

/// What the economy screens' builders share (see EconomyPanels.h): the names they write, the anchors they
/// lay out by and the opening of every screen. For the panel builders of this folder only, which take it
/// in whole (`using namespace panel`).
namespace economy::panel {

namespace pal = fb::palette;
namespace w = fb::ui::widgets;
using fb::Color;
using fb::GameObject;
using fb::Vec2;

/// Anchors: the top centre and the centre of the parent.
inline constexpr Vec2 Top{0.5f, 1};
inline constexpr Vec2 Centre{0.5f, 0.5f};

/// The coin and gem pills sit this far under the top of a screen.
inline constexpr float PillsY = -285;

/// Opens a screen: a child `name` stretched over `parent`, with the backdrop, the title and subtitle and,
/// with `pills`, the live coin and gem pills. The child is returned inactive: the caller adds the screen's
/// components and every reference they read when they wake, then activates it. Activating it before the
/// references are in place wakes the components on missing references.
GameObject& openScreen(GameObject& parent, const std::string& name, const std::string& title,
                       const std::string& subtitle, bool pills);

} // namespace economy::panel
