#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/TestEngine.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

namespace fbtest {

/// Writes every physics hook it receives into a list, with what it was told.
class ContactLog : public fb::Component {
    FB_COMPONENT(ContactLog)
public:
    struct Entry {
        std::string what;  ///< "enter", "exit", "trigger-enter", "trigger-exit"
        std::string other; ///< the other object's name
        std::string tag;
        float speed = 0;
        fb::Vec2 normal;
        bool worldLocked = false; ///< Box2D was inside its step when the hook ran
        uint64_t step = 0;
    };
    std::vector<Entry> entries;
    /// Deactivate the object that enters this trigger (a pocket).
    bool takeEntering = false;

    void onCollisionEnter2D(const fb::Collision2D& c) override { note("enter", c); }
    void onCollisionExit2D(const fb::Collision2D& c) override { note("exit", c); }
    void onTriggerEnter2D(fb::Collider2D& other) override {
        noteTrigger("trigger-enter", other);
        if (takeEntering) other.gameObject().setActive(false);
    }
    void onTriggerExit2D(fb::Collider2D& other) override { noteTrigger("trigger-exit", other); }

    int count(const std::string& what, const std::string& other = "") const {
        int n = 0;
        for (auto& e : entries)
            if (e.what == what && (other.empty() || e.other == other)) ++n;
        return n;
    }

private:
    bool locked() { return engine().system<fb::Physics2DWorld>().native().IsLocked(); }
    void note(const char* what, const fb::Collision2D& c) {
        entries.push_back({what, c.gameObject ? c.gameObject->name() : "?", c.tag, c.speed, c.normal,
                           locked(), engine().time().fixedStepCount()});
    }
    void noteTrigger(const char* what, fb::Collider2D& other) {
        entries.push_back({what,
                           other.gameObject().name(),
                           other.tag(),
                           0,
                           {},
                           locked(),
                           engine().time().fixedStepCount()});
    }
};

/// A disc body: a circle on a dynamic body sliding on the board (no gravity, damped).
inline fb::GameObject& makeDisc(fb::Engine& e, const std::string& name, fb::Vec2 at, float radius = 0.45f,
                                const std::string& tag = "WhiteDisc", float mass = 1) {
    auto& o = e.create(name);
    o.setTag(tag);
    o.transform().setPosition({at.x, at.y, 0});
    auto& rb = o.addComponent<fb::Rigidbody2D>();
    rb.setMass(mass);
    rb.setLinearDrag(1.2f);
    rb.setAngularDrag(1.5f);
    auto& c = o.addComponent<fb::CircleCollider2D>();
    c.setRadius(radius);
    c.setMaterial({0.2f, 0.8f});
    return o;
}

/// A fixed box collider.
inline fb::GameObject& makeWall(fb::Engine& e, const std::string& name, fb::Vec2 centre, fb::Vec2 size) {
    auto& o = e.create(name);
    o.setTag("Wall");
    o.transform().setPosition({centre.x, centre.y, 0});
    auto& c = o.addComponent<fb::BoxCollider2D>();
    c.setSize(size);
    c.setMaterial({0.2f, 0.6f});
    return o;
}

/// A fixed circular trigger.
inline fb::GameObject& makeTrigger(fb::Engine& e, const std::string& name, fb::Vec2 centre, float radius) {
    auto& o = e.create(name);
    o.setTag("Pocket");
    o.transform().setPosition({centre.x, centre.y, 0});
    auto& c = o.addComponent<fb::CircleCollider2D>();
    c.setRadius(radius);
    c.setTrigger(true);
    return o;
}

/// An 8 x 8 board: four walls round the origin.
inline void makeBoard(fb::Engine& e) {
    makeWall(e, "WallN", {0, 4.25f}, {9, 0.5f});
    makeWall(e, "WallS", {0, -4.25f}, {9, 0.5f});
    makeWall(e, "WallE", {4.25f, 0}, {0.5f, 9});
    makeWall(e, "WallW", {-4.25f, 0}, {0.5f, 9});
}

/// The rack: a queen at the centre, six discs round it and six more outside, touching.
inline std::vector<fb::Vec2> rackPositions() {
    std::vector<fb::Vec2> p{{0, 0}};
    const float d = 0.905f;
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 3;
        p.push_back({d * std::cos(a), d * std::sin(a)});
    }
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 3 + 3.14159265f / 6;
        p.push_back({d * 1.732f * std::cos(a), d * 1.732f * std::sin(a)});
    }
    return p;
}

/// Board, rack of 13 discs ("Disc0" is the queen) and a striker on its base line.
inline void makeCarrom(fb::Engine& e) {
    makeBoard(e);
    auto rack = rackPositions();
    for (size_t i = 0; i < rack.size(); ++i)
        makeDisc(e, "Disc" + std::to_string(i), rack[i], 0.45f,
                 i == 0 ? "QueenDisc" : (i % 2 ? "WhiteDisc" : "BlackDisc"));
    auto& s = makeDisc(e, "Striker", {0.3f, -3}, 0.5f, "PlayerDisc", 1.5f);
    s.getComponent<fb::Rigidbody2D>()->setFreezeRotation(true);
}

inline fb::Rigidbody2D& body(fb::Engine& e, const std::string& name) {
    return *e.find(name)->getComponent<fb::Rigidbody2D>();
}

} // namespace fbtest
