#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"

namespace carrom {

/// A hook for drawing the aim lines from elsewhere; the aim draws its own lines, so both operations do
/// nothing. Published as `instance` when it starts.
class DrawLineRenderer : public fb::Component {
    FB_COMPONENT_AS(DrawLineRenderer, "_drawLineRendere")
public:
    static fb::EngineLocal<DrawLineRenderer> instance;

    void start() override;
    void DrawAimingRenders();
    void OffAimingRenders();

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
