#pragma once
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"

#include <functional>
#include <memory>
#include <string>

namespace fbtest {

/// An engine on a throw-away in-memory profile, with its log quiet and cleared.
inline std::unique_ptr<fb::Engine> makeEngine() {
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    fb::Log::clear();
    return std::make_unique<fb::Engine>(fb::Profile::open(":memory:"));
}

/// An engine whose build list holds one scene made by `build`, already opened.
inline std::unique_ptr<fb::Engine> openScene(const std::function<void(fb::Engine&)>& build,
                                             const std::string& name = "Test") {
    auto e = makeEngine();
    e->addScene(name, build);
    e->openScene(0);
    return e;
}

} // namespace fbtest
