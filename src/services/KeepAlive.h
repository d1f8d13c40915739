#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"

namespace services {

/// The keep-alive guard. When it starts, its object is kept across scene loads; the first guard becomes
/// `instance` and any later one (arriving with a new scene) destroys its own object. Either way the screen
/// is told never to sleep. The object must be a root object.
class KeepAlive : public fb::Component {
    FB_COMPONENT_AS(KeepAlive, "dontDestory")
public:
    static fb::EngineLocal<KeepAlive> instance;

    void start() override;
};

} // namespace services
