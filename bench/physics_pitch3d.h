// The 3D case of the physics benchmark: the soccer match's Bullet bodies copied into a bench scene of
// their own, next to a raw Bullet world holding the same bodies.
#pragma once
#include "physics_common.h"

#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/CylinderCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "scenes/SoccerScenes.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Copy3D = PhysicsCopy<fb::Rigidbody, fb::Collider3D, fb::BoxCollider, fb::SphereCollider,
                           fb::CylinderCollider, fb::CapsuleCollider, fb::MeshCollider>;

/// The game's soccer match, opened once and run a few frames (the match switches off the side that does
/// not play); the bench scene copies its bodies.
inline fb::Engine& gameSoccer() {
    static std::unique_ptr<fb::Engine> game = [] {
        auto e = makeEngine("Game-qz", scenes::buildSoccerMatch);
        e->runFrames(3);
        return e;
    }();
    return *game;
}

/// Bullet's own damping, v *= (1 - d)^dt, set to remove what the engine's drag removes per step.
inline btScalar bulletDamping(float drag) {
    return 1 - std::pow(1 / (1 + drag * Dt), 1 / Dt);
}

/// The shots of a break, the first of them alone in play: who and the impulse (units of mass 1.7: a hard
/// drag is ~32).
inline const std::pair<const char*, fb::Vec3> SoccerShots[] = {{"Teams/PlayerUnit-5", {26, 12, 0}},
                                                               {"Teams/Opponent-Player-4", {-28, -10, 0}},
                                                               {"Teams/PlayerUnit-2", {18, -20, 0}},
                                                               {"Ball", {-6, 4, 0}}};

/// A raw Bullet world holding a copy of every collision object of `from`: the same shapes, poses, flags,
/// surfaces, masses, inertia, constraint factors, continuous collision and broadphase filters; the
/// engine's drag as Bullet's damping; the same solver settings.
struct RawPitch {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::pair<btRigidBody*, btTransform>> start;
    std::map<const btCollisionObject*, btRigidBody*> copyOf;
    int contacts = 0;

    RawPitch(btDiscreteDynamicsWorld& from, const std::vector<fb::Rigidbody*>& engineBodies) {
        world.setGravity(from.getGravity());
        world.getSolverInfo() = from.getSolverInfo();
        std::map<const btCollisionObject*, const fb::Rigidbody*> owner;
        for (const fb::Rigidbody* rb : engineBodies)
            owner[rb->nativeBody()] = rb;
        const btCollisionObjectArray& all = from.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            const btCollisionObject* o = all[i];
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
            int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
            if (const btRigidBody* b = btRigidBody::upcast(o); b && b->getInvMass() > 0) {
                btScalar mass = 1 / b->getInvMass();
                btRigidBody::btRigidBodyConstructionInfo info(
                    mass, nullptr, const_cast<btCollisionShape*>(b->getCollisionShape()),
                    b->getLocalInertia());
                info.m_friction = b->getFriction();
                info.m_restitution = b->getRestitution();
                info.m_rollingFriction = b->getRollingFriction();
                info.m_spinningFriction = b->getSpinningFriction();
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setWorldTransform(b->getWorldTransform());
                copy->setLinearFactor(b->getLinearFactor());
                copy->setAngularFactor(b->getAngularFactor());
                copy->setCollisionFlags(b->getCollisionFlags());
                copy->setCcdMotionThreshold(b->getCcdMotionThreshold());
                copy->setCcdSweptSphereRadius(b->getCcdSweptSphereRadius());
                copy->setFlags(b->getFlags());
                copy->setGravity(b->getGravity());
                copy->forceActivationState(b->getActivationState());
                if (auto it = owner.find(o); it != owner.end())
                    copy->setDamping(bulletDamping(it->second->drag()),
                                     bulletDamping(it->second->angularDrag()));
                world.addRigidBody(copy.get(), group, mask);
                start.emplace_back(copy.get(), b->getWorldTransform());
                copyOf[o] = copy.get();
                bodies.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
                copy->setWorldTransform(o->getWorldTransform());
                copy->setCollisionFlags(o->getCollisionFlags());
                copy->setFriction(o->getFriction());
                copy->setRestitution(o->getRestitution());
                world.addCollisionObject(copy.get(), group, mask);
                fixed.push_back(std::move(copy));
            }
        }
    }
    ~RawPitch() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& o : fixed)
            world.removeCollisionObject(o.get());
    }
    /// What a game on raw Bullet does at the least after a step: looks at the touching pairs.
    void countContacts() {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            if (dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++contacts;
    }
};

struct SoccerBench {
    std::unique_ptr<fb::Engine> engine;
    fb::Physics3DWorld* world = nullptr;
    struct Piece {
        fb::Rigidbody* rb;
        fb::Vec3 at;
        fb::Quat turn;
    };
    std::vector<Piece> pieces;
    std::vector<std::pair<fb::Rigidbody*, fb::Vec3>> shots;
    std::unique_ptr<RawPitch> raw;
    std::vector<std::pair<btRigidBody*, btVector3>> rawShots;

    SoccerBench() {
        engine = makeEngine("SoccerBench", Copy3D::from(gameSoccer()));
        world = &engine->system<fb::Physics3DWorld>();
        std::vector<fb::Rigidbody*> live;
        for (fb::Rigidbody* rb : engine->findObjectsOfType<fb::Rigidbody>(true)) {
            pieces.push_back({rb, rb->transform().position(), rb->transform().rotation()});
            if (rb->gameObject().activeInHierarchy()) live.push_back(rb);
        }
        world->syncTransforms();
        raw = std::make_unique<RawPitch>(world->native(), live);
        for (const auto& [name, impulse] : SoccerShots) {
            fb::GameObject* o = engine->find(name);
            auto* rb = o ? o->getComponent<fb::Rigidbody>() : nullptr;
            if (!rb || !rb->nativeBody() || !raw->copyOf.count(rb->nativeBody())) {
                fail(std::string("the soccer match has no live body \"") + name + "\"");
            }
            shots.emplace_back(rb, impulse);
            rawShots.emplace_back(raw->copyOf[rb->nativeBody()], btVector3(impulse.x, impulse.y, impulse.z));
        }
    }
    size_t bodyCount() const { return raw->bodies.size(); }
    size_t colliderCount() const { return raw->bodies.size() + raw->fixed.size(); }
    /// Where the ball is, in the engine and in the raw copy: after a run both should have played alike.
    fb::Vec3 ballInEngine() const { return shots.back().first->position(); }
    fb::Vec3 ballInRaw() const {
        const btVector3& p = rawShots.back().first->getWorldTransform().getOrigin();
        return {static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())};
    }

    /// The shots a phase plays: all four in a break, the first alone in play, none at rest.
    size_t shotsIn(Phase p) const { return p == Phase::Break ? shots.size() : p == Phase::Play ? 1 : 0; }

    void resetEngine(Phase p) {
        for (auto& piece : pieces) {
            piece.rb->transform().setPosition(piece.at);
            piece.rb->transform().setRotation(piece.turn);
            piece.rb->setVelocity({});
            piece.rb->setAngularVelocity({});
            // Active, as the raw copy is made at its reset: both then fall asleep alike.
            if (btRigidBody* b = piece.rb->nativeBody()) b->activate(true);
        }
        world->syncTransforms();
        world->deliverContacts();
        for (size_t i = 0; i < shotsIn(p); ++i)
            shots[i].first->addForce(shots[i].second, fb::ForceMode::Impulse);
        if (p == Phase::Rest) runEngine(SettleSteps);
    }
    void runEngine(int steps = StepsPerRun) {
        for (int s = 0; s < steps; ++s)
            engine->runFixedStep();
    }
    void resetRaw(Phase p) {
        for (auto& [b, x] : raw->start) {
            b->setWorldTransform(x);
            b->setInterpolationWorldTransform(x);
            b->setLinearVelocity({0, 0, 0});
            b->setAngularVelocity({0, 0, 0});
            b->clearForces();
            b->activate(true);
        }
        for (size_t i = 0; i < shotsIn(p); ++i)
            rawShots[i].first->applyCentralImpulse(rawShots[i].second);
        if (p == Phase::Rest) runRaw(SettleSteps);
    }
    void runRaw(int steps = StepsPerRun) {
        for (int s = 0; s < steps; ++s) {
            raw->world.stepSimulation(Dt, 0);
            raw->countContacts();
        }
    }
};

} // namespace bench
