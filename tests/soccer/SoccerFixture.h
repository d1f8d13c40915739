#pragma once
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics3d/Rigidbody.h"
#include "scenes/SoccerScenes.h"
#include "soccer/match/AIOpponent.h"
#include "soccer/match/AIPlayer.h"
#include "soccer/match/Ball.h"
#include "soccer/match/GameController.h"
#include "soccer/match/HumanUnit.h"
#include "soccer/match/MatchState.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace soccertest {

using GC = soccer::GameController;

/// The match state of the engine that last ran a frame or opened a scene (the test's match).
inline soccer::MatchState& matchState() {
    fb::Engine* e = fb::Engine::current();
    EXPECT_NE(e, nullptr) << "open a match before reading its state";
    return soccer::MatchState::of(*e);
}

/// The soccer match scene "Game-qz" opened on a fresh in-memory profile, with views of its objects.
struct Match {
    std::unique_ptr<fb::Engine> engine;

    /// `keys` are written to the profile before the scene opens; "CounterType" 1 (a normal game) unless
    /// given. `tweak` runs right after the builder, before any component wakes.
    static Match open(std::map<std::string, int> keys = {},
                      const std::function<void(fb::Engine&)>& tweak = {}, uint32_t seed = 7) {
        return openScene("Game-qz", scenes::buildSoccerMatch, std::move(keys), tweak, seed, false);
    }

    /// The scene `build` under `name` at build index 0, opened as open() does; with `menuStandIn` an empty
    /// "Menu-qz" stands at index 1 for the ways out.
    static Match openScene(const char* name, void (*build)(fb::Engine&), std::map<std::string, int> keys,
                           const std::function<void(fb::Engine&)>& tweak, uint32_t seed, bool menuStandIn) {
        Match m;
        m.engine = fbtest::makeEngine();
        keys.emplace("CounterType", 1);
        for (const auto& [k, v] : keys)
            m.engine->profile().setInt(k, v);
        m.engine->device().random().seed(seed);
        m.engine->addScene(name, [build, tweak](fb::Engine& e) {
            build(e);
            if (tweak) tweak(e);
        });
        if (menuStandIn) m.engine->addScene("Menu-qz", [](fb::Engine& e) { e.create("MenuStandIn"); });
        m.engine->openScene(0);
        return m;
    }

    fb::Engine& e() const { return *engine; }
    GC& gc() const { return *e().findObjectOfType<GC>(); }
    fb::GameObject& ball() const { return *e().findWithTag("ball"); }
    fb::Rigidbody& ballBody() const { return *ball().getComponent<fb::Rigidbody>(); }
    fb::GameObject& unit(const std::string& name) const {
        fb::GameObject* o = nullptr;
        e().forEachObject([&](fb::GameObject& g) {
            if (!o && g.name() == name) o = &g;
        });
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    soccer::HumanUnit& human(const std::string& name) const {
        return *unit(name).getComponent<soccer::HumanUnit>();
    }
    fb::Vec3 pos(const std::string& name) const { return unit(name).transform().position(); }
    void seconds(double s) const { e().runSeconds(s); }
    double now() const { return e().time().timeSinceLevelLoad(); }

    /// Puts the finger marker exactly at `offset` from the unit and releases the unit as the pointer
    /// would: one drag frame, then the release.
    void shoot(const std::string& name, fb::Vec3 offset) const {
        soccer::HumanUnit& p = human(name);
        fb::Vec3 at = unit(name).transform().position();
        e().findWithTag("mouseHelperBegin")->transform().setPosition(at + offset);
        p.onPointerDrag();
        p.onPointerUp();
    }

    /// A real drag through the engine's pointer: press on the unit's screen point, move to the world
    /// point `to` on the play plane in a few steps, hold, and lift.
    void drag(const std::string& name, fb::Vec3 to) const {
        fb::Camera* cam = fb::Camera::main(e());
        fb::Vec3 from = unit(name).transform().position();
        auto screen = [&](fb::Vec3 w) {
            fb::Vec3 s = cam->worldToScreenPoint(w);
            return fb::Vec2{s.x, s.y};
        };
        e().input().pointerDown(screen(from));
        e().runFrames(2);
        for (int i = 1; i <= 6; ++i) {
            float t = static_cast<float>(i) / 6;
            e().input().pointerMove(screen(from + (to - from) * t));
            e().runFrames(1);
        }
        e().runFrames(3);
        e().input().pointerUp(screen(to));
        e().runFrames(1);
    }

    /// After the opening formation moves (one second at speed 1).
    void settle() const { seconds(1.2); }
};

} // namespace soccertest
