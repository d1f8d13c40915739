#pragma once

namespace fb {
class Engine;
class GameObject;
namespace ui {
class Image;
class Slider;
} // namespace ui
} // namespace fb

namespace carrom {
class GameplayUi;
}

/// The heads-up display of the carrom match scenes, laid out for a 1080 x 1920 portrait screen around
/// the board (which fills the middle of the screen): the opponent's card at the top and the device
/// player's at the bottom (picture in its timer ring, name, disc count or points, queen marker), each
/// side's placement slider between its card and the board, the exit button, the turn pop-up over the
/// board, and the panels: exit, result (cards with their "Win"/"Loss" animations, coin figure, double
/// reward, menu and rematch, the rematch exchange), internet alert and lost, loading, and in the
/// tutorial its instruction panel, aiming hint and the "well played" card that ends it.
///
/// It makes the `GameplayUi` (object "GameplayUI") and binds every button to it; the board's scene
/// code sets the rest of its references (board manager, board and background renderers).
namespace scenes::hud {

struct Hud {
    carrom::GameplayUi* ui = nullptr;
    fb::ui::Image* ringWhite = nullptr;
    fb::ui::Image* ringBlack = nullptr;
    fb::ui::Slider* sliderWhite = nullptr;
    fb::ui::Slider* sliderBlack = nullptr;
    /// The tutorial's aiming hint (tutorial only).
    fb::GameObject* aimTutorial = nullptr;
    /// The tutorial's "well played" card, hidden until the tutorial is done (tutorial only).
    fb::GameObject* wellPlayed = nullptr;
};

/// `ai`: the match against the computer (no second slider, a rematch exchange, the coin figure);
/// `tutorial`: the first-play scene (instruction panel and aiming hint).
Hud build(fb::Engine& e, bool ai, bool tutorial);

} // namespace scenes::hud
