#pragma once

namespace fb {
class Engine;
}

/// Scene builders of the app shell.
namespace shell {
/// Build index 0: the splash, whose loader opens the next scene after three seconds.
void buildSplash(fb::Engine& engine);
/// Build index 1: the main menu.
void buildMainMenu(fb::Engine& engine);
/// A scene still to come: a camera and nothing else.
void buildComingSoon(fb::Engine& engine);
} // namespace shell
