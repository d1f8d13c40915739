#pragma once
#include "engine/math/Vec2.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace fb {

enum class Key { Escape, P, R, Tab, W, L, Return, Backspace, Space, S, F, Count };
/// The key's name in scripts and replays ("Escape", "P", "Space"...).
const char* keyName(Key k);
/// The key of a name keyName gives; false for any other text.
bool keyFromName(std::string_view name, Key& out);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    Vec2 position; ///< screen pixels, origin at the bottom-left corner, y up
    TouchPhase phase = TouchPhase::Began;
    int fingerId = 0;
};

/// One event as fed to Input: a pointer press, move or release at a screen point, a key edge, or text.
struct InputEvent {
    enum class Kind : uint8_t { PDown, PMove, PUp, KeyDown, KeyUp, Text };
    Kind kind = Kind::PMove;
    Vec2 pos{};
    Key key = Key::Escape;
    std::string text{};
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
    /// Feeds one event, as the calls above do.
    void feed(const InputEvent& e);
    /// While diverted, everything fed through the calls above goes to `to` instead (the devices' taps
    /// reach an instant replay's controls, not the match it replays); nullptr ends it.
    void divert(Input* to) { divert_ = to; }
    /// Queues a recorded event here whether diverted or not, unseen by onFeed (a replay's own input).
    void inject(const InputEvent& e) { queue_.push_back(e); }

    /// Called with every event as it is fed (before it is queued): the match recorder listens here.
    /// Empty by default; the listener must not feed events itself.
    std::function<void(const InputEvent&)> onFeed;

    /// What is held down between frames, and the events still queued: a recording starts from it and a
    /// replay puts it back with restore() (the queue is replaced).
    struct Held {
        Vec2 pointer{};
        bool pointerHeld = false;
        bool touchActive = false;
        TouchPhase phase = TouchPhase::Began;
        std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    };
    Held held() const;
    const std::deque<InputEvent>& pending() const { return queue_; }
    void restore(const Held& h, const std::deque<InputEvent>& pending);

    /// Applies queued events for the frame that begins; called by the engine.
    void beginFrame();
    /// Whether events are still queued for later frames.
    bool hasPending() const { return !queue_.empty(); }

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    using EvKind = InputEvent::Kind;
    using Event = InputEvent;
    static size_t idx(Key k) { return static_cast<size_t>(k); }

    std::deque<Event> queue_;
    Input* divert_ = nullptr;
    Vec2 pointer_;
    bool held_ = false, down_ = false, up_ = false, moved_ = false;
    bool touchActive_ = false;
    TouchPhase phase_ = TouchPhase::Began;
    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
    std::string text_;
};

} // namespace fb
