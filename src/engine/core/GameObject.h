#pragma once
#include "engine/base/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace fb {

class Engine;
class Scene;

/// A named object in a scene: tag, active flag, transform, children and components.
///
/// Objects are created by Engine::create (or a scene builder) and owned by their parent or their scene.
/// Activation: activeSelf() is the object's own flag; activeInHierarchy() also needs every ancestor
/// active. Changing either runs the components' awake/onEnable/onDisable as the Component lifecycle says.
/// destroy() takes effect at the end of the frame.
class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    /// Moves this object under `newParent` (nullptr: to the root of its scene). With worldPositionStays the
    /// world position, rotation and scale are kept; otherwise the local values are.
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    /// A direct child by name, or a path of names joined by "/" below this object; inactive ones included.
    GameObject* findChild(const std::string& path) const;
    /// "Root/Child/Leaf".
    std::string path() const;

    /// Adds a component. Construction arguments are forwarded. If the object is active and the scene is
    /// already open, awake and onEnable run before this returns.
    template <class T, class... A> T& addComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// The first component of type T (or derived), or nullptr.
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && c->alive()) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && c->alive()) out.push_back(p);
        return out;
    }
    /// Searches this object and its descendants (inactive ones only when includeInactive).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* p = getComponent<T>()) return p;
        for (auto& ch : children_)
            if (T* p = ch->getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* p : getComponents<T>())
            out.push_back(p);
        for (auto& ch : children_)
            ch->getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    /// A component by class name (as FB_COMPONENT declared it), or nullptr.
    Component* componentByClass(const std::string& className) const;

    Engine& engine() const { return *engine_; }
    /// The scene this object belongs to (the persistent scene after dontDestroyOnLoad).
    Scene* scene() const { return scene_; }
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    friend class Component;
    friend class Scene;
    void attach(std::shared_ptr<Component> c);
    /// Re-evaluates activeInHierarchy for this subtree and runs the hooks that follow.
    void refreshActive(bool parentActive);
    void runAwakeAndEnable();
    void runDisable();
    void setSceneRecursive(Scene* s);

    Engine* engine_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_;
};

/// Shows or hides the object behind `o`; an object that is gone (or was never set) is skipped.
inline void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

/// Shows or hides the object a component behind `c` sits on; a component that is gone is skipped.
template <class C>
requires requires(C& x) {
    x.gameObject();
}
void setActive(const Ref<C>& c, bool on) {
    if (C* x = c.get()) x->gameObject().setActive(on);
}

} // namespace fb
