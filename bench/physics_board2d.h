// The 2D cases of the physics benchmark: a game scene's Box2D bodies copied into a bench scene of their
// own, next to a raw Box2D world holding the same bodies.
#pragma once
#include "physics_common.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Copy2D =
    PhysicsCopy<fb::Rigidbody2D, fb::Collider2D, fb::CircleCollider2D, fb::BoxCollider2D, fb::EdgeCollider2D>;

/// Counts what Box2D reports, as the least any game listens to.
struct RawListener : b2ContactListener {
    int begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

/// A raw Box2D world holding a copy of every body and fixture of `from`.
struct RawBoard {
    b2World world{b2Vec2(0, 0)};
    RawListener listener;
    std::vector<std::pair<b2Body*, b2Body*>> bodies; ///< (engine's, raw copy)
    explicit RawBoard(b2World& from) {
        world.SetGravity(from.GetGravity());
        world.SetContactListener(&listener);
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef d;
            d.type = b->GetType();
            d.position = b->GetPosition();
            d.angle = b->GetAngle();
            d.linearDamping = b->GetLinearDamping();
            d.angularDamping = b->GetAngularDamping();
            d.fixedRotation = b->IsFixedRotation();
            d.bullet = b->IsBullet();
            d.gravityScale = b->GetGravityScale();
            d.enabled = b->IsEnabled();
            d.allowSleep = b->IsSleepingAllowed();
            b2Body* copy = world.CreateBody(&d);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            if (d.type == b2_dynamicBody) {
                b2MassData m;
                b->GetMassData(&m);
                copy->SetMassData(&m);
            }
            bodies.emplace_back(b, copy);
        }
    }
    b2Body* copyOf(const b2Body* mine) const {
        for (const auto& [engine, copy] : bodies)
            if (engine == mine) return copy;
        return nullptr;
    }
};

/// One 2D case: the bench scene with the copied bodies and its raw twin, each reset to the start and
/// played from there in the phase asked for.
struct Board2DBench {
    /// Picks, in the bench scene, the bodies a phase shoots and their impulses.
    using ShotPicker = std::function<std::vector<std::pair<fb::Rigidbody2D*, fb::Vec2>>(fb::Engine&, Phase)>;

    std::unique_ptr<fb::Engine> engine;
    fb::Physics2DWorld* world = nullptr;
    struct Piece {
        fb::Rigidbody2D* rb;
        fb::Vec3 at;
    };
    std::vector<Piece> pieces;
    std::unique_ptr<RawBoard> raw;
    std::vector<std::pair<b2Body*, b2Vec2>> rawStart;
    struct Shot {
        fb::Rigidbody2D* rb;
        b2Body* raw;
        fb::Vec2 impulse;
    };
    std::vector<Shot> shots[3]; ///< by Phase

    Board2DBench(const std::string& name, fb::SceneBuilder build, const ShotPicker& pick) {
        engine = makeEngine(name, std::move(build));
        world = &engine->system<fb::Physics2DWorld>();
        for (fb::Rigidbody2D* rb : engine->findObjectsOfType<fb::Rigidbody2D>(true))
            pieces.push_back({rb, rb->transform().position()});
        world->syncTransforms();
        raw = std::make_unique<RawBoard>(world->native());
        for (auto& [mine, copy] : raw->bodies)
            rawStart.emplace_back(copy, copy->GetPosition());
        for (Phase p : {Phase::Break, Phase::Play, Phase::Rest})
            for (auto [rb, impulse] : pick(*engine, p)) {
                b2Body* twin = rb && rb->nativeBody() ? raw->copyOf(rb->nativeBody()) : nullptr;
                if (!twin) fail(name + ": a shot names a body that is not in the world");
                shots[static_cast<int>(p)].push_back({rb, twin, impulse});
            }
    }
    size_t bodyCount() const { return pieces.size(); }
    size_t colliderCount() const { return world->colliderCount(); }
    /// Where the first body a break shoots is, in the engine and in the raw copy: after the same run both
    /// should have played alike.
    fb::Vec2 shotInEngine() const { return shots[0].at(0).rb->transform().position().xy(); }
    fb::Vec2 shotInRaw() const {
        b2Vec2 p = shots[0].at(0).raw->GetPosition();
        return {p.x, p.y};
    }

    void resetEngine(Phase p) {
        for (auto& piece : pieces) {
            piece.rb->transform().setPosition(piece.at);
            piece.rb->transform().setRotation({});
            piece.rb->setVelocity({0, 0});
            piece.rb->setAngularVelocity(0);
            // Awake, as the raw copy is made at its reset: both then fall asleep alike.
            if (b2Body* b = piece.rb->nativeBody()) b->SetAwake(true);
        }
        world->syncTransforms();
        world->deliverContacts();
        for (const Shot& s : shots[static_cast<int>(p)])
            s.rb->addForce(s.impulse, fb::ForceMode2D::Impulse);
        if (p == Phase::Rest) runEngine(SettleSteps);
    }
    void runEngine(int steps = StepsPerRun) {
        for (int s = 0; s < steps; ++s)
            engine->runFixedStep();
    }
    void resetRaw(Phase p) {
        for (auto& [b, at] : rawStart) {
            b->SetTransform(at, 0);
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            b->SetAwake(true);
        }
        for (const Shot& s : shots[static_cast<int>(p)])
            s.raw->ApplyLinearImpulseToCenter({s.impulse.x, s.impulse.y}, true);
        if (p == Phase::Rest) runRaw(SettleSteps);
    }
    void runRaw(int steps = StepsPerRun) {
        for (int s = 0; s < steps; ++s)
            raw->world.Step(Dt, world->velocityIterations, world->positionIterations);
    }
};

} // namespace bench
