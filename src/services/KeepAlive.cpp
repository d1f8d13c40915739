/*
 * Each guard marks its object persistent, then claims `instance` or destroys itself; both paths go
 * on to the sleep setting.
 */
#include "services/KeepAlive.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"

namespace services {

fb::EngineLocal<KeepAlive> KeepAlive::instance;

void KeepAlive::start() {
    engine().dontDestroyOnLoad(gameObject());
    if (!instance)
        instance = this;
    else
        engine().destroy(gameObject());
    device().setSleepTimeout(fb::DeviceServices::NeverSleep);
}

} // namespace services
