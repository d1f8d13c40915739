#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace shell {

/// A loading bar that fills over `duration` scaled seconds from the moment its scene opened, and a
/// percentage beside it. The fill is stretched from the left of its track: its right anchor follows the
/// progress, so a rounded fill keeps its rounded ends. Purely a display: the scene change itself belongs
/// to the loader.
class LoadingBar : public fb::Component {
    FB_COMPONENT(LoadingBar)
public:
    fb::Ref<fb::ui::RectTransform> fill;
    fb::Ref<fb::ui::Text> percent;
    float duration = 3;

    void update() override;
    /// The filled part, 0 to 1, `seconds` after the scene opened.
    float progressAt(double seconds) const;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace shell
