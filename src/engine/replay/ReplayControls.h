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
///
/// Where it stands: a scene whose screen has a band that nothing the player reads lies in marks it with
/// an object named BandName (a full-width RectTransform directly on a full-screen canvas, see
/// kit::markReplayStripBand); the strip takes that band, its buttons and words scaled to its height.
/// Without a mark it takes the top 160 canvas units.
class ReplayControls {
public:
    enum class Choice { None, Leave };
    static constexpr std::array<double, 4> Speeds = {0, 0.25, 1, 4};
    /// The name of the object that marks the strip's band in a scene.
    static constexpr const char* BandName = "ReplayStripBand";
    /// The strip's height without a mark, and the least a mark should give it (canvas units).
    static constexpr float FullHeight = 160, LeastHeight = 96;

    /// Builds the strip in the active scene (in its marked band, else at the top), with `speed` chosen
    /// (one of Speeds).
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
