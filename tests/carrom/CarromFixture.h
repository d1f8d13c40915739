#pragma once
#include "carrom/BlackPlacement.h"
#include "carrom/GameplayUi.h"
#include "carrom/InputControls.h"
#include "carrom/PlayControls.h"
#include "carrom/Pocket.h"
#include "carrom/TurnTimer.h"
#include "carrom/WhitePlacement.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/device/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kit/DiscBody.h"
#include "scenes/CarromScenes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace carromtest {

/// A seed of the device random numbers whose first draw of range(0, 2) is `turn`: the match start draws
/// who breaks first thing.
inline uint32_t seedForBreak(int turn) {
    for (uint32_t s = 1;; ++s) {
        fb::Random r(s);
        if (r.range(0, 2) == turn) return s;
    }
}

/// A carrom match scene opened on a fresh in-memory profile, with handy views of its objects.
struct Match {
    std::unique_ptr<fb::Engine> engine;

    /// `breaker` 0: white breaks, 1: black breaks. `keys` are written to the profile before the scene opens.
    /// `tweak` runs right after the builder, before any component wakes (to break designer values).
    static Match open(fb::SceneBuilder builder, int breaker, const std::map<std::string, int>& keys = {},
                      const std::function<void(fb::Engine&)>& tweak = {}) {
        Match m;
        m.engine = fbtest::makeEngine();
        for (const auto& [k, v] : keys)
            m.engine->profile().setInt(k, v);
        m.engine->device().random().seed(seedForBreak(breaker));
        // The match against the computer watches the network; the tests do not depend on this machine's.
        m.engine->device().overrideNetwork(true);
        m.engine->addScene("Match", [builder, tweak](fb::Engine& e) {
            builder(e);
            if (tweak) tweak(e);
        });
        m.engine->openScene(0);
        return m;
    }

    fb::Engine& e() const { return *engine; }
    carrom::PlayControls& pc() const { return *carrom::PlayControls::instance; }
    carrom::GameplayUi& ui() const { return *carrom::GameplayUi::Instance1; }
    carrom::TurnTimer& timer() const { return *carrom::TurnTimer::InstanceTimer; }
    carrom::InputControls& input() const { return *carrom::InputControls::instance; }
    fb::GameObject& obj(const std::string& path) const {
        fb::GameObject* o = engine->findPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    fb::GameObject& striker() const { return obj("Striker"); }
    kit::DiscBody& strikerDisc() const { return *striker().getComponent<kit::DiscBody>(); }
    fb::Rigidbody2D& body(const std::string& path) const {
        return *obj(path).getComponent<fb::Rigidbody2D>();
    }
    carrom::Pocket& pocket(int n = 1) const {
        return *obj("Board/Pockets/Pocket" + std::to_string(n)).getComponent<carrom::Pocket>();
    }
    /// Runs the pocket's entry handler for an object, as its trigger would.
    void pot(const std::string& path, int pocketNo = 1) const { pocket(pocketNo).Enter(obj(path)); }
    std::string popup() const {
        return ui().hud.PlyersTurnText ? ui().hud.PlyersTurnText->text : std::string();
    }
    int plays(const char* clip) const {
        auto* a = engine->findSystem<fb::AudioSystem>();
        return a ? a->playCount(clip) : 0;
    }

    /// Runs frames until `done` holds (checked after each frame) or `seconds` pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds) const {
        int frames = static_cast<int>(seconds / fb::Engine::HeadlessFrame) + 1;
        for (int i = 0; i < frames; ++i) {
            engine->runFrames(1);
            if (done()) return true;
        }
        return false;
    }
    /// Runs frames until the striker glide has arrived.
    bool settleGlide(double seconds = 3) const {
        return runUntil([this] { return !pc().isResettingStriker; }, seconds);
    }
    double now() const { return engine->time().timeSinceLevelLoad(); }

    // --- The pointer, at world points of the board, as a finger would move it ---
    fb::Vec2 screenOf(fb::Vec2 world) const {
        fb::Vec3 p = fb::Camera::main(*engine)->worldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    /// Each step queues the event and runs one frame.
    void down(fb::Vec2 world) const {
        engine->input().pointerDown(screenOf(world));
        engine->runFrames(1);
    }
    void move(fb::Vec2 world) const {
        engine->input().pointerMove(screenOf(world));
        engine->runFrames(1);
    }
    void up(fb::Vec2 world) const {
        engine->input().pointerUp(screenOf(world));
        engine->runFrames(1);
    }
    /// Press at `from`, move to `to` over `frames` frames (the pointer stays down).
    void pull(fb::Vec2 from, fb::Vec2 to, int frames = 10) const {
        down(from);
        for (int i = 1; i <= frames; ++i)
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    /// A whole drag and release.
    void drag(fb::Vec2 from, fb::Vec2 to, int frames = 10) const {
        pull(from, to, frames);
        up(to);
    }
    fb::Vec2 strikerAt() const { return striker().transform().position().xy(); }
};

} // namespace carromtest
