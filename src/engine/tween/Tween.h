#pragma once
#include <array>
#include <functional>
#include <memory>

namespace fb {

/// One value tween of up to four channels (a float, a 2D/3D position, a colour) over a duration, built on
/// tweeny. The engine does not step it by itself: a TweenRunner on an object owns and advances its tweens.
class Tween {
public:
    enum class Ease { Linear, QuadOut, QuadInOut, CubicOut, BackOut, ElasticOut, BounceOut, SineInOut };
    using Values = std::array<float, 4>;
    using Setter = std::function<void(const Values&)>;

    Tween(const Values& from, const Values& to, double seconds, Ease ease, Setter setter);
    ~Tween();
    Tween(Tween&&) noexcept;
    Tween& operator=(Tween&&) noexcept;

    /// Advances by `seconds`; applies the value. Returns true while still running.
    bool advance(double seconds);
    /// Goes back to the start (applies the start value) and plays again.
    void rewind();
    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    bool playing() const { return playing_; }
    bool finished() const { return elapsed_ >= duration_; }
    double progress() const { return duration_ > 0 ? elapsed_ / duration_ : 1.0; }
    /// Runs the tween backwards from where it is.
    void setReversed(bool r) { reversed_ = r; }
    /// Plays forward then backward forever.
    void setPingPong(bool p) { pingPong_ = p; }
    void setLoop(bool l) { loop_ = l; }
    /// The value at progress p in 0..1 (eased).
    Values sample(double p);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Setter setter_;
    double duration_;
    double elapsed_ = 0;
    bool playing_ = true, reversed_ = false, pingPong_ = false, loop_ = false;
};

} // namespace fb
