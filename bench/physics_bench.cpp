// The physics benchmark: the cost of one fixed step of the engine, with its per-step dispatch (the
// components' fixedUpdate, the physics world's step with pose sync, contact recording and delivery), next
// to the raw Box2D / Bullet step of the same bodies with the same settings.
//
// Carrom: the bodies are taken from the game's own match scene (scenes::buildMatchAI): every object with a
// 2D body or collider is copied with its hierarchy (the "Discs" parent, the board's walls and pockets, the
// striker with its child trigger areas) and its components' settings (radius, mass, drag, continuous
// collision, materials), and every body carries a contact listener, as the game's pieces do. The raw world
// is a copy of the engine's own Box2D world (bodies, fixtures, mass data, flags), with a counting contact
// listener. Soccer: the same for the game's soccer match (scenes::buildSoccerMatch, "Game-qz"): its walls,
// posts, nets, goal triggers, the pitch floor, the ball and the units of the sides that play, copied with
// their settings (radius, mass, drag, constraints, materials, continuous collision); the raw world is a copy
// of the engine's Bullet world (shapes, poses, flags, surfaces, masses, filters, solver settings), the drag
// as Bullet's damping, and it looks at the touching pairs after each step.
//
// Each run resets the board (untimed), plays a full-power break and times StepsPerRun steps. Runs of the
// cases are interleaved in a random order, so a slow patch of the machine hits every case alike; the
// figure of a case is the median of its runs. The engine's rest rule (which stops slow bodies early) is
// off for the ratio, so both sides simulate the same motion; the "resting" line shows the engine as the
// game runs it.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/CylinderCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/storage/Profile.h"
#include "scenes/CarromScenes.h"
#include "scenes/SoccerScenes.h"

#include <box2d/box2d.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int StepsPerRun = 150; // three seconds of play
constexpr float Dt = 0.02f;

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

std::unique_ptr<fb::Engine> makeEngine(const std::string& scene, fb::SceneBuilder build) {
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    auto e = std::make_unique<fb::Engine>(fb::Profile::open(":memory:"));
    e->device().overrideNetwork(true);
    e->addScene(scene, std::move(build));
    e->openScene(0);
    return e;
}

// --- The carrom board, from the game's match scene ---------------------------------------------------------

bool hasPhysics2D(const fb::GameObject& o) {
    return o.getComponent<fb::Rigidbody2D>() || o.getComponent<fb::Collider2D>();
}

bool subtreeHasPhysics2D(const fb::GameObject& o) {
    if (hasPhysics2D(o)) return true;
    for (const auto& ch : o.children())
        if (subtreeHasPhysics2D(*ch)) return true;
    return false;
}

/// Copies `src` (its name, tag, local pose, activity and 2D physics components) under `parent`, and its
/// children that hold physics.
void copyPhysics(fb::Engine& e, const fb::GameObject& src, fb::GameObject* parent) {
    fb::GameObject& o = e.create(src.name(), parent);
    o.setTag(src.tag());
    o.transform().setLocalPosition(src.transform().localPosition());
    o.transform().setLocalRotation(src.transform().localRotation());
    o.transform().setLocalScale(src.transform().localScale());
    if (auto* rb = src.getComponent<fb::Rigidbody2D>()) {
        o.addComponent<fb::Rigidbody2D>(*rb);
        o.addComponent<ContactCounter>();
    }
    for (const auto& c : src.components()) {
        if (auto* k = dynamic_cast<const fb::CircleCollider2D*>(c.get()))
            o.addComponent<fb::CircleCollider2D>(*k);
        if (auto* k = dynamic_cast<const fb::BoxCollider2D*>(c.get())) o.addComponent<fb::BoxCollider2D>(*k);
        if (auto* k = dynamic_cast<const fb::EdgeCollider2D*>(c.get()))
            o.addComponent<fb::EdgeCollider2D>(*k);
    }
    for (const auto& ch : src.children())
        if (subtreeHasPhysics2D(*ch)) copyPhysics(e, *ch, &o);
    if (!src.activeSelf()) o.setActive(false);
}

/// The game's match scene, opened once; the bench scene copies its bodies.
fb::Engine& gameMatch() {
    static std::unique_ptr<fb::Engine> game = makeEngine("MatchAI", scenes::buildMatchAI);
    return *game;
}

void buildCarromFromGame(fb::Engine& e) {
    fb::Engine& game = gameMatch();
    for (const auto& root : game.activeScene()->roots())
        if (subtreeHasPhysics2D(*root)) copyPhysics(e, *root, nullptr);
}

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
};

struct CarromBench {
    std::unique_ptr<fb::Engine> engine;
    fb::Physics2DWorld* world = nullptr;
    struct Piece {
        fb::Rigidbody2D* rb;
        fb::Vec3 at;
    };
    std::vector<Piece> pieces;
    fb::Rigidbody2D* striker = nullptr;
    std::unique_ptr<RawBoard> raw;
    std::vector<std::pair<b2Body*, b2Vec2>> rawStart;
    b2Body* rawStriker = nullptr;
    fb::Vec2 impulse{0.05f, 12.3f}; ///< a full-power break, nearly straight up the board

    CarromBench() {
        engine = makeEngine("CarromBench", buildCarromFromGame);
        world = &engine->system<fb::Physics2DWorld>();
        for (fb::Rigidbody2D* body : engine->findObjectsOfType<fb::Rigidbody2D>(true)) {
            fb::Rigidbody2D& rb = *body;
            pieces.push_back({&rb, rb.transform().position()});
            if (rb.gameObject().tag() == "PlayerDisc") striker = &rb;
        }
        world->syncTransforms();
        raw = std::make_unique<RawBoard>(world->native());
        for (auto& [mine, copy] : raw->bodies) {
            rawStart.emplace_back(copy, copy->GetPosition());
            if (striker && mine == striker->nativeBody()) rawStriker = copy;
        }
    }
    size_t bodyCount() const { return pieces.size(); }
    size_t colliderCount() const { return world->colliderCount(); }

    void resetEngine() {
        for (auto& p : pieces) {
            p.rb->transform().setPosition(p.at);
            p.rb->transform().setRotation({});
            p.rb->setVelocity({0, 0});
            p.rb->setAngularVelocity(0);
        }
        world->syncTransforms();
        world->deliverContacts();
        striker->addForce(impulse, fb::ForceMode2D::Impulse);
    }
    void runEngine() {
        for (int s = 0; s < StepsPerRun; ++s)
            engine->runFixedStep();
    }
    void resetRaw() {
        for (auto& [b, at] : rawStart) {
            b->SetTransform(at, 0);
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            b->SetAwake(true);
        }
        rawStriker->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    }
    void runRaw() {
        for (int s = 0; s < StepsPerRun; ++s)
            raw->world.Step(Dt, world->velocityIterations, world->positionIterations);
    }
};

// --- The soccer pitch, from the game's match scene
// ----------------------------------------------------------

bool hasPhysics3D(const fb::GameObject& o) {
    return o.getComponent<fb::Rigidbody>() || o.getComponent<fb::Collider3D>();
}

bool subtreeHasPhysics3D(const fb::GameObject& o) {
    if (hasPhysics3D(o)) return true;
    for (const auto& ch : o.children())
        if (subtreeHasPhysics3D(*ch)) return true;
    return false;
}

/// Copies `src` (its name, tag, local pose, activity and 3D physics components) under `parent`, and its
/// children that hold physics.
void copyPhysics3D(fb::Engine& e, const fb::GameObject& src, fb::GameObject* parent) {
    fb::GameObject& o = e.create(src.name(), parent);
    o.setTag(src.tag());
    o.transform().setLocalPosition(src.transform().localPosition());
    o.transform().setLocalRotation(src.transform().localRotation());
    o.transform().setLocalScale(src.transform().localScale());
    if (auto* rb = src.getComponent<fb::Rigidbody>()) {
        o.addComponent<fb::Rigidbody>(*rb);
        o.addComponent<ContactCounter>();
    }
    for (const auto& c : src.components()) {
        if (auto* k = dynamic_cast<const fb::BoxCollider*>(c.get())) o.addComponent<fb::BoxCollider>(*k);
        if (auto* k = dynamic_cast<const fb::SphereCollider*>(c.get()))
            o.addComponent<fb::SphereCollider>(*k);
        if (auto* k = dynamic_cast<const fb::CylinderCollider*>(c.get()))
            o.addComponent<fb::CylinderCollider>(*k);
        if (auto* k = dynamic_cast<const fb::CapsuleCollider*>(c.get()))
            o.addComponent<fb::CapsuleCollider>(*k);
        if (auto* k = dynamic_cast<const fb::MeshCollider*>(c.get())) o.addComponent<fb::MeshCollider>(*k);
    }
    for (const auto& ch : src.children())
        if (subtreeHasPhysics3D(*ch)) copyPhysics3D(e, *ch, &o);
    if (!src.activeSelf()) o.setActive(false);
}

/// The game's soccer match, opened once and run a few frames (the match switches off the side that does
/// not play); the bench scene copies its bodies.
fb::Engine& gameSoccer() {
    static std::unique_ptr<fb::Engine> game = [] {
        auto e = makeEngine("Game-qz", scenes::buildSoccerMatch);
        e->runFrames(3);
        return e;
    }();
    return *game;
}

void buildSoccerFromGame(fb::Engine& e) {
    fb::Engine& game = gameSoccer();
    for (const auto& root : game.activeScene()->roots())
        if (subtreeHasPhysics3D(*root)) copyPhysics3D(e, *root, nullptr);
}

/// Bullet's own damping, v *= (1 - d)^dt, set to remove what the engine's drag removes per step.
btScalar bulletDamping(float drag) {
    return 1 - std::pow(1 / (1 + drag * Dt), 1 / Dt);
}

/// Shots played at the start of each run: who and the impulse (units of mass 1.7: a hard drag is ~32).
const std::pair<const char*, fb::Vec3> SoccerShots[] = {{"Teams/PlayerUnit-5", {26, 12, 0}},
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
        engine = makeEngine("SoccerBench", buildSoccerFromGame);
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
                std::fprintf(stderr, "physics_bench: the soccer match has no live body \"%s\"\n", name);
                std::exit(1);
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

    void resetEngine() {
        for (auto& p : pieces) {
            p.rb->transform().setPosition(p.at);
            p.rb->transform().setRotation(p.turn);
            p.rb->setVelocity({});
            p.rb->setAngularVelocity({});
        }
        world->syncTransforms();
        world->deliverContacts();
        for (const auto& [rb, impulse] : shots)
            rb->addForce(impulse, fb::ForceMode::Impulse);
    }
    void runEngine() {
        for (int s = 0; s < StepsPerRun; ++s)
            engine->runFixedStep();
    }
    void resetRaw() {
        for (auto& [b, x] : raw->start) {
            b->setWorldTransform(x);
            b->setInterpolationWorldTransform(x);
            b->setLinearVelocity({0, 0, 0});
            b->setAngularVelocity({0, 0, 0});
            b->clearForces();
        }
        for (const auto& [b, impulse] : rawShots)
            b->applyCentralImpulse(impulse);
    }
    void runRaw() {
        for (int s = 0; s < StepsPerRun; ++s) {
            raw->world.stepSimulation(Dt, 0);
            raw->countContacts();
        }
    }
};

struct Case {
    std::string name;
    std::function<void()> reset, run;
    std::vector<double> perStep; ///< seconds per step, one a run
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void ratioLine(const char* what, const Case& ours, const Case& raw, const char* rawName) {
    double a = median(ours.perStep), b = median(raw.perStep);
    double ratio = b > 0 ? a / b : 0;
    std::printf("%-40s engine %8.2f us/step  raw %s %8.2f us/step  ratio %.2f  goal <= 1.25  %s\n", what,
                a * 1e6, rawName, b * 1e6, ratio, ratio <= 1.25 ? "MET" : "NOT MET");
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    CarromBench carrom, carromResting;
    carrom.world->restTime = 1e9f;
    SoccerBench soccer, soccerResting;
    soccer.world->restTime = 1e9f;
    std::printf("carrom: %zu bodies, %zu colliders copied from the game's match scene\n", carrom.bodyCount(),
                carrom.colliderCount());
    std::printf("soccer: %zu moving bodies, %zu collision objects copied from the game's \"Game-qz\"\n",
                soccer.bodyCount(), soccer.colliderCount());
    std::vector<Case> cases;
    cases.push_back({"carrom engine", [&] { carrom.resetEngine(); }, [&] { carrom.runEngine(); }, {}});
    cases.push_back({"carrom raw Box2D", [&] { carrom.resetRaw(); }, [&] { carrom.runRaw(); }, {}});
    cases.push_back({"carrom engine resting",
                     [&] { carromResting.resetEngine(); },
                     [&] { carromResting.runEngine(); },
                     {}});
    cases.push_back({"soccer engine", [&] { soccer.resetEngine(); }, [&] { soccer.runEngine(); }, {}});
    cases.push_back({"soccer raw Bullet", [&] { soccer.resetRaw(); }, [&] { soccer.runRaw(); }, {}});
    cases.push_back({"soccer engine resting",
                     [&] { soccerResting.resetEngine(); },
                     [&] { soccerResting.runEngine(); },
                     {}});
    // Warm-up: every case once, untimed.
    for (auto& c : cases) {
        c.reset();
        c.run();
    }
    fb::Vec3 a = soccer.ballInEngine(), b = soccer.ballInRaw();
    std::printf(
        "soccer: after a run the ball is at (%.2f, %.2f) in the engine and (%.2f, %.2f) in raw Bullet\n", a.x,
        a.y, b.x, b.y);
    std::mt19937 order(12345);
    std::vector<size_t> idx(cases.size());
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    for (int r = 0; r < rounds; ++r) {
        std::shuffle(idx.begin(), idx.end(), order);
        for (size_t i : idx) {
            Case& c = cases[i];
            c.reset();
            auto t0 = std::chrono::steady_clock::now();
            c.run();
            auto t1 = std::chrono::steady_clock::now();
            c.perStep.push_back(std::chrono::duration<double>(t1 - t0).count() / StepsPerRun);
        }
    }
    for (const auto& c : cases)
        std::printf("%-24s median %8.2f us/step over %zu runs of %d steps\n", c.name.c_str(),
                    median(c.perStep) * 1e6, c.perStep.size(), StepsPerRun);
    std::printf("\n");
    ratioLine("carrom step (the game's board, a break)", cases[0], cases[1], "Box2D");
    ratioLine("soccer step (the game's pitch, four shots)", cases[3], cases[4], "Bullet");
    return 0;
}
