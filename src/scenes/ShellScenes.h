#pragma once

namespace fb {
class Engine;
}

/// Scene builders of the app shell.
namespace scenes {
/// Build index 0: the splash (title, the three games' emblems, a loading bar), whose loader opens the
/// next scene after three seconds. It also holds the keep-alive guard and the ad manager, which
/// survive every later load.
void buildSplash(fb::Engine& engine);
/// Build index 1: the main menu with its panel groups, panels, location carousel and opponent search.
void buildMainMenu(fb::Engine& engine);
} // namespace scenes
