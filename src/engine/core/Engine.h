#pragma once
#include "engine/base/Assert.h"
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
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace fb {

class Camera;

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
/// Opening a scene: systems' sceneUnloading → the old scene torn down → systems' sceneOpening → the
/// builder → awake and start of the new objects → destroys asked for meanwhile → systems' sceneOpened.
///
/// Not thread-safe: everything runs on the main thread. Several engines may live in one process (tests).
class Engine {
public:
    explicit Engine(std::unique_ptr<Profile> profile);
    /// The engine running a frame or opening a scene, else the last one that did or was made (the one
    /// EngineLocal statics answer for); nullptr once that one is gone.
    static Engine* current();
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
    /// The same, calling `beforeBuild` once the old scene is gone and the systems' sceneOpening hooks
    /// have run, just before the builder (a replay puts the recorded start back there).
    bool openScene(int buildIndex, const std::function<void()>& beforeBuild);
    bool hasPendingLoad() const { return pendingLoad_.has_value(); }
    /// While held, a scene asked for by loadScene waits (hasPendingLoad) instead of opening: a replay
    /// stops where its match began to close and never opens the scene that came next. openScene still
    /// opens at once; let go, a request still pending opens at the end of the next frame.
    void holdSceneLoads(bool hold) { holdLoads_ = hold; }
    bool sceneLoadsHeld() const { return holdLoads_; }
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
        visitObjects([&](GameObject& o) {
            if (!found && (includeInactive || o.activeInHierarchy())) found = o.getComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        visitObjects([&](GameObject& o) {
            if (includeInactive || o.activeInHierarchy())
                for (T* c : o.getComponents<T>())
                    out.push_back(c);
            return true;
        });
        return out;
    }
    /// Live components whose class name is `className` (inactive objects included).
    std::vector<Component*> findComponentsByClass(const std::string& className) const;
    /// The components of class `className` (as FB_COMPONENT names it) in the open scenes, in the order of
    /// forEachObject, inactive and not yet started ones included; test alive() before use. Kept between
    /// frames and brought up to date when objects or components come and go.
    ///
    /// Hazard: the list is rebuilt by the next call after the hierarchy changes; do not hold it across
    /// calls that may create, destroy or reparent objects.
    const std::vector<Component*>& componentsOfClass(std::string_view className) const;
    /// The camera Camera::main answers, remembered until cameras, their objects' activity or tags change.
    Camera* mainCamera() const;
    /// Every object of the active scene and of the persistent scene, parents before children. `fn` may
    /// change the hierarchy (each object's children are taken before they are visited).
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

    // --- Frame loop ---
    /// Runs one frame of `unscaledSeconds` (headless runs pass exactly 1/60).
    void tick(double unscaledSeconds);
    /// Runs frames of 1/60 s.
    void runFrames(int frames);
    /// Runs 1/60 s frames until `seconds` of unscaled time have passed.
    void runSeconds(double seconds);
    static constexpr double HeadlessFrame = 1.0 / 60.0;
    /// One fixed step as tick runs it: fixedUpdate of the live components, every system's fixedStep, then
    /// the contact and trigger hooks. Benchmarks time it alone; games let tick call it. Outside a frame it
    /// counts as a frame of its own (destroys wait for its end), without time passing.
    void runFixedStep();
    bool inFrame() const { return inFrame_; }
    /// How many components the last phase lists held (fixed, update, late): the ones a frame walks.
    struct PhaseListSizes {
        size_t fixed = 0, update = 0, late = 0;
    };
    PhaseListSizes phaseListSizes() const {
        return {fixedList_.size(), updateList_.size(), lateList_.size()};
    }
    /// When set, each tick() first asks it, with the frame's length: returning true means it has dealt
    /// with the frame (an instant replay paces the match itself, calling tick() again, which then runs
    /// as usual); false lets the frame run. Not asked again from inside its own call.
    std::function<bool(double unscaledSeconds)> frameHook;
    /// While held, the components of objects that live across scenes get no fixedUpdate, update or
    /// lateUpdate (an instant replay plays the match again without them moving on twice).
    void holdPersistent(bool hold) { holdPersistent_ = hold; }
    /// Whether they are held: services that live across scenes take no requests meanwhile.
    bool persistentHeld() const { return holdPersistent_; }

    // --- Services ---
    Time& time() { return time_; }
    Input& input() { return input_; }
    DeviceServices& device() { return device_; }
    Profile& profile() { return *profile_; }
    /// Puts `profile` in place of the stored profile and hands the old one back (an instant replay plays
    /// on a throw-away one). Components read engine().profile() each time, so they follow at once.
    std::unique_ptr<Profile> swapProfile(std::unique_ptr<Profile> profile);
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
    /// while held, onPointerUp on release. The 2D and 3D worlds' pickers pass through trigger volumes:
    /// a pointer picks what a finger can touch.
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
    using SystemList = std::vector<EngineSystem*>;
    void addSystem(std::type_index t, std::unique_ptr<EngineSystem> s);
    /// The system list as it stands: a hook may bring up a new system while the engine walks the list,
    /// which then joins from the next pass (adding makes a new list; holders keep the old one).
    std::shared_ptr<const SystemList> systemsNow() const { return systemOrder_; }
    void runPendingStarts();
    void queueStart(Component& c);
    /// Pre-order walk without copies, for lookups whose `fn` leaves the hierarchy alone; `fn` returns
    /// false to stop.
    template <class Fn> void visitObjects(Fn&& fn) const {
        for (Scene* s : {active_.get(), persistent_.get()})
            if (s)
                for (const auto& r : s->roots())
                    if (!visitTree(*r, fn)) return;
    }
    template <class Fn> static bool visitTree(GameObject& o, Fn& fn) {
        if (!o.alive()) return true;
        if (!fn(o)) return false;
        for (const auto& ch : o.children())
            if (!visitTree(*ch, fn)) return false;
        return true;
    }

    // --- Live components ---
    enum class Phase : uint8_t { Fixed, Update, Late };
    /// Objects or components came or went, or moved in the tree: lists are rebuilt when next needed.
    void structureChanged() { ++structureGen_; }
    /// A component's eligibility for the phases (enabled, object active) is about to change; remembers
    /// what it was when the running phase began, so the phase calls exactly the components that were
    /// eligible then and still are.
    void noteEligibility(Component& c);
    void refreshIndex() const;
    /// `c` may join or leave a phase list: it is looked at when the next phase begins.
    void notePhaseChange(Component& c);
    void refreshPhaseLists();
    void runPhase(Phase phase);
    void processDestroys();
    void destroyNow(GameObject& o);
    void teardownScene(Scene& s);
    void dispatchPointer();
    void pointerHooks(GameObject& target, void (Component::*hook)());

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
    std::vector<Ref<Component>> startSpare_;
    std::map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::shared_ptr<const SystemList> systemOrder_ = std::make_shared<const SystemList>();

    uint64_t structureGen_ = 1;
    mutable uint64_t indexGen_ = 0;
    /// Every component of the open scenes in forEachObject order, and the same by class name.
    mutable std::vector<Component*> order_;
    mutable std::unordered_map<std::string_view, std::vector<Component*>> byClass_;
    /// Components that take the phase's hook (started, enabled, object active, and the class has the
    /// hook), in walk order; brought up to date only when a phase begins: from scratch after the
    /// hierarchy changed, else for the components noted in phaseChanged_.
    std::vector<Component*> fixedList_, updateList_, lateList_;
    uint64_t phaseListsGen_ = 0;
    /// Components whose place in the phase lists may have changed since they were last brought up to
    /// date; read only while the hierarchy has not changed meanwhile (else they may be gone).
    std::vector<Component*> phaseChanged_;
    uint64_t phaseMark_ = 1;   ///< a component is in phaseChanged_ while its phaseMark_ equals this
    uint64_t phase_ = 0;       ///< serial of the running (or last) phase
    uint64_t activityGen_ = 0; ///< bumped by enable, activation and tag changes
    mutable Camera* mainCamera_ = nullptr;
    mutable uint64_t mainCameraIndexGen_ = 0, mainCameraActivityGen_ = ~uint64_t{0};
    std::vector<Component*> pointerScratch_;
    std::vector<std::pair<int, PointerPicker>> pickers_;
    Ref<GameObject> pointerTarget_;
    bool pointerOverUi_ = false;
    bool building_ = false;
    bool opening_ = false; ///< openScene is running the creation and start steps
    bool inFrame_ = false;
    bool inFrameHook_ = false;
    bool holdPersistent_ = false;
    bool holdLoads_ = false;
};

} // namespace fb
