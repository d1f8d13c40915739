// What every case of the physics benchmark shares: the step, the phases of play it times, the engine the
// bench scenes open in and the contact listener every copied body carries.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace bench {

constexpr int StepsPerRun = 150; ///< three seconds of play
constexpr int SettleSteps = 60;  ///< untimed, before a resting run: the bodies come to rest and sleep
constexpr float Dt = 0.02f;

/// What a run times: a break (every body the game starts a match with set moving), a shot in play (one
/// body shot, most of the others lying still until it reaches them) and the board at rest (nothing moves:
/// what a match mostly is, while a player aims or the computer thinks).
enum class Phase { Break = 0, Play = 1, Rest = 2 };

inline const char* phaseName(Phase p) {
    return p == Phase::Break ? "break" : p == Phase::Play ? "play" : "rest";
}

/// What a game piece carries for its contact sounds: it listens to every contact.
class ContactCounter : public fb::Component {
    FB_COMPONENT(ContactCounter)
public:
    int contacts = 0;
    void onCollisionEnter2D(const fb::Collision2D&) override { ++contacts; }
    void onTriggerEnter2D(fb::Collider2D&) override { ++contacts; }
    void onCollisionEnter(const fb::Collision3D&) override { ++contacts; }
    void onTriggerEnter(fb::Collider3D&) override { ++contacts; }
};

[[noreturn]] inline void fail(const std::string& why) {
    std::fprintf(stderr, "physics_bench: %s\n", why.c_str());
    std::exit(1);
}

/// Copies the world of bodies and colliders of one kind from a game's scene into a bench scene: `Body` and
/// `Collider` name the kind (2D or 3D), `Shapes` the collider classes copied.
template <class Body, class Collider, class... Shapes> struct PhysicsCopy {
    static bool holds(const fb::GameObject& o) {
        if (o.getComponent<Body>() || o.getComponent<Collider>()) return true;
        for (const auto& ch : o.children())
            if (holds(*ch)) return true;
        return false;
    }
    /// Copies `src` (its name, tag, local pose, activity and physics components) under `parent`, and its
    /// children that hold physics.
    static void copy(fb::Engine& e, const fb::GameObject& src, fb::GameObject* parent) {
        fb::GameObject& o = e.create(src.name(), parent);
        o.setTag(src.tag());
        o.transform().setLocalPosition(src.transform().localPosition());
        o.transform().setLocalRotation(src.transform().localRotation());
        o.transform().setLocalScale(src.transform().localScale());
        if (auto* rb = src.getComponent<Body>()) {
            o.addComponent<Body>(*rb);
            o.addComponent<ContactCounter>();
        }
        for (const auto& c : src.components())
            (copyShape<Shapes>(o, *c), ...);
        for (const auto& ch : src.children())
            if (holds(*ch)) copy(e, *ch, &o);
        if (!src.activeSelf()) o.setActive(false);
    }
    /// A scene builder that copies every root of `game`'s active scene holding physics of this kind.
    static fb::SceneBuilder from(fb::Engine& game) {
        return [&game](fb::Engine& e) {
            for (const auto& root : game.activeScene()->roots())
                if (holds(*root)) copy(e, *root, nullptr);
        };
    }

private:
    template <class Shape> static void copyShape(fb::GameObject& o, const fb::Component& c) {
        if (auto* k = dynamic_cast<const Shape*>(&c)) o.addComponent<Shape>(*k);
    }
};

/// An engine on a throw-away profile with `scene` as its only scene, opened.
inline std::unique_ptr<fb::Engine> makeEngine(const std::string& scene, fb::SceneBuilder build) {
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    auto e = std::make_unique<fb::Engine>(fb::Profile::open(":memory:"));
    e->device().overrideNetwork(true);
    e->addScene(scene, std::move(build));
    e->openScene(0);
    return e;
}

} // namespace bench
