#pragma once
#include "engine/core/Assert.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/device/DeviceServices.h"
#include "engine/input/Input.h"
#include "engine/math/Vec2.h"
#include "engine/storage/Profile.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace fb {

/// Builds one scene: creates its objects and sets the designer values. Runs with the lifecycle held back;
/// awake/start run after it returns.
using SceneBuilder = std::function<void(Engine&)>;

/// The runtime: build list and active scene, objects, the frame loop, time, input, device services, the
/// stored profile and the plug-in systems (physics, rendering, audio, UI).
///
/// Frame order (tick): input applied → pointer hooks → systems' beginFrame → pending start() calls →
/// fixed steps (0.02 s of scaled time each, as many as the frame's scaled time needs, none at time scale
/// 0; each step: fixedUpdate, physics step, contact/trigger hooks) → pending start() calls → update() →
/// delayed calls → timed sequences → lateUpdate() → systems' endFrame (drawing) → end-of-frame
/// sequences → destroys → a requested scene load.
///
/// Not thread-safe: everything runs on the main thread. Several engines may live in one process (tests).
class Engine {
public:
    explicit Engine(std::unique_ptr<Profile> profile);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Build list ---
    /// Appends a scene; its build index is the number of scenes added before it.
    int addScene(const std::string& name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    /// Build index of a scene name, or -1.
    int sceneIndex(const std::string& name) const;
    const std::string& sceneName(int index) const;

    // --- Loading ---
    /// Asks for a scene; it opens at the end of the current frame (or at once between frames). Unknown
    /// indices or names are logged and ignored. Background loads behave the same and complete before the
    /// next frame.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    void reloadActiveScene();
    /// Opens a scene now: tears down the active one (surviving objects stay), builds the new one, runs
    /// awake and start. Not to be called from inside a frame (use loadScene there).
    bool openScene(int buildIndex);
    bool hasPendingLoad() const { return pendingLoad_.has_value(); }
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }

    // --- Objects ---
    /// A new active object at the root of the active scene, or under `parent`.
    GameObject& create(const std::string& name, GameObject* parent = nullptr);
    /// A copy of `source` and its subtree, components copied; references inside the copied subtree are
    /// pointed at the copies. The copy is placed under `parent` (or at the root), keeping local values.
    GameObject& instantiate(const GameObject& source, GameObject* parent = nullptr);
    /// Destroys at the end of the frame (between frames: at once, or once an opening scene has run its
    /// creation and start steps).
    void destroy(GameObject& o);
    void destroy(Component& c);
    /// Keeps a root object (and its subtree) alive across scene loads.
    void dontDestroyOnLoad(GameObject& o);

    /// An active object by name or by path ("Canvas/Panel/Button"), or nullptr.
    GameObject* find(const std::string& pathOrName) const;
    /// An object by path from a root, active or not.
    GameObject* findPath(const std::string& path) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (!found && (includeInactive || o.activeInHierarchy())) found = o.getComponent<T>();
        });
        return found;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            if (includeInactive || o.activeInHierarchy())
                for (T* c : o.getComponents<T>())
                    out.push_back(c);
        });
        return out;
    }
    /// Live components whose class name is `className` (inactive objects included).
    std::vector<Component*> findComponentsByClass(const std::string& className) const;
    /// Every object of the active scene and of the persistent scene, parents before children.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

    // --- Frame loop ---
    /// Runs one frame of `unscaledSeconds` (headless runs pass exactly 1/60).
    void tick(double unscaledSeconds);
    /// Runs frames of 1/60 s.
    void runFrames(int frames);
    /// Runs 1/60 s frames until `seconds` of unscaled time have passed.
    void runSeconds(double seconds);
    static constexpr double HeadlessFrame = 1.0 / 60.0;
    bool inFrame() const { return inFrame_; }

    // --- Services ---
    Time& time() { return time_; }
    Input& input() { return input_; }
    DeviceServices& device() { return device_; }
    Profile& profile() { return *profile_; }
    Scheduler& scheduler() { return scheduler_; }

    // --- Systems ---
    /// The engine's one system of type T, made on first use.
    template <class T> T& system() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        addSystem(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <class T> T* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- Pointer routing ---
    /// A picker answers which object the primary pointer is over (UI first: lower priority asks first).
    /// The engine sends onPointerDown to that object's components on press, onPointerDrag every frame
    /// while held, onPointerUp on release.
    using PointerPicker = std::function<GameObject*(Vec2 screen)>;
    void addPointerPicker(int priority, PointerPicker picker);
    /// Whether the pointer went down over something a picker with priority < 0 (the UI) claimed.
    bool pointerOverUi() const { return pointerOverUi_; }

    // --- Frame capture ---
    /// Set by the renderer: writes the current frame to a PNG. Returns false with `error` set when it
    /// cannot (no renderer, no display).
    std::function<bool(const std::string& path, std::string& error)> screenshotHandler;

    /// True while a scene builder runs (the lifecycle is held back).
    bool building() const { return building_; }

private:
    friend class GameObject;
    friend class Component;
    void addSystem(std::type_index t, std::unique_ptr<EngineSystem> s);
    /// A copy of the system list: a hook may bring up a new system while the engine walks the list.
    std::vector<EngineSystem*> systemsNow() const { return systemOrder_; }
    void runPendingStarts();
    void queueStart(Component& c);
    void collectLive(std::vector<Component*>& out) const;
    void processDestroys();
    void destroyNow(GameObject& o);
    void teardownScene(Scene& s);
    void dispatchPointer();

    std::unique_ptr<Profile> profile_;
    Time time_;
    Input input_;
    DeviceServices device_;
    Scheduler scheduler_;
    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<BuildEntry> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> pendingLoad_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<Ref<Component>> startQueue_;
    std::map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;
    std::vector<std::pair<int, PointerPicker>> pickers_;
    Ref<GameObject> pointerTarget_;
    bool pointerOverUi_ = false;
    bool building_ = false;
    bool opening_ = false; ///< openScene is running the creation and start steps
    bool inFrame_ = false;
};

} // namespace fb
