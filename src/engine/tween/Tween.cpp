/*
 * Turns elapsed seconds into eased four-channel values and hands them to a setter. tweeny serves
 * only as a curve looked up by progress, while elapsed_ and the direction flag are the clock.
 * advance() moves that clock, has sample() evaluate the curve, calls the setter, and then stops,
 * restarts or turns round.
 */
#include "engine/tween/Tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>

namespace fb {

struct Tween::Impl {
    tweeny::tween<float, float, float, float> tw;
};

namespace {
template <class E> void setEase(tweeny::tween<float, float, float, float>& t, E e) {
    t.via(e, e, e, e);
}
} // namespace

Tween::Tween(const Values& from, const Values& to, double seconds, Ease ease, Setter setter)
    : impl_(std::make_unique<Impl>()), setter_(std::move(setter)), duration_(std::max(0.0, seconds)) {
    // The 1000 is a nominal length: sample() seeks by fraction, so the real duration stays in
    // duration_.
    impl_->tw = tweeny::from(from[0], from[1], from[2], from[3]).to(to[0], to[1], to[2], to[3]).during(1000);
    auto& t = impl_->tw;
    switch (ease) {
    case Ease::Linear:
        setEase(t, tweeny::easing::linear);
        break;
    case Ease::QuadOut:
        setEase(t, tweeny::easing::quadraticOut);
        break;
    case Ease::QuadInOut:
        setEase(t, tweeny::easing::quadraticInOut);
        break;
    case Ease::CubicOut:
        setEase(t, tweeny::easing::cubicOut);
        break;
    case Ease::BackOut:
        setEase(t, tweeny::easing::backOut);
        break;
    case Ease::ElasticOut:
        setEase(t, tweeny::easing::elasticOut);
        break;
    case Ease::BounceOut:
        setEase(t, tweeny::easing::bounceOut);
        break;
    case Ease::SineInOut:
        setEase(t, tweeny::easing::sinusoidalInOut);
        break;
    }
}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
Tween::~Tween() = default;
Tween::Tween(Tween&&) noexcept = default;
Tween& Tween::operator=(Tween&&) noexcept = default;

Tween::Values Tween::sample(double p) {
    auto v = impl_->tw.seek(static_cast<float>(std::clamp(p, 0.0, 1.0)), true);
    return {std::get<0>(v), std::get<1>(v), std::get<2>(v), std::get<3>(v)};
}

bool Tween::advance(double seconds) {
    if (!playing_) return !finished();
    // Time past the end is dropped: at 0.9 of 1.0 s, a step of 0.3 stops at 1.0. The exact end
    // value is thus set before a repeating tween goes back to 0.
    elapsed_ = std::min(duration_, elapsed_ + std::max(0.0, seconds));
    double p = progress();
    if (reversed_) p = 1 - p;
    if (setter_) setter_(sample(p));
    if (finished()) {
        if (pingPong_) {
            reversed_ = !reversed_;
            elapsed_ = 0;
        } else if (loop_) {
            elapsed_ = 0;
        } else {
            return false;
        }
    }
    return true;
}

void Tween::rewind() {
    elapsed_ = 0;
    playing_ = true;
    // The direction is kept, so a reversed tween restarts from its `to` value.
    if (setter_) setter_(sample(reversed_ ? 1 : 0));
}

} // namespace fb
