#pragma once
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

#include <array>
#include <string>

namespace fb {

class Engine;
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui

/// The viewer's strip over a replay: a status word and buttons for pause, 0.25x, 1x and 4x (and, for an
/// instant replay, one to leave it). It reads the viewer's own Input, never the match's: taps on the
/// buttons (and the keys Space or P, S, Return, F, Escape) choose. It takes no pointer from the match
/// under it. The strip is a canvas object of its own; remove() takes it away.
class ReplayControls {
public:
    enum class Choice { None, Leave };
    static constexpr std::array<double, 4> Speeds = {0, 0.25, 1, 4};

    /// Builds the strip at the top of the screen in the active scene, with `speed` chosen (one of Speeds).
    void build(Engine& engine, double speed, bool withLeave);
    /// Applies the viewer's taps and keys of this frame (after viewer.beginFrame()); Leave when asked.
    /// `scale` takes the viewer's pointer to the device's screen pixels (a window showing a replay at
    /// its recorded screen size may be smaller).
    Choice read(const Input& viewer, Vec2 scale = {1, 1});
    /// The status word ("REPLAY", "PAUSED", "THE END", "CATCHING UP"...).
    void setStatus(const std::string& text);
    /// Shows or hides the speed and leave buttons (a strip that only says what goes on).
    void setButtonsShown(bool shown);
    double speed() const { return Speeds[chosen_]; }
    void remove(Engine& engine);

private:
    void paint();

    Ref<GameObject> root_;
    Ref<ui::Text> status_;
    std::array<Ref<ui::Image>, 4> buttons_;
    Ref<ui::Image> leave_;
    size_t chosen_ = 2;
};

} // namespace fb
