// Cost of one physics step through the engine's physics layer, next to the raw Box2D / Bullet step of the
// same bodies: a 14-disc carrom board after a break shot, and an 11-body soccer pitch after a few shots.
// Each run resets the scene (untimed), then times StepsPerRun steps of play. At the end the program prints
// the overhead ratios (target: our layer adds no more than 25 % over the raw step).
//
// For the ratio the engine runs with its rest rule off, so both sides simulate the same motion and the
// difference is the layer itself (pose sync, contact recording and delivery). The "Resting" runs show the
// engine as the games use it: its rest rule stops slow bodies early, which makes later steps cheaper.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CylinderCollider.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/storage/Profile.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int StepsPerRun = 150; // three seconds of play
constexpr float Dt = 0.02f;

// --- The carrom board ------------------------------------------------------------------------------------

constexpr float DiscRadius = 0.45f, StrikerRadius = 0.5f, DiscMass = 1, StrikerMass = 1.5f;
constexpr float DiscDrag = 1.2f, DiscAngularDrag = 1.5f;
constexpr float DiscFriction = 0.2f, DiscBounce = 0.8f, WallFriction = 0.2f, WallBounce = 0.6f;
const b2Vec2 BreakImpulse(0.6f, 12.325f);

struct Wall2 {
    b2Vec2 centre, half;
};
const Wall2 Walls2[] = {{{0, 4.25f}, {4.5f, 0.25f}},
                        {{0, -4.25f}, {4.5f, 0.25f}},
                        {{4.25f, 0}, {0.25f, 4.5f}},
                        {{-4.25f, 0}, {0.25f, 4.5f}}};
const b2Vec2 Pockets[] = {{3.6f, 3.6f}, {-3.6f, 3.6f}, {3.6f, -3.6f}, {-3.6f, -3.6f}};

std::vector<b2Vec2> rack() {
    std::vector<b2Vec2> p{{0, 0}};
    const float d = 0.905f;
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 3;
        p.push_back({d * std::cos(a), d * std::sin(a)});
    }
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 3 + 3.14159265f / 6;
        p.push_back({d * 1.732f * std::cos(a), d * 1.732f * std::sin(a)});
    }
    p.push_back({0.3f, -3}); // the striker
    return p;
}

/// What a disc carries for its contact sounds: it listens to every contact.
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
    e->addScene(scene, std::move(build));
    e->openScene(0);
    return e;
}

void buildCarrom(fb::Engine& e) {
    for (const auto& w : Walls2) {
        auto& o = e.create("Wall");
        o.setTag("Wall");
        o.transform().setPosition({w.centre.x, w.centre.y, 0});
        auto& c = o.addComponent<fb::BoxCollider2D>();
        c.setSize({w.half.x * 2, w.half.y * 2});
        c.setMaterial({WallFriction, WallBounce});
    }
    for (const auto& p : Pockets) {
        auto& o = e.create("Pocket");
        o.transform().setPosition({p.x, p.y, 0});
        auto& c = o.addComponent<fb::CircleCollider2D>();
        c.setRadius(0.5f);
        c.setTrigger(true);
    }
    auto spots = rack();
    for (size_t i = 0; i < spots.size(); ++i) {
        bool striker = i + 1 == spots.size();
        auto& o = e.create(striker ? "Striker" : "Disc" + std::to_string(i));
        o.setTag(striker ? "PlayerDisc" : "WhiteDisc");
        o.transform().setPosition({spots[i].x, spots[i].y, 0});
        auto& rb = o.addComponent<fb::Rigidbody2D>();
        rb.setMass(striker ? StrikerMass : DiscMass);
        rb.setLinearDrag(DiscDrag);
        rb.setAngularDrag(DiscAngularDrag);
        if (striker) rb.setFreezeRotation(true);
        auto& c = o.addComponent<fb::CircleCollider2D>();
        c.setRadius(striker ? StrikerRadius : DiscRadius);
        c.setMaterial({DiscFriction, DiscBounce});
        o.addComponent<ContactCounter>();
    }
}

void carromThroughEngine(benchmark::State& state, bool restRule) {
    auto e = makeEngine("Carrom", buildCarrom);
    auto& world = e->system<fb::Physics2DWorld>();
    if (!restRule) world.restTime = 1e9f;
    auto spots = rack();
    std::vector<fb::Rigidbody2D*> bodies;
    for (size_t i = 0; i + 1 < spots.size(); ++i)
        bodies.push_back(e->find("Disc" + std::to_string(i))->getComponent<fb::Rigidbody2D>());
    bodies.push_back(e->find("Striker")->getComponent<fb::Rigidbody2D>());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->transform().setPosition({spots[i].x, spots[i].y, 0});
            bodies[i]->transform().setRotation({});
            bodies[i]->setVelocity({0, 0});
            bodies[i]->setAngularVelocity(0);
        }
        world.syncTransforms();
        world.deliverContacts();
        bodies.back()->addForce({BreakImpulse.x, BreakImpulse.y}, fb::ForceMode2D::Impulse);
        state.ResumeTiming();
        for (int s = 0; s < StepsPerRun; ++s) {
            world.fixedStep(Dt);
            world.deliverContacts();
        }
    }
    state.counters["step"] =
        benchmark::Counter(static_cast<double>(StepsPerRun) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CarromStep_Engine(benchmark::State& state) {
    carromThroughEngine(state, false);
}
void BM_CarromStep_EngineResting(benchmark::State& state) {
    carromThroughEngine(state, true);
}

void BM_CarromStep_RawBox2D(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    for (const auto& w : Walls2) {
        b2BodyDef def;
        def.position = w.centre;
        b2PolygonShape box;
        box.SetAsBox(w.half.x, w.half.y);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = WallFriction;
        fd.restitution = WallBounce;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (const auto& p : Pockets) {
        b2BodyDef def;
        def.position = p;
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    auto spots = rack();
    std::vector<b2Body*> bodies;
    for (size_t i = 0; i < spots.size(); ++i) {
        bool striker = i + 1 == spots.size();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = spots[i];
        def.linearDamping = DiscDrag;
        def.angularDamping = DiscAngularDrag;
        def.fixedRotation = striker;
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = striker ? StrikerRadius : DiscRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = (striker ? StrikerMass : DiscMass) / (b2_pi * circle.m_radius * circle.m_radius);
        fd.friction = DiscFriction;
        fd.restitution = DiscBounce;
        b->CreateFixture(&fd);
        bodies.push_back(b);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->SetTransform(spots[i], 0);
            bodies[i]->SetLinearVelocity({0, 0});
            bodies[i]->SetAngularVelocity(0);
            bodies[i]->SetAwake(true);
        }
        bodies.back()->ApplyLinearImpulseToCenter(BreakImpulse, true);
        state.ResumeTiming();
        for (int s = 0; s < StepsPerRun; ++s)
            world.Step(Dt, 8, 3);
    }
    state.counters["step"] =
        benchmark::Counter(static_cast<double>(StepsPerRun) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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

void soccerThroughEngine(benchmark::State& state, bool restRule) {
    auto e = makeEngine("Pitch", buildSoccer);
    auto& world = e->system<fb::Physics3DWorld>();
    if (!restRule) world.restTime = 1e9f;
    auto spots = lineUp();
    std::vector<fb::Rigidbody*> bodies{e->find("Ball")->getComponent<fb::Rigidbody>()};
    for (size_t i = 1; i < spots.size(); ++i)
        bodies.push_back(e->find("Unit" + std::to_string(i))->getComponent<fb::Rigidbody>());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < bodies.size(); ++i) {
            const btVector3& p = spots[i];
            bodies[i]->transform().setPosition(
                {static_cast<float>(p.x()), static_cast<float>(p.y()), PitchZ});
            bodies[i]->transform().setRotation({});
            bodies[i]->setVelocity({});
            bodies[i]->setAngularVelocity({});
        }
        world.syncTransforms();
        world.deliverContacts();
        for (const auto& [who, impulse] : Shots)
            bodies[static_cast<size_t>(who)]->addForce(
                {static_cast<float>(impulse.x()), static_cast<float>(impulse.y()), 0},
                fb::ForceMode::Impulse);
        state.ResumeTiming();
        for (int s = 0; s < StepsPerRun; ++s) {
            world.fixedStep(Dt);
            world.deliverContacts();
        }
    }
    state.counters["step"] =
        benchmark::Counter(static_cast<double>(StepsPerRun) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SoccerStep_Engine(benchmark::State& state) {
    soccerThroughEngine(state, false);
}
void BM_SoccerStep_EngineResting(benchmark::State& state) {
    soccerThroughEngine(state, true);
}

/// Bullet's own damping, v *= (1 - d)^dt, set to remove what our drag removes per step.
btScalar bulletDamping(float drag) {
    return 1 - std::pow(1 / (1 + drag * Dt), 1 / Dt);
}

void BM_SoccerStep_RawBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, 0, 0});
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    for (const auto& b : PitchBoxes) {
        shapes.push_back(std::make_unique<btBoxShape>(b.half));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.centre));
        o->setRestitution(WallBounce3);
        if (b.trigger)
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // As Bullet files fixed bodies: they meet moving ones only.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        fixed.push_back(std::move(o));
    }
    shapes.push_back(std::make_unique<btSphereShape>(BallRadius));
    btCollisionShape* ballShape = shapes.back().get();
    shapes.push_back(std::make_unique<btCylinderShapeZ>(btVector3(UnitRadius, UnitRadius, UnitHeight / 2)));
    btCollisionShape* unitShape = shapes.back().get();
    auto spots = lineUp();
    std::vector<std::unique_ptr<btRigidBody>> bodies;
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
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < bodies.size(); ++i) {
            btTransform x(btQuaternion::getIdentity(), spots[i]);
            bodies[i]->setWorldTransform(x);
            bodies[i]->setInterpolationWorldTransform(x);
            bodies[i]->setLinearVelocity({0, 0, 0});
            bodies[i]->setAngularVelocity({0, 0, 0});
        }
        for (const auto& [who, impulse] : Shots)
            bodies[static_cast<size_t>(who)]->applyCentralImpulse(impulse);
        state.ResumeTiming();
        for (int s = 0; s < StepsPerRun; ++s)
            world.stepSimulation(Dt, 0);
    }
    state.counters["step"] =
        benchmark::Counter(static_cast<double>(StepsPerRun) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
    for (auto& o : fixed)
        world.removeCollisionObject(o.get());
}

BENCHMARK(BM_CarromStep_Engine);
BENCHMARK(BM_CarromStep_RawBox2D);
BENCHMARK(BM_CarromStep_EngineResting);
BENCHMARK(BM_SoccerStep_Engine);
BENCHMARK(BM_SoccerStep_RawBullet);
BENCHMARK(BM_SoccerStep_EngineResting);

/// The console report, keeping each benchmark's seconds per step for the ratios.
class StepReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median wins; a single run counts as it is.
        for (const auto& r : runs) {
            auto it = r.counters.find("step");
            if (it == r.counters.end()) continue;
            std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                perStep[name] = it->second.value;
                medians.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !medians.count(name)) {
                perStep[name] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> medians;
    std::map<std::string, double> perStep;
};

void printRatio(const StepReporter& rep, const char* what, const std::string& ours, const std::string& raw,
                const char* rawName) {
    auto a = rep.perStep.find(ours), b = rep.perStep.find(raw);
    if (a == rep.perStep.end() || b == rep.perStep.end() || b->second <= 0) return;
    double ratio = a->second / b->second;
    std::printf("%-44s engine %8.2f us/step   raw %s %8.2f us/step   ratio %.2f %s\n", what, a->second * 1e6,
                rawName, b->second * 1e6, ratio, ratio <= 1.25 ? "(within 1.25)" : "(OVER the 1.25 target)");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    StepReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRatio(reporter, "carrom: 14 discs after a break", "BM_CarromStep_Engine", "BM_CarromStep_RawBox2D",
               "Box2D");
    printRatio(reporter, "soccer: 11 bodies after four shots", "BM_SoccerStep_Engine",
               "BM_SoccerStep_RawBullet", "Bullet");
    benchmark::Shutdown();
    return 0;
}
