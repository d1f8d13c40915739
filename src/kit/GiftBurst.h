#pragma once
#include "engine/core/Component.h"

namespace kit {

/// A claim animation: each time its object is shown it pops up, lifts a little and fades out over
/// `duration` seconds of unscaled time, then hides its object again, ready for the next claim. Fades
/// through a CanvasGroup on its object when there is one.
class GiftBurst : public fb::Component {
    FB_COMPONENT(GiftBurst)
public:
    float duration = 1.1f;
    /// How far it rises, in canvas units.
    float rise = 90;

    void onEnable() override;
    void update() override;
    float elapsed() const { return t_; }

protected:
    void reflect(fb::Reflection& r) override;

private:
    void apply();
    float t_ = 0;
};

} // namespace kit
