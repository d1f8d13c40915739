/*
 * Queues input events and turns them into the state the game polls. Feeding changes no polled
 * state; beginFrame() takes events from the front of the queue until one must wait for a later
 * frame, setting the held state and the one-frame edges. held() and restore() carry the lasting
 * state, so a replay can start from the same point.
 */
#include "engine/input/Input.h"

#include <iterator>

namespace fb {

namespace {
// Listed in the order of Key, since the enum value is the index. The assert below checks the
// count, not the order.
constexpr const char* KeyNames[] = {"Escape", "P",         "R",     "Tab", "W", "L",
                                    "Return", "Backspace", "Space", "S",   "F"};
static_assert(std::size(KeyNames) == static_cast<size_t>(Key::Count), "name every key");
} // namespace

const char* keyName(Key k) {
    return KeyNames[static_cast<size_t>(k)];
}

// Matches the whole name, case included; `out` is left alone when nothing matches.
bool keyFromName(std::string_view name, Key& out) {
    for (size_t i = 0; i < std::size(KeyNames); ++i)
        if (name == KeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

// The index is ignored. With no active touch this still returns the last position and phase, so
// ask touchCount() first.
Touch Input::touch(int) const {
    return Touch{pointer_, phase_, 0};
}

void Input::pointerDown(Vec2 screen) {
    feed({EvKind::PDown, screen});
}
void Input::pointerMove(Vec2 screen) {
    feed({EvKind::PMove, screen});
}
void Input::pointerUp(Vec2 screen) {
    feed({EvKind::PUp, screen});
}
void Input::keyEvent(Key k, bool pressed) {
    feed({pressed ? EvKind::KeyDown : EvKind::KeyUp, {}, k});
}
void Input::typeText(const std::string& utf8) {
    feed({EvKind::Text, {}, Key::Escape, utf8});
}

// A diverted event skips this object's onFeed and queue, and the target applies its own rules.
// Diverts must not lead back here, or the calls would never end.
void Input::feed(const InputEvent& e) {
    if (divert_) {
        divert_->feed(e);
        return;
    }
    if (onFeed) onFeed(e);
    queue_.push_back(e);
}

Input::Held Input::held() const {
    Held h;
    h.pointer = pointer_;
    h.pointerHeld = held_;
    h.touchActive = touchActive_;
    h.phase = phase_;
    for (size_t i = 0; i < keys_.size(); ++i)
        h.keys[i] = keys_[i].held;
    return h;
}

// Edges and typed text last one frame and are not in Held, so they are cleared; the pending events
// apply at the next beginFrame().
void Input::restore(const Held& h, const std::deque<InputEvent>& pending) {
    pointer_ = h.pointer;
    held_ = h.pointerHeld;
    touchActive_ = h.touchActive;
    phase_ = h.phase;
    down_ = up_ = moved_ = false;
    for (size_t i = 0; i < keys_.size(); ++i)
        keys_[i] = {h.keys[i], false, false};
    text_.clear();
    queue_ = pending;
}

// An event that must wait also holds back whatever is queued behind it, so order is kept. Down,
// move, up takes two frames: the first sees the press, the second the move and the release.
void Input::beginFrame() {
    // A touch that ended last frame is gone now.
    if (touchActive_ && (phase_ == TouchPhase::Ended || phase_ == TouchPhase::Canceled)) touchActive_ = false;
    down_ = up_ = moved_ = false;
    for (auto& k : keys_)
        k.down = k.up = false;
    text_.clear();
    if (touchActive_) phase_ = TouchPhase::Stationary;

    bool pointerEdge = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keyEdge{};
    while (!queue_.empty()) {
        Event& e = queue_.front();
        bool stop = false;
        switch (e.kind) {
        case EvKind::PDown:
        case EvKind::PUp:
            if (pointerEdge) {
                stop = true;
                break;
            }
            pointerEdge = true;
            if (!(pointer_ == e.pos)) moved_ = true;
            pointer_ = e.pos;
            if (e.kind == EvKind::PDown && !held_) {
                held_ = down_ = true;
                touchActive_ = true;
                phase_ = TouchPhase::Began;
            } else if (e.kind == EvKind::PUp && held_) {
                held_ = false;
                up_ = true;
                phase_ = TouchPhase::Ended;
            }
            break;
        case EvKind::PMove:
            // Moves after this frame's edge wait, so the edge is seen where it happened.
            if (pointerEdge) {
                stop = true;
                break;
            }
            if (!(pointer_ == e.pos)) moved_ = true;
            pointer_ = e.pos;
            if (touchActive_ && phase_ != TouchPhase::Began) phase_ = TouchPhase::Moved;
            break;
        case EvKind::KeyDown:
        case EvKind::KeyUp: {
            auto& ks = keys_[idx(e.key)];
            // Edges are limited per key: W down and S down fit in one frame, W down and W up need
            // two.
            if (keyEdge[idx(e.key)]) {
                stop = true;
                break;
            }
            keyEdge[idx(e.key)] = true;
            bool press = e.kind == EvKind::KeyDown;
            if (press && !ks.held)
                ks.held = ks.down = true;
            else if (!press && ks.held) {
                ks.held = false;
                ks.up = true;
            }
            break;
        }
        case EvKind::Text:
            text_ += e.text;
            break;
        }
        // The breaks above leave just the switch, so this flag ends the loop and keeps the event
        // at the front for the next frame.
        if (stop) break;
        queue_.pop_front();
    }
}

} // namespace fb
