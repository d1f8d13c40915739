#include "engine/input/Input.h"

namespace fb {

Touch Input::touch(int) const {
    return Touch{pointer_, phase_, 0};
}

void Input::pointerDown(Vec2 screen) {
    queue_.push_back({EvKind::PDown, screen});
}
void Input::pointerMove(Vec2 screen) {
    queue_.push_back({EvKind::PMove, screen});
}
void Input::pointerUp(Vec2 screen) {
    queue_.push_back({EvKind::PUp, screen});
}
void Input::keyEvent(Key k, bool pressed) {
    queue_.push_back({pressed ? EvKind::KeyDown : EvKind::KeyUp, {}, k});
}
void Input::typeText(const std::string& utf8) {
    queue_.push_back({EvKind::Text, {}, Key::Escape, utf8});
}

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
        if (stop) break;
        queue_.pop_front();
    }
}

} // namespace fb
