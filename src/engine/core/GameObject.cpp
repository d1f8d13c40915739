/*
 * Implements the object tree's links, its active state and the component lifecycle hooks that
 * follow from it. Activation and reparenting both end in refreshActive, which recomputes the
 * effective state down the subtree and runs the awake/enable or disable hooks where it flipped.
 * attach runs the same creation steps for one new component. Flags on each component record which
 * hooks have run, so reentrant changes don't repeat them, and no hook runs from here while a scene
 * is being built.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Snapshot.h"

#include <algorithm>

namespace fb {

// A component yields its owner's path, so the result doesn't tell the two apart; null gives JSON
// null.
nlohmann::json objectPathJson(const Object* o) {
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<const GameObject*>(o)) return g->path();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject().path();
    return nullptr;
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string t) {
    tag_ = std::move(t);
    ++engine_->activityGen_; // "MainCamera" picks the main camera
}

void GameObject::attach(std::shared_ptr<Component> c) {
    // A creation step may destroy this very object; keep it in memory until the hooks are done.
    auto keep = shared_from_this();
    c->object_ = this;
    components_.push_back(c);
    engine_->structureChanged();
    // The component stays un-awoken here; runAwakeAndEnable catches up once the object becomes
    // active.
    if (engine_->building() || !activeInHierarchy_ || !scene_) return;
    // Set before the call: if awake() switches the object off and on again, the nested pass must
    // not awake it twice.
    c->awoken_ = true;
    c->awake();
    if (c->alive() && c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
    engine_->queueStart(*c);
}

// Under an inactive parent only the object's own flag changes: the effective state stays false and
// no hooks run.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    bool was = activeInHierarchy_;
    // Must precede the assignment below, as noteEligibility records the state before the change.
    if (was != now)
        for (auto& c : components_)
            engine_->noteEligibility(*c);
    activeInHierarchy_ = now;
    if (was != now && !engine_->building() && scene_ && alive()) {
        if (now)
            runAwakeAndEnable();
        else
            runDisable();
    }
    // Copy: hooks may reparent children.
    Snapshot<std::shared_ptr<GameObject>, 16> kids(children_);
    // Passes the member rather than `now`, since a hook above may have toggled this object again.
    for (auto& ch : kids)
        ch->refreshActive(activeInHierarchy_);
}

void GameObject::runAwakeAndEnable() {
    auto keep = shared_from_this();
    // Iterates over a copy because hooks may attach components, which go through attach's own
    // steps.
    Snapshot<std::shared_ptr<Component>, 16> comps(components_);
    for (auto& c : comps) {
        if (!c->alive() || !activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (c->alive() && c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->onEnable();
        }
        if (!c->started_) engine_->queueStart(*c);
    }
}

void GameObject::runDisable() {
    engine_->scheduler().stopAllOn(*this);
    Snapshot<std::shared_ptr<Component>, 16> comps(components_);
    for (auto& c : comps) {
        // Pairs each onDisable with an earlier onEnable; a component that was never enabled gets
        // neither.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        FB_ASSERT(p != this,
                  "setParent would make an object its own ancestor; pick a parent outside its subtree");
    // World values depend on the old parent chain, so they are read before relinking.
    Vec3 wp = transform_.position();
    Quat wr = transform_.rotation();
    Vec3 ws = transform_.lossyScale();

    std::shared_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
        // Holds ownership while the object is in no list; erasing the entry could otherwise free
        // it.
        self = *it;
        sib.erase(it);
    } else if (scene_) {
        self = scene_->removeRoot(this);
    }
    FB_ASSERT(self, "object is not owned by a scene or parent; create objects with Engine::create");
    parent_ = newParent;
    transform_.invalidateWorld();
    engine_->structureChanged();
    if (newParent) {
        newParent->children_.push_back(self);
        if (newParent->scene_ != scene_) setSceneRecursive(newParent->scene_);
    } else {
        Scene* target = scene_ ? scene_ : engine_->activeScene();
        target->addRoot(self);
    }
    if (worldPositionStays) {
        transform_.setPosition(wp);
        transform_.setRotation(wr);
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scale of 4 gives local 0.5; a zero parent scale keeps the
        // world value.
        auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    // Runs last so that hooks see the new parent and scene.
    refreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_)
        ch->setSceneRecursive(s);
}

// For "Panel/Button", a "Panel" lacking "Button" doesn't end the search: later siblings of that
// name are tried too. Inactive children count.
GameObject* GameObject::findChild(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& ch : children_) {
        if (ch->name_ != head || !ch->alive()) continue;
        if (slash == std::string::npos) return ch.get();
        if (GameObject* g = ch->findChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* GameObject::componentByClass(const std::string& className) const {
    for (auto& c : components_)
        if (c->alive() && className == c->className()) return c.get();
    return nullptr;
}

} // namespace fb
