/*
 * Keeps a Box2D world in step with the scene's Rigidbody2D and Collider2D components, in both
 * directions. Before a step, outside changes to transforms are found by comparing version counters
 * and turned into teleports, moves of fixed bodies or rebuilt fixtures; after it, Box2D's poses
 * and velocities are copied back to the components. The remembered versions and poses must be
 * refreshed after each write made here, or the next sync would mistake it for an outside move. A
 * collider's fixtures sit either on a Rigidbody2D's body or on a static body of its own, and
 * rebuild() switches between the two. Contacts met on the way are queued in the recorder until
 * deliverContacts().
 */
#include "engine/physics2d/Physics2DWorld.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactRecorder2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Pose2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fb {

namespace {

/// Creates the fixtures of one collider on its body.
class FixtureSink : public Collider2D::ShapeSink {
public:
    // Keeps references only, so the body, the definition and the list must outlive the sink;
    // rebuild() has all three at hand for the length of one makeShapes() call.
    FixtureSink(b2Body& body, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
        : body_(body), def_(def), out_(out) {}
    void circle(Vec2 centre, float radius) override {
        b2CircleShape s;
        s.m_p = toB2(centre);
        s.m_radius = radius;
        add(s);
    }
    void polygon(const Vec2* points, int count) override {
        b2Vec2 pts[b2_maxPolygonVertices];
        // Points beyond b2_maxPolygonVertices are left out, which keeps the copy inside the fixed
        // array.
        int n = std::min(count, static_cast<int>(b2_maxPolygonVertices));
        for (int i = 0; i < n; ++i)
            pts[i] = toB2(points[i]);
        b2PolygonShape s;
        s.Set(pts, n);
        add(s);
    }
    void edge(Vec2 a, Vec2 b) override {
        b2EdgeShape s;
        s.SetTwoSided(toB2(a), toB2(b));
        add(s);
    }

private:
    void add(const b2Shape& s) {
        // The definition is shared by the collider's shapes, so a copy takes the shape pointer.
        // CreateFixture clones the shape, which is why the callers can pass one from their stack.
        b2FixtureDef d = def_;
        d.shape = &s;
        out_.push_back(body_.CreateFixture(&d));
    }
    b2Body& body_;
    const b2FixtureDef& def_;
    std::vector<b2Fixture*>& out_;
};

// Looks at x, y and the angle alone, because z is not handed to Box2D; a transform with a bad z
// still passes.
bool finitePose(const Vec3& p, float angle) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle);
}

} // namespace

Physics2DWorld::Physics2DWorld(Engine& engine)
    : engine_(engine), contacts_(std::make_unique<ContactRecorder2D>()),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetContactListener(contacts_.get());
    engine.addPointerPicker(10, [this](Vec2 screen) -> GameObject* {
        Collider2D* c = pickAtScreen(screen);
        return c ? &c->gameObject() : nullptr;
    });
}

Physics2DWorld::~Physics2DWorld() {
    // Components that outlive the world (the engine tears scenes down first, so normally none) forget it.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->rb_ = nullptr;
        // The Box2D bodies and fixtures themselves are freed with world_, so here the pointers are
        // just cleared.
        c->body_ = c->fixedBody_ = nullptr;
        c->fixtures_.clear();
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    world_->SetContactListener(nullptr);
}

Vec2 Physics2DWorld::gravity() const {
    return toVec(world_->GetGravity());
}
void Physics2DWorld::setGravity(Vec2 g) {
    // One bad component rejects the whole vector; x is not taken over without y.
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
        Log::warn("Physics2DWorld: gravity is not a finite vector; keeping the previous gravity");
        return;
    }
    world_->SetGravity(toB2(g));
}

size_t Physics2DWorld::pendingContacts() const {
    return contacts_->events().size();
}

// --- Registration ---------------------------------------------------------------------------------------

void Physics2DWorld::addBody(Rigidbody2D& rb) {
    if (rb.world_) return;
    Transform& t = rb.transform();
    Vec3 p = t.position();
    float angle = pose2d::angleAboutZ(t.rotation());
    if (!finitePose(p, angle)) {
        Log::warn(rb.who() + ": transform is not finite; the body starts at the origin");
        // One bad value gives up x, y and the angle together, while a finite z is kept.
        p = {0, 0, std::isfinite(p.z) ? p.z : 0};
        angle = 0;
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {p.x, p.y};
    def.angle = angle;
    // Velocities set while there was no body start the new one, the angular one turned from
    // degrees into radians. They are cleared below so that they are not used a second time.
    def.linearVelocity = toB2(rb.pendingVelocity_);
    def.angularVelocity = rb.pendingAngular_ * pose2d::DegToRad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.world_ = this;
    rb.body_ = world_->CreateBody(&def);
    rb.pendingVelocity_ = {};
    rb.pendingAngular_ = 0;
    rb.applySettings();
    // The starting pose counts as already seen and written. Without this baseline teleportBodies()
    // would take it for a move, and afterStep() would have nothing to compare the first step with.
    rb.seenVersion_ = t.version();
    rb.writtenPos_ = rb.bodyPos_ = rb.frozenAt_ = {p.x, p.y};
    rb.writtenRot_ = t.rotation();
    rb.bodyAngle_ = angle;
    rb.restTimer_ = 0;
    rb.pushed_ = false;
    bodies_.push_back(&rb);
    structureDirty_ = true;
    rb.refreshMirror();
}

void Physics2DWorld::removeBody(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    // Fixtures go before the body: destroyFixtures() works through the collider's body_, and the
    // contacts that end still find their collider. The colliders stay registered and are left
    // dirty, so that a later rebuild can give them another body.
    for (Collider2D* c : rb.colliders_) {
        destroyFixtures(*c);
        c->rb_ = nullptr;
        c->body_ = nullptr;
        c->built_ = false;
        c->dirty_ = true;
    }
    rb.colliders_.clear();
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    // It comes back at rest.
    rb.pendingVelocity_ = {};
    rb.pendingAngular_ = 0;
    rb.restTimer_ = 0;
    std::erase(bodies_, &rb);
    structureDirty_ = true;
    rb.refreshMirror();
}

void Physics2DWorld::addCollider(Collider2D& c) {
    PhysicsShared::addCollider(*this, c);
}

void Physics2DWorld::removeCollider(Collider2D& c) {
    if (c.world_ != this) return;
    destroyFixtures(c);
    if (c.fixedBody_) world_->DestroyBody(c.fixedBody_);
    // The body has lost a shape, so its mass is worked out again from those that remain.
    if (c.rb_) {
        std::erase(c.rb_->colliders_, &c);
        c.rb_->applyMass();
    }
    c.rb_ = nullptr;
    c.body_ = c.fixedBody_ = nullptr;
    c.world_ = nullptr;
    c.built_ = false;
    std::erase(colliders_, &c);
    structureDirty_ = true;
    // fixed_ holds raw pointers to colliders and their transforms, so it must be made anew before
    // it is walked again.
    fixedListStale_ = true;
}

void Physics2DWorld::markDirty(Collider2D& c) {
    PhysicsShared::markDirty(*this, c);
}

// With no fixtures this does nothing, so a collider that was never built may still have a null
// body_.
void Physics2DWorld::destroyFixtures(Collider2D& c) {
    // Box2D reports the end of every touching contact of these fixtures to the recorder.
    for (b2Fixture* f : c.fixtures_)
        c.body_->DestroyFixture(f);
    c.fixtures_.clear();
}

Rigidbody2D* Physics2DWorld::bodyFor(const Collider2D& c) const {
    return PhysicsShared::bodyFor(*this, c);
}

// --- Bringing Box2D up to date ---------------------------------------------------------------------------

void Physics2DWorld::syncTransforms() {
    PhysicsShared::syncTransforms(*this);
}

void Physics2DWorld::teleportBodies() {
    for (Rigidbody2D* rb : bodies_) {
        Transform& t = rb->transform();
        if (!PhysicsShared::changedSince(t, rb->seenVersion_)) continue;
        for (Collider2D* c : rb->colliders_) {
            // Scale is baked into the fixtures, so a change calls for a rebuild and not a
            // teleport. It is checked ahead of the pose comparison, which would skip a body that
            // was scaled in place.
            Vec3 s = c->transform().lossyScale();
            if (Vec2{s.x, s.y} != c->builtScale_) markDirty(*c);
        }
        Vec2 p = t.position().xy();
        Quat q = t.rotation();
        // A write that left the pose as we wrote it (a parent's scale, the same value again) is no move.
        if (p == rb->writtenPos_ && q == rb->writtenRot_) continue;
        bool rotates = !rb->freezeRotation();
        float angle = pose2d::angleAboutZ(q);
        if (!finitePose({p.x, p.y, 0}, angle)) {
            Log::warn(rb->who() + ": transform is not finite; the body stays where it was");
            b2Vec2 bp = rb->body_->GetPosition();
            Vec3 wp = t.position();
            // Box2D's last pose is written back over the bad one. The version is read after both
            // writes, and the pose is read back from the transform, so that the comparison above
            // sees exactly what the transform will return.
            t.setPosition({bp.x, bp.y, std::isfinite(wp.z) ? wp.z : 0});
            if (rotates) t.setRotation(pose2d::rotationAboutZ(rb->body_->GetAngle()));
            rb->seenVersion_ = t.version();
            rb->writtenPos_ = t.position().xy();
            rb->writtenRot_ = t.rotation();
            continue;
        }
        b2Body* b = rb->body_;
        // SetTransform leaves the velocities alone, so a teleported body keeps its motion. With
        // frozen rotation the body's own angle stays, whatever the transform says.
        b->SetTransform(toB2(p), rotates ? angle : b->GetAngle());
        b->SetAwake(true);
        // The new place also becomes the anchor for frozen axes. With x frozen at 2 and a teleport
        // to 5, an old anchor would make afterStep() pull the body back to 2.
        rb->writtenPos_ = rb->bodyPos_ = rb->frozenAt_ = p;
        rb->writtenRot_ = q;
        rb->bodyAngle_ = b->GetAngle();
        rb->restTimer_ = 0;
    }
}

void Physics2DWorld::followFixedColliders() {
    if (fixedListStale_) {
        // In the colliders' order, which is the order Box2D has always been told of their moves.
        fixed_.clear();
        for (Collider2D* c : colliders_)
            if (!c->rb_ && c->fixedBody_) fixed_.push_back({&c->transform(), c->seenVersion_, c});
        fixedListStale_ = false;
    }
    bool moversFound = false;
    // Every step looks at every fixed collider (a course holds hundreds): from a list of their transforms,
    // so that one that did not move costs its version alone.
    for (FixedCollider& f : fixed_) {
        const uint64_t version = f.transform->version();
        if (version == f.seenVersion) continue;
        // Noted before the pose is checked, so a transform that is not finite is warned about once
        // per change and not on each sync.
        f.seenVersion = version;
        Collider2D* c = f.collider;
        // The collider keeps the version too, because a remade fixed_ list takes its starting
        // versions from there.
        c->seenVersion_ = version;
        const Transform& t = *f.transform;
        Vec3 s = t.lossyScale();
        if (Vec2{s.x, s.y} != c->builtScale_) {
            // rebuild() marks the list stale but does not touch fixed_ itself, so this loop can go
            // on; the list is remade on the next call.
            rebuild(*c);
            continue;
        }
        Vec3 p = t.position();
        // A parent that slides keeps the turn: the same rotation, to the bit, gives the angle it gave.
        const Quat q = t.rotation();
        // Compares bits and not values: 0 and -0 count as a turn, which costs just one more angle
        // calculation.
        const bool turned = std::memcmp(&q, &c->placedRotation_, sizeof(Quat)) != 0;
        float angle = turned ? pose2d::angleAboutZ(q) : c->placedAngle_;
        if (!finitePose(p, angle)) {
            Log::warn(c->who() + ": transform is not finite; the collider stays where it was");
            continue;
        }
        // Stored only once the pose has passed, so that placedRotation_ and placedAngle_ stay a
        // matching pair.
        c->placedRotation_ = q;
        c->placedAngle_ = angle;
        c->fixedBody_->SetTransform({p.x, p.y}, angle);
        // The movers are gathered at the first fixed collider that really moved and then shared by
        // the rest of the pass, so a pass without moves does not pay for them.
        if (!moversFound) {
            findMovers();
            moversFound = true;
        }
        // Must follow SetTransform, which refreshes the fixture boxes that are tested against the
        // movers.
        wakeMoversAround(*c);
    }
}

void Physics2DWorld::findMovers() {
    // The proxies' fat boxes, as the broad-phase holds them: what a query round a fixture would meet.
    struct Own {
        // Returning true lets the tree search go on, false ends it. Other fixtures' boxes may
        // overlap the query, so both the fixture and the child index must match.
        bool QueryCallback(int32 id) {
            auto* proxy = static_cast<b2FixtureProxy*>(tree.GetUserData(id));
            if (proxy->fixture != fixture || proxy->childIndex != child) return true;
            found = &tree.GetFatAABB(id);
            return false;
        }
        const b2BroadPhase& tree;
        const b2Fixture* fixture = nullptr;
        int child = 0;
        const b2AABB* found = nullptr;
    } own{world_->GetContactManager().m_broadPhase};
    movers_.clear();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                own.fixture = f;
                own.child = i;
                own.found = nullptr;
                // A proxy's fat box encloses its tight one, so a query with the tight box is sure
                // to meet the proxy looked for. The result points into the tree and is copied out
                // at once.
                own.tree.Query(&own, f->GetAABB(i));
                if (own.found)
                    movers_.push_back({toVec(own.found->lowerBound), toVec(own.found->upperBound), b});
            }
    }
}

void Physics2DWorld::wakeMoversAround(Collider2D& c) {
    // The same bodies wakeAround's query would wake, found among the few that move rather than among all
    // the fixed fixtures round the collider.
    for (b2Fixture* f : c.fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            for (const Mover& m : movers_) {
                b2AABB box;
                box.lowerBound = toB2(m.lower);
                box.upperBound = toB2(m.upper);
                if (b2TestOverlap(box, f->GetAABB(i))) m.body->SetAwake(true);
            }
}

void Physics2DWorld::rebuildStructure() {
    PhysicsShared::rebuildStaleColliders(*this);
}

// Makes a collider's fixtures afresh: drop the old ones, settle which body they belong to, note
// what was built, check the size, then create shapes and wake what they may touch. Friction,
// scale, trigger flag and offset are all fixed at this point, so a change to them needs another
// call.
void Physics2DWorld::rebuild(Collider2D& c) {
    Rigidbody2D* rb = bodyFor(c);
    fixedListStale_ = true;
    // Has to run while c.body_ still names the old body, since the lines below may replace it.
    destroyFixtures(c);
    if (c.rb_ && c.rb_ != rb) {
        std::erase(c.rb_->colliders_, &c);
        c.rb_->applyMass();
    }
    Transform& t = c.transform();
    if (rb) {
        // A collider that joins a Rigidbody2D gives up its own static body; its fixtures are
        // already gone from it.
        if (c.fixedBody_) {
            world_->DestroyBody(c.fixedBody_);
            c.fixedBody_ = nullptr;
        }
        if (c.rb_ != rb) rb->colliders_.push_back(&c);
        c.body_ = rb->body_;
    } else {
        Vec3 p = t.position();
        Quat q = t.rotation();
        float angle = pose2d::angleAboutZ(q);
        if (!finitePose(p, angle)) {
            Log::warn(c.who() + ": transform is not finite; the collider is placed at the origin");
            p = {};
            q = {};
            angle = 0;
        }
        c.placedRotation_ = q;
        c.placedAngle_ = angle;
        if (!c.fixedBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {p.x, p.y};
            def.angle = angle;
            c.fixedBody_ = world_->CreateBody(&def);
        } else {
            c.fixedBody_->SetTransform({p.x, p.y}, angle);
        }
        c.body_ = c.fixedBody_;
    }
    c.rb_ = rb;
    // Cleared even if the size turns out unusable below, so such a collider is not tried again
    // until something marks it dirty or its scale changes.
    c.dirty_ = false;
    c.built_ = true;
    Vec3 s3 = t.lossyScale();
    Vec2 scale{s3.x, s3.y};
    c.builtScale_ = scale;
    bool onChild = rb && &rb->gameObject() != &c.gameObject();
    // For a child the gap between the two versions is kept, so a change that raises both alike
    // does not show: 12 and 7 give 5, and so do 13 and 8.
    c.seenVersion_ = onChild ? t.version() - rb->transform().version() : t.version();
    if (onChild) hasChildColliders_ = true;

    std::string problem = c.sizeProblem(scale);
    if (!problem.empty()) {
        // The same problem is logged once; a different text, or the same one after a good build,
        // is logged again.
        if (problem != c.lastProblem_)
            Log::warn(c.who() + ": " + problem +
                      " is not a usable size; the collider stays out of the world");
        c.lastProblem_ = problem;
        // The old fixtures are already destroyed, so the body's mass must be worked out without
        // them.
        if (rb) rb->applyMass();
        return;
    }
    c.lastProblem_.clear();

    Collider2D::Placement at;
    // A circle stays a circle under uneven scale and takes the larger axis, sign ignored: a scale
    // of (2, -3) gives 3.
    at.radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!onChild) {
        // On the body's own object only the scale is needed, as Box2D applies position and angle
        // through the body.
        at.m00 = scale.x;
        at.m11 = scale.y;
    } else {
        // Local points of the child's object, through its world matrix, into the body's frame.
        Mat4 m = t.localToWorld();
        // Box2D's pose is used and not the transform's, so a teleport still waiting to be applied
        // would end up in the child's offset.
        b2Vec2 bp = c.body_->GetPosition();
        float ba = c.body_->GetAngle(), cs = std::cos(ba), sn = std::sin(ba);
        float a00 = m.at(0, 0), a01 = m.at(0, 1), a10 = m.at(1, 0), a11 = m.at(1, 1);
        float tx = m.at(0, 3) - bp.x, ty = m.at(1, 3) - bp.y;
        // Multiplies by the inverse of the body's rotation. With the body at (1, 0) turned by 90
        // degrees and the child at (1, 2), tx is 0 and ty is 2, which gives t = (2, 0): two units
        // along the body's own x axis.
        at.m00 = cs * a00 + sn * a10;
        at.m01 = cs * a01 + sn * a11;
        at.m10 = -sn * a00 + cs * a10;
        at.m11 = -sn * a01 + cs * a11;
        at.t = {cs * tx + sn * ty, -sn * tx + cs * ty};
    }
    b2FixtureDef def;
    def.friction = c.material_.friction;
    def.restitution = c.material_.bounciness;
    def.restitutionThreshold = bounceThreshold;
    def.isSensor = c.trigger_;
    // A trigger adds no mass to its body; solid shapes weigh by their area.
    def.density = c.trigger_ ? 0.0f : 1.0f;
    // ContactRecorder2D::colliderOf reads this pointer back, so each fixture must carry its
    // collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    FixtureSink sink(*c.body_, def, c.fixtures_);
    c.makeShapes(at, sink);
    if (rb) rb->applyMass();
    // Comes last because it reads the boxes of the fixtures just made.
    wakeAround(c);
}

void Physics2DWorld::wakeAround(Collider2D& c) {
    // Box2D only updates contacts of awake bodies: whatever the new shape lands on must look again.
    if (c.rb_) {
        c.body_->SetAwake(true);
        return;
    }
    // A fixed collider has no awake body of its own to start new contacts, so the bodies whose
    // boxes it meets are woken instead. Returning true keeps the query going through all of them.
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f : c.fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            world_->QueryAABB(&waker, f->GetAABB(i));
}

// --- Stepping -------------------------------------------------------------------------------------------

void Physics2DWorld::fixedStep(double dt) {
    // The sync comes first so that the step starts from the scene's present poses and shapes.
    syncTransforms();
    world_->Step(static_cast<float>(dt), velocityIterations, positionIterations);
    afterStep(static_cast<float>(dt));
}

void Physics2DWorld::afterStep(float dt) {
    const auto fx = RigidbodyConstraints2D::FreezePositionX, fy = RigidbodyConstraints2D::FreezePositionY;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        // Read and cleared before the early exit below, so a push holds off the rest rule for one
        // step and does not linger on a sleeping body.
        bool pushed = rb->pushed_;
        rb->pushed_ = false;
        if (b->GetType() == b2_staticBody || !b->IsAwake()) {
            // A body already shown as asleep is passed over without work.
            if (!rb->sleepingShown_) rb->refreshMirror();
            continue;
        }
        // The solver may shift a frozen axis, so it is put back here, ahead of the rest rule,
        // which then measures only the speed that is left. With x frozen at 2, a body pushed to
        // 2.01 at speed (0.5, 0) returns to 2 and counts as still.
        bool freezeX = hasConstraint(rb->constraints_, fx), freezeY = hasConstraint(rb->constraints_, fy);
        if (freezeX || freezeY) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            bool moved = false;
            if (freezeX) {
                moved = moved || p.x != rb->frozenAt_.x;
                p.x = rb->frozenAt_.x;
                v.x = 0;
            }
            if (freezeY) {
                moved = moved || p.y != rb->frozenAt_.y;
                p.y = rb->frozenAt_.y;
                v.y = 0;
            }
            // Skipped when nothing shifted, which saves refreshing the broad-phase boxes.
            if (moved) b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        if (b->GetType() == b2_dynamicBody) {
            float v = b->GetLinearVelocity().Length();
            float w = std::fabs(b->GetAngularVelocity()) * pose2d::RadToDeg;
            if (!pushed && v < restLinearSpeed && w < restAngularSpeed) {
                // Slow steps must follow each other without a break. At a dt of 0.02 and a
                // restTime of 0.1 the fifth one puts the body to sleep; the small tolerance keeps
                // rounding in the sum from asking for a sixth.
                rb->restTimer_ += dt;
                // Sleeping zeroes the velocity: the body reports exactly zero from here on.
                if (rb->restTimer_ >= restTime - 1e-4f) b->SetAwake(false);
            } else {
                rb->restTimer_ = 0;
            }
        }
        b2Vec2 p = b->GetPosition();
        float angle = b->GetAngle();
        // An exact comparison with the last pose taken from Box2D: a body that did not move leaves
        // its transform, and so its version, untouched.
        bool moved = toVec(p) != rb->bodyPos_;
        bool turned = angle != rb->bodyAngle_ && !rb->freezeRotation();
        if (moved || turned) {
            Transform& t = rb->transform();
            // Without a parent, local and world pose are the same, so the local setters do and no
            // conversion is needed.
            if (!t.parent()) {
                if (moved) t.setLocalPosition({p.x, p.y, t.localPosition().z});
                if (turned) t.setLocalRotation(pose2d::rotationAboutZ(angle));
            } else {
                if (moved) t.setPosition({p.x, p.y, t.position().z});
                if (turned) t.setRotation(pose2d::rotationAboutZ(angle));
            }
            // Taken after the writes, so that teleportBodies() does not read them as somebody
            // else's move.
            rb->seenVersion_ = t.version();
            rb->bodyPos_ = toVec(p);
            rb->bodyAngle_ = angle;
            // Kept apart from bodyPos_: under a parent, the position read back can differ from
            // Box2D's in the last bits. bodyPos_ is compared with Box2D, writtenPos_ with the
            // transform.
            rb->writtenPos_ = t.position().xy();
            rb->writtenRot_ = t.rotation();
        }
        // Read after the rest rule, so a body put to sleep in this step already shows zero speed.
        const b2Vec2& v = b->GetLinearVelocity();
        rb->velocityShown_ = toVec(v);
        rb->speedShown_ = v.Length();
        rb->angularVelocityShown_ = b->GetAngularVelocity() * pose2d::RadToDeg;
        rb->sleepingShown_ = !b->IsAwake();
    }
}

// --- Delivery -------------------------------------------------------------------------------------------

void Physics2DWorld::sceneUnloading() {
    contacts_->dropEvents();
}

void Physics2DWorld::sceneOpening(int) {
    // Each scene starts on a fresh world: the broad-phase numbers its nodes by the history of earlier
    // bodies, and that numbering orders the contacts the solver takes, so a match would otherwise play
    // differently (in the last bits) after another one. Replays rely on a match playing the same.
    if (!bodies_.empty() || !colliders_.empty() || world_->GetBodyCount() > 0) return;
    // Gravity lives in the b2World and has to be carried over by hand; the iteration counts and
    // rest limits are members here and stay. References taken from native() end with the old
    // world.
    const b2Vec2 gravity = world_->GetGravity();
    world_->SetContactListener(nullptr);
    world_ = std::make_unique<b2World>(gravity);
    // The recorder is kept and attached to the new world, so events still queued in it are not
    // lost by the swap.
    world_->SetContactListener(contacts_.get());
}

void Physics2DWorld::deliverContacts() {
    contacts_->deliver(this);
}

// --- Picking --------------------------------------------------------------------------------------------

Collider2D* Physics2DWorld::pickAtScreen(Vec2 screen) {
    Camera* cam = Camera::main(engine_);
    if (!cam) return nullptr;
    Ray r = cam->screenPointToRay(screen);
    Vec2 p = r.origin.xy();
    // Follows the ray to z = 0: from z = -10 with direction (0.6, 0, 0.8) the distance is 12.5,
    // which shifts x by 7.5. A ray almost parallel to the plane would divide by nearly zero, so
    // its origin is used as it is.
    if (std::fabs(r.direction.z) > 1e-6f) p = r.at(-r.origin.z / r.direction.z).xy();
    return Physics2D::overlapPoint(engine_, p, false);
}

} // namespace fb
