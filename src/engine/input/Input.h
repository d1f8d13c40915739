#pragma once
#include "engine/math/Vec2.h"

#include <array>
#include <deque>
#include <string>

namespace fb {

enum class Key { Escape, P, R, Tab, W, L, Return, Backspace, Count };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    Vec2 position; ///< screen pixels, origin at the bottom-left corner, y up
    TouchPhase phase = TouchPhase::Began;
    int fingerId = 0;
};

/// The input state that the game polls each frame: the primary pointer (mouse and first touch are one
/// pointer), mouse buttons, keys and typed text.
///
/// Devices and scripts feed events at any time between frames; they are queued and applied at the start
/// of a frame by beginFrame(). A frame takes at most one press or release edge of a button or key, so a
/// down followed at once by an up is still seen as a press on one frame and a release on the next.
/// Screen positions are pixels with the origin at the bottom-left, y up (the window converts).
class Input {
public:
    // --- Queries (valid during a frame) ---
    int touchCount() const { return touchActive_ ? 1 : 0; }
    Touch touch(int index) const;
    Vec2 mousePosition() const { return pointer_; }
    bool mouseButton(int button) const { return button == 0 && held_; }
    bool mouseButtonDown(int button) const { return button == 0 && down_; }
    bool mouseButtonUp(int button) const { return button == 0 && up_; }
    bool key(Key k) const { return keys_[idx(k)].held; }
    bool keyDown(Key k) const { return keys_[idx(k)].down; }
    bool keyUp(Key k) const { return keys_[idx(k)].up; }
    /// Text typed this frame (for the focused text field).
    const std::string& textThisFrame() const { return text_; }
    /// Whether the pointer moved this frame.
    bool pointerMoved() const { return moved_; }

    // --- Feeding (devices, scripts, tests) ---
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    void keyEvent(Key k, bool pressed);
    void typeText(const std::string& utf8);

    /// Applies queued events for the frame that begins; called by the engine.
    void beginFrame();
    /// Whether events are still queued for later frames.
    bool hasPending() const { return !queue_.empty(); }

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    enum class EvKind { PDown, PMove, PUp, KeyDown, KeyUp, Text };
    struct Event {
        EvKind kind;
        Vec2 pos{};
        Key key = Key::Escape;
        std::string text{};
    };
    static size_t idx(Key k) { return static_cast<size_t>(k); }

    std::deque<Event> queue_;
    Vec2 pointer_;
    bool held_ = false, down_ = false, up_ = false, moved_ = false;
    bool touchActive_ = false;
    TouchPhase phase_ = TouchPhase::Began;
    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
    std::string text_;
};

} // namespace fb
