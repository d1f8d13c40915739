#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace fb {
class Engine;
class GameObject;
class Component;
} // namespace fb

namespace fb::ui {

class Canvas;
class Graphic;
class InputField;
class RectTransform;

/// Runs the UI: lays out the canvases, routes the primary pointer to the controls, and builds the
/// screen-space draw list the renderer draws over the world. It works headless: everything is driven
/// by Input and needs no display.
///
/// Pointer routing: the UI registers a pointer picker with priority -100, so a press over any graphic
/// that catches the pointer goes to the UI and never to the world behind it (physics pickers use 10 and 20).
/// Presses, clicks and drags are handled in beginFrame, right after input is applied.
class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    static constexpr int PickerPriority = -100;
    /// Screen pixels of movement before a scroll view takes a press over.
    static constexpr float DragThreshold = 10;

    void beginFrame() override;
    void sceneUnloading() override;

    /// The topmost graphic that catches the pointer at a screen point, or nullptr.
    Graphic* raycast(Vec2 screen) const;
    /// What a press at a screen point reaches, as the pointer routing finds it: the topmost graphic that
    /// catches the pointer there and the control that takes the press (the nearest active press handler
    /// at or above that graphic within its canvas). Either is nullptr when there is none. It changes
    /// nothing (the scenario driver asks it before a tap).
    struct Hit {
        Graphic* graphic = nullptr;
        Component* control = nullptr;
    };
    Hit hitTest(Vec2 screen) const;
    /// Fills the draw list with every active canvas, in order, leaving out what opaque pictures drawn
    /// later hide (the pixels come out the same).
    void buildDrawList(DrawList2D& out) const;

    /// The focused text field (at most one).
    InputField* focusedField() const;
    void setFocus(InputField* field);

    /// The canvas above a UI object (nullptr when none).
    static Canvas* canvasOf(const GameObject& o);

private:
    struct Visit {
        Graphic* graphic;
        Rect screen;
        bool clipped;
        Rect clip;
        Color tint;
        bool raycastable;
        float pixelsPerUnit; ///< of the nearest canvas above the graphic
    };
    /// Every graphic of the active canvases in draw order.
    void collect(std::vector<Visit>& out) const;
    /// One object of `root`'s tree and its subtree; `nearest` is the closest canvas above it.
    void walk(const Canvas& root, GameObject& o, const Canvas& nearest, float s, float alpha, bool rays,
              bool clipped, Rect clip, std::vector<Visit>& out) const;
    static Color tintOf(const Graphic& gr, GameObject& o, const Canvas& root, float alpha);
    void handlePointer();
    PointerHandler* findHandler(GameObject* from, bool drag, Component** owner) const;

    Engine& engine_;
    Ref<Component> pressOwner_;
    Ref<Component> dragOwner_;
    Ref<Component> focused_;
    Vec2 pressPos_, lastPos_;
    bool dragging_ = false;
    bool pressCancelled_ = false;
    /// Kept between frames so that a frame's walk allocates nothing once they have grown.
    mutable std::vector<Canvas*> canvases_;
    mutable std::vector<Visit> hitVisits_, drawVisits_;
};

} // namespace fb::ui
