#pragma once
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Collision3D.h"
#include "engine/physics3d/CylinderCollider.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

namespace fbtest {

/// Writes every 3D physics hook it receives into a list.
class ContactLog3D : public fb::Component {
    FB_COMPONENT(ContactLog3D)
public:
    struct Entry {
        std::string what;  ///< "enter", "trigger-enter", "trigger-exit"
        std::string other; ///< the other object's name
        std::string tag;
        float speed = 0;
        fb::Vec3 normal;
        bool posed = false; ///< the step's poses were already in the transforms
    };
    std::vector<Entry> entries;
    /// Deactivate whatever enters this trigger.
    bool takeEntering = false;

    void onCollisionEnter(const fb::Collision3D& c) override {
        entries.push_back(
            {"enter", c.gameObject ? c.gameObject->name() : "?", c.tag, c.speed, c.normal, posed()});
    }
    void onTriggerEnter(fb::Collider3D& other) override {
        entries.push_back({"trigger-enter", other.gameObject().name(), other.tag(), 0, {}, posed()});
        if (takeEntering) other.gameObject().setActive(false);
    }
    void onTriggerExit(fb::Collider3D& other) override {
        entries.push_back({"trigger-exit", other.gameObject().name(), other.tag(), 0, {}, posed()});
    }
    int count(const std::string& what, const std::string& other = "") const {
        int n = 0;
        for (auto& e : entries)
            if (e.what == what && (other.empty() || e.other == other)) ++n;
        return n;
    }

private:
    bool posed() const {
        auto* rb = gameObject().getComponent<fb::Rigidbody>();
        return !rb || transform().position() == rb->position();
    }
};

constexpr float PitchZ = -0.5f;

/// A unit: a disc-like cylinder along z, kept on the pitch plane and turning only about z.
inline fb::GameObject& makeUnit(fb::Engine& e, const std::string& name, fb::Vec2 at,
                                const std::string& tag = "Player") {
    auto& o = e.create(name);
    o.setTag(tag);
    o.transform().setPosition({at.x, at.y, PitchZ});
    auto& rb = o.addComponent<fb::Rigidbody>();
    rb.setMass(1);
    rb.setDrag(1);
    rb.setAngularDrag(2);
    using RC = fb::RigidbodyConstraints;
    rb.setConstraints(RC::FreezePositionZ | RC::FreezeRotationX | RC::FreezeRotationY);
    auto& c = o.addComponent<fb::CylinderCollider>();
    c.setRadius(0.5f);
    c.setHeight(0.4f);
    c.setDirection(2);
    c.setBounciness(0.5f);
    return o;
}

inline fb::GameObject& makeBall(fb::Engine& e, fb::Vec2 at, float drag = 0.9f) {
    auto& o = e.create("Ball");
    o.setTag("ball");
    o.transform().setPosition({at.x, at.y, PitchZ});
    auto& rb = o.addComponent<fb::Rigidbody>();
    rb.setMass(0.5f);
    rb.setDrag(drag);
    rb.setConstraints(fb::RigidbodyConstraints::FreezePositionZ);
    auto& c = o.addComponent<fb::SphereCollider>();
    c.setRadius(0.3f);
    c.setBounciness(0.8f);
    return o;
}

inline fb::GameObject& makeBox(fb::Engine& e, const std::string& name, fb::Vec3 centre, fb::Vec3 size,
                               const std::string& tag, bool trigger = false) {
    auto& o = e.create(name);
    o.setTag(tag);
    o.transform().setPosition(centre);
    auto& c = o.addComponent<fb::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    c.setBounciness(1);
    return o;
}

/// A 32 x 20 pitch with side walls and two goal triggers behind the goal lines.
inline void makePitch(fb::Engine& e) {
    makeBox(e, "Top", {0, 10.5f, PitchZ}, {34, 1, 2}, "wall");
    makeBox(e, "Bottom", {0, -10.5f, PitchZ}, {34, 1, 2}, "wall");
    makeBox(e, "Left", {-16.5f, 0, PitchZ}, {1, 22, 2}, "wall");
    makeBox(e, "Right", {16.5f, 0, PitchZ}, {1, 22, 2}, "wall");
    makeBox(e, "PlayerGoal", {-15.5f, 0, PitchZ}, {1, 6, 2}, "playerGoalTrigger", true);
    makeBox(e, "OpponentGoal", {15.5f, 0, PitchZ}, {1, 6, 2}, "opponentGoalTrigger", true);
}

/// Camera above the pitch, looking along +z at it.
inline fb::GameObject& makeCamera(fb::Engine& e) {
    auto& cam = e.create("MainCamera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -30});
    auto& c = cam.addComponent<fb::Camera>();
    c.orthographic = false;
    c.fieldOfView = 60;
    return cam;
}

/// The pitch, a ball at the centre, five units a side and the camera.
inline void makeMatch(fb::Engine& e) {
    makePitch(e);
    makeCamera(e);
    makeBall(e, {0, 0});
    const fb::Vec2 spots[5] = {{-13, 0}, {-8, 4}, {-8, -4}, {-3, 2}, {-3, -2}};
    for (int i = 0; i < 5; ++i) {
        // Appended rather than "P" + ...: GCC 12 warns of a false overlap (-Wrestrict) in the latter.
        makeUnit(e, std::string("P").append(std::to_string(i)), spots[i], "Player");
        makeUnit(e, std::string("O").append(std::to_string(i)), {-spots[i].x, spots[i].y}, "Opponent");
    }
}

inline fb::Rigidbody& body3(fb::Engine& e, const std::string& name) {
    return *e.find(name)->getComponent<fb::Rigidbody>();
}

} // namespace fbtest
