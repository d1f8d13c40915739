/*
 * Uses a static slot, tested when each copy starts, to decide which copy of a kept object survives
 * a scene load.
 */
#include "services/dontDestory.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"

namespace services {

fb::EngineLocal<dontDestory> dontDestory::intance;

void dontDestory::start() {
    engine().dontDestroyOnLoad(gameObject());
    if (!intance)
        intance = this;
    else
        engine().destroy(gameObject());
    device().setSleepTimeout(fb::DeviceServices::NeverSleep);
}

} // namespace services
