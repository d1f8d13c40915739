#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace shell {

/// Keeps the Text on its object saying what `source` says: the drop shadow of a text that code rewrites
/// (the shadow is a second text drawn under the face) follows the face instead of keeping its first words.
class TextEcho : public fb::Component {
    FB_COMPONENT(TextEcho)
public:
    fb::Ref<fb::ui::Text> source;

    /// After the frame's updates, so a face written this frame is echoed this frame.
    void lateUpdate() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace shell
