// Feeds arbitrary text to the scenario driver as a script: the reader and every step's checks must turn
// anything into a "step N:" refusal (a StepError) or a run, never a crash, an abort or a hang. Steps run
// on a small scene with a camera, a menu and an ad canvas over part of it, within a budget of frames.
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/driver/ScenarioDriver.h"
#include "engine/driver/ScriptReader.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

/// Frames all steps of one input may run together (ten seconds of play).
constexpr int64_t FrameBudget = 600;

void buildScene(fb::Engine& e) {
    using namespace fb::ui;
    fb::GameObject& cam = e.create("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<fb::Camera>();
    Canvas& menu = widgets::canvas(e, "Canvas");
    widgets::button(menu.gameObject(), "Play", "PLAY", {0.5f, 0.5f}, {0, 400}, {500, 160});
    widgets::button(menu.gameObject(), "Back", "BACK", {0.5f, 0.5f}, {0, -400}, {500, 160});
    widgets::inputField(menu.gameObject(), "Name", "Your name", {0.5f, 0.5f}, {0, 0}, {600, 120});
    Canvas& ads = widgets::canvas(e, "Ads", 1000);
    widgets::button(ads.gameObject(), "Banner", "AD", {0.5f, 0.5f}, {0, -420}, {900, 200});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    fb::Log::clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json steps;
    try {
        steps = fb::script::parse(text);
    } catch (const fb::script::ReadError&) {
        return 0;
    }
    fb::Engine engine(fb::Profile::open(":memory:"));
    engine.addScene("Fuzz", buildScene);
    engine.openScene(0);
    std::ostringstream out, err;
    fb::ScenarioDriver driver(engine, out, err);
    int64_t budget = FrameBudget;
    for (const auto& s : steps) {
        try {
            const int64_t frames = fb::ScenarioDriver::check(s);
            if (frames > budget) return 0;
            budget -= frames;
            driver.step(s);
        } catch (const fb::ScenarioDriver::StepError&) {
            return 0;
        }
    }
    return 0;
}
