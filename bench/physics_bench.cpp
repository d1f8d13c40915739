// The physics benchmark: the cost of one fixed step of the engine, with its per-step dispatch (the
// components' fixedUpdate, the physics world's step with pose sync, contact recording and delivery), next
// to the raw Box2D / Bullet step of the same bodies with the same settings.
//
// Carrom: the bodies are taken from the game's own match scene (scenes::buildMatchAI): every object with a
// 2D body or collider is copied with its hierarchy (the "Discs" parent, the board's walls and pockets, the
// striker with its child trigger areas) and its components' settings (radius, mass, drag, continuous
// collision, materials), and every body carries a contact listener, as the game's pieces do. The raw world
// is a copy of the engine's own Box2D world (bodies, fixtures, mass data, flags), with a counting contact
// listener. Soccer: an 11-body pitch of the soccer match's shapes through the engine, and the same bodies
// in raw Bullet.
//
// Each run resets the board (untimed), plays a full-power break and times StepsPerRun steps. Runs of the
// cases are interleaved in a random order, so a slow patch of the machine hits every case alike; the
// figure of a case is the median of its runs. The engine's rest rule (which stops slow bodies early) is
// off for the ratio, so both sides simulate the same motion; the "resting" line shows the engine as the
// game runs it.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CylinderCollider.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/storage/Profile.h"
#include "scenes/CarromScenes.h"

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

// --- The soccer pitch ------------------------------------------------------------------------------------

constexpr float PitchZ = -0.5f;
constexpr float UnitRadius = 0.5f, UnitHeight = 0.4f, UnitMass = 1, UnitDrag = 1, UnitAngularDrag = 2;
constexpr float BallRadius = 0.3f, BallMass = 0.5f, BallDrag = 0.9f, BallAngularDrag = 0.05f;
constexpr float UnitBounce = 0.5f, BallBounce = 0.8f, WallBounce3 = 1;

struct Box3 {
    btVector3 centre, half;
    bool trigger;
};
const Box3 PitchBoxes[] = {
    {{0, 10.5f, PitchZ}, {17, 0.5f, 1}, false},  {{0, -10.5f, PitchZ}, {17, 0.5f, 1}, false},
    {{-16.5f, 0, PitchZ}, {0.5f, 11, 1}, false}, {{16.5f, 0, PitchZ}, {0.5f, 11, 1}, false},
    {{-15.5f, 0, PitchZ}, {0.5f, 3, 1}, true},   {{15.5f, 0, PitchZ}, {0.5f, 3, 1}, true}};

/// Ball first, then five units a side.
std::vector<btVector3> lineUp() {
    std::vector<btVector3> p{{0, 0, PitchZ}};
    const float spots[5][2] = {{-13, 0}, {-8, 4}, {-8, -4}, {-3, 2}, {-3, -2}};
    for (auto& s : spots)
        p.push_back({s[0], s[1], PitchZ});
    for (auto& s : spots)
        p.push_back({-s[0], s[1], PitchZ});
    return p;
}
/// Shots played at the start of each run: body index and impulse.
const std::pair<int, btVector3> Shots[] = {
    {4, {18, -8, 0}}, {9, {-20, 10, 0}}, {2, {12, 10, 0}}, {10, {-14, -6, 0}}};

void buildSoccer(fb::Engine& e) {
    int n = 0;
    for (const auto& b : PitchBoxes) {
        auto& o = e.create("Box" + std::to_string(n++));
        o.setTag(b.trigger ? "opponentGoalTrigger" : "wall");
        o.transform().setPosition(
            {static_cast<float>(b.centre.x()), static_cast<float>(b.centre.y()), PitchZ});
        auto& c = o.addComponent<fb::BoxCollider>();
        c.setSize({static_cast<float>(b.half.x() * 2), static_cast<float>(b.half.y() * 2),
                   static_cast<float>(b.half.z() * 2)});
        c.setTrigger(b.trigger);
        c.setBounciness(WallBounce3);
    }
    auto spots = lineUp();
    using RC = fb::RigidbodyConstraints;
    for (size_t i = 0; i < spots.size(); ++i) {
        bool ball = i == 0;
        auto& o = e.create(ball ? "Ball" : "Unit" + std::to_string(i));
        o.setTag(ball ? "ball" : (i <= 5 ? "Player" : "Opponent"));
        o.transform().setPosition(
            {static_cast<float>(spots[i].x()), static_cast<float>(spots[i].y()), PitchZ});
        auto& rb = o.addComponent<fb::Rigidbody>();
        rb.setMass(ball ? BallMass : UnitMass);
        rb.setDrag(ball ? BallDrag : UnitDrag);
        rb.setAngularDrag(ball ? BallAngularDrag : UnitAngularDrag);
        rb.setConstraints(ball ? RC::FreezePositionZ
                               : RC::FreezePositionZ | RC::FreezeRotationX | RC::FreezeRotationY);
        if (ball) {
            auto& c = o.addComponent<fb::SphereCollider>();
            c.setRadius(BallRadius);
            c.setBounciness(BallBounce);
        } else {
            auto& c = o.addComponent<fb::CylinderCollider>();
            c.setRadius(UnitRadius);
            c.setHeight(UnitHeight);
            c.setDirection(2);
            c.setBounciness(UnitBounce);
        }
        o.addComponent<ContactCounter>();
    }
}

/// Bullet's own damping, v *= (1 - d)^dt, set to remove what our drag removes per step.
btScalar bulletDamping(float drag) {
    return 1 - std::pow(1 / (1 + drag * Dt), 1 / Dt);
}

struct SoccerBench {
    std::unique_ptr<fb::Engine> engine;
    fb::Physics3DWorld* world = nullptr;
    std::vector<fb::Rigidbody*> bodies;
    std::vector<btVector3> spots = lineUp();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld raw{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    std::vector<std::unique_ptr<btRigidBody>> rawBodies;

    SoccerBench() {
        engine = makeEngine("Pitch", buildSoccer);
        world = &engine->system<fb::Physics3DWorld>();
        bodies.push_back(engine->find("Ball")->getComponent<fb::Rigidbody>());
        for (size_t i = 1; i < spots.size(); ++i)
            bodies.push_back(engine->find("Unit" + std::to_string(i))->getComponent<fb::Rigidbody>());

        raw.setGravity({0, 0, 0});
        for (const auto& b : PitchBoxes) {
            shapes.push_back(std::make_unique<btBoxShape>(b.half));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.centre));
            o->setRestitution(WallBounce3);
            if (b.trigger)
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // As Bullet files fixed bodies: they meet moving ones only.
            raw.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            fixed.push_back(std::move(o));
        }
        shapes.push_back(std::make_unique<btSphereShape>(BallRadius));
        btCollisionShape* ballShape = shapes.back().get();
        shapes.push_back(
            std::make_unique<btCylinderShapeZ>(btVector3(UnitRadius, UnitRadius, UnitHeight / 2)));
        btCollisionShape* unitShape = shapes.back().get();
        for (size_t i = 0; i < spots.size(); ++i) {
            bool ball = i == 0;
            btCollisionShape* shape = ball ? ballShape : unitShape;
            float mass = ball ? BallMass : UnitMass;
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(mass, inertia);
            auto b = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), spots[i]));
            b->setDamping(bulletDamping(ball ? BallDrag : UnitDrag),
                          bulletDamping(ball ? BallAngularDrag : UnitAngularDrag));
            b->setLinearFactor({1, 1, 0});
            b->setAngularFactor(ball ? btVector3(1, 1, 1) : btVector3(0, 0, 1));
            b->setRestitution(ball ? BallBounce : UnitBounce);
            b->forceActivationState(DISABLE_DEACTIVATION);
            raw.addRigidBody(b.get());
            rawBodies.push_back(std::move(b));
        }
    }
    ~SoccerBench() {
        for (auto& b : rawBodies)
            raw.removeRigidBody(b.get());
        for (auto& o : fixed)
            raw.removeCollisionObject(o.get());
    }
    void resetEngine() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const btVector3& p = spots[i];
            bodies[i]->transform().setPosition(
                {static_cast<float>(p.x()), static_cast<float>(p.y()), PitchZ});
            bodies[i]->transform().setRotation({});
            bodies[i]->setVelocity({});
            bodies[i]->setAngularVelocity({});
        }
        world->syncTransforms();
        world->deliverContacts();
        for (const auto& [who, impulse] : Shots)
            bodies[static_cast<size_t>(who)]->addForce(
                {static_cast<float>(impulse.x()), static_cast<float>(impulse.y()), 0},
                fb::ForceMode::Impulse);
    }
    void runEngine() {
        for (int s = 0; s < StepsPerRun; ++s)
            engine->runFixedStep();
    }
    void resetRaw() {
        for (size_t i = 0; i < rawBodies.size(); ++i) {
            btTransform x(btQuaternion::getIdentity(), spots[i]);
            rawBodies[i]->setWorldTransform(x);
            rawBodies[i]->setInterpolationWorldTransform(x);
            rawBodies[i]->setLinearVelocity({0, 0, 0});
            rawBodies[i]->setAngularVelocity({0, 0, 0});
        }
        for (const auto& [who, impulse] : Shots)
            rawBodies[static_cast<size_t>(who)]->applyCentralImpulse(impulse);
    }
    void runRaw() {
        for (int s = 0; s < StepsPerRun; ++s)
            raw.stepSimulation(Dt, 0);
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
    ratioLine("soccer step (11 bodies, four shots)", cases[3], cases[4], "Bullet");
    return 0;
}
