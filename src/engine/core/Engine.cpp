/*
 * Drives a running game: it opens scenes from a build list, owns the tree of objects and steps
 * every frame. One tick takes input, runs waiting starts, then fixed steps, update, delayed calls,
 * sequences and late update, and finishes with queued destroys and then a queued scene load. Hooks
 * can ask for changes at any moment, so destroys, loads and starts go into queues that are emptied
 * at fixed points. Changes to the tree or to a component's activity only mark the class index, the
 * main camera and the phase lists as stale; the next reader rebuilds them. Objects live in the
 * active scene, torn down at each opening, or in the persistent one, which lasts as long as the
 * engine.
 */
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"

#include "engine/core/Camera.h"
#include "engine/core/Snapshot.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <unordered_map>

namespace fb {

namespace {
// The engine constructed, opened or ticked last. With several engines in one process this moves to
// whichever is being run, so per-engine lookups follow it.
const Engine* currentEngine = nullptr;
} // namespace

// Hands out the address only as an identity, which is why it is untyped; it is null while no
// engine is current.
const void* detail::currentEngineKey() {
    return currentEngine;
}

// The cast is valid because the pointer is only ever set from non-const members of Engine.
Engine* Engine::current() {
    return const_cast<Engine*>(currentEngine);
}

// Both first scenes carry build index -1, so they match no entry of the build list and
// reloadActiveScene ignores them. The \"Untitled\" scene gives create() a place for root objects
// before any scene is opened.
Engine::Engine(std::unique_ptr<Profile> profile)
    : profile_(std::move(profile)), scheduler_(time_),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    FB_ASSERT(profile_, "Engine needs a profile; open one with Profile::open (\":memory:\" for tests)");
    currentEngine = this;
    active_ = std::make_unique<Scene>("Untitled", -1);
}

Engine::~Engine() {
    // The objects torn down below find their fellows (EngineLocal) in this engine.
    const Engine* before = currentEngine == this ? nullptr : currentEngine;
    // Set for the whole teardown, because onDisable and onDestroy hooks run in it. Afterwards the
    // engine that was current comes back, or null when it was this one.
    currentEngine = this;
    // The handler may own a window whose renderer is one of our systems: release it while they all exist,
    // and from a moved-out copy, since its destruction may assign to the member.
    {
        auto handler = std::move(screenshotHandler);
        screenshotHandler = nullptr;
    }
    if (active_) teardownScene(*active_);
    teardownScene(*persistent_);
    // The ordered list holds plain pointers to what systems_ owns, so it is emptied first; a
    // systemsNow() call during the clearing then finds no freed system.
    systemOrder_ = std::make_shared<const SystemList>();
    systems_.clear();
    currentEngine = before;
}

// --- Build list ------------------------------------------------------------------------------------------

int Engine::addScene(const std::string& name, SceneBuilder builder) {
    // sceneIndex returns the first match, so a second scene of the same name could never be
    // reached by name.
    FB_ASSERT(sceneIndex(name) < 0,
              "a scene of this name is already in the build list; scene names are unique");
    buildList_.push_back({name, std::move(builder)});
    return static_cast<int>(buildList_.size()) - 1;
}

int Engine::sceneIndex(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Engine::sceneName(int index) const {
    FB_ASSERT(index >= 0 && index < sceneCount(), "scene index out of the build list");
    return buildList_[static_cast<size_t>(index)].name;
}

// --- Loading -------------------------------------------------------------------------------------------

void Engine::loadScene(int buildIndex) {
    // A bad index is logged and leaves the running scene as it is, since it may come from game
    // data; sceneName asserts instead.
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("loadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    // Opening a scene frees the objects whose hooks may be running, so inside a frame, or while
    // loads are held, only the index is noted. There is one slot: of two requests in a frame, the
    // later one wins.
    if (inFrame_ || holdLoads_)
        pendingLoad_ = buildIndex;
    else
        openScene(buildIndex);
}

void Engine::loadScene(const std::string& name) {
    int i = sceneIndex(name);
    if (i < 0) {
        Log::error("loadScene: no scene named \"" + name + "\" in the build list");
        return;
    }
    loadScene(i);
}

// Does nothing for a scene that is not from the build list (index -1).
void Engine::reloadActiveScene() {
    if (active_ && active_->buildIndex() >= 0) loadScene(active_->buildIndex());
}

bool Engine::openScene(int buildIndex) {
    return openScene(buildIndex, {});
}

// Replaces the active scene in a fixed order: systems hear of the unloading, the old objects go,
// systems hear of the opening, `beforeBuild` runs, the builder fills the new scene, then awakes,
// starts and queued destroys follow. Systems hear sceneOpened last, when the scene is complete.
// Returns false, with nothing changed in the scene, when the index is out of range.
bool Engine::openScene(int buildIndex, const std::function<void()>& beforeBuild) {
    FB_ASSERT(!inFrame_, "openScene inside a frame; call loadScene, which opens it at the end of the frame");
    currentEngine = this;
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("openScene: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    // Any waiting request is dropped, whichever scene it named; otherwise the end of the next tick
    // would open a scene again. tick passes the index by value, so clearing the slot here does not
    // disturb it.
    pendingLoad_.reset();
    auto systems = systemsNow();
    for (auto* s : *systems)
        s->sceneUnloading();
    // Only the active scene goes; objects moved to the persistent scene by dontDestroyOnLoad stay
    // alive across the opening.
    if (active_) teardownScene(*active_);
    startQueue_.clear();
    // A press held across the change of scene ends here: its object gets no further drag or
    // release.
    pointerTarget_.reset();
    auto opening = systemsNow();
    for (auto* s : *opening)
        s->sceneOpening(buildIndex);
    if (beforeBuild) beforeBuild();
    const auto& entry = buildList_[static_cast<size_t>(buildIndex)];
    active_ = std::make_unique<Scene>(entry.name, buildIndex);
    structureChanged();
    time_.levelStart_ = time_.time_;

    building_ = true;
    entry.builder(*this);
    building_ = false;

    // Every creation step of the scene, then every start step. Destroys asked for meanwhile (a second
    // keep-alive guard removing itself) wait until both are done, so no hook runs on a freed object.
    std::vector<Ref<GameObject>> objs;
    // The list is complete before the first hook runs, with each parent ahead of its children.
    // Objects created by an awake are therefore not in it, and held Refs rather than pointers let
    // entries that have gone be skipped.
    for (auto& r : active_->roots()) {
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            objs.emplace_back(&o);
            for (auto& ch : o.children())
                walk(*ch);
        };
        walk(*r);
    }
    opening_ = true;
    // Activity is tested just before each object's turn, so one that an earlier awake switched off
    // or asked to destroy is passed over.
    for (auto& ref : objs)
        if (GameObject* o = ref.get(); o && o->activeInHierarchy() && !o->destroyRequested())
            o->runAwakeAndEnable();
    runPendingStarts();
    opening_ = false;
    // Runs after opening_ is cleared, so a destroy asked for by one of these onDestroy hooks is
    // carried out at once when no frame is running.
    processDestroys();
    auto opened = systemsNow();
    for (auto* s : *opened)
        s->sceneOpened();
    return true;
}

void Engine::teardownScene(Scene& s) {
    // A copy, because destroyNow takes each root out of the scene's own list while this loop runs.
    auto roots = s.roots();
    for (auto& r : roots)
        destroyNow(*r);
}

// --- Objects -------------------------------------------------------------------------------------------

GameObject& Engine::create(const std::string& name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(*this, name);
    GameObject& ref = *o;
    structureChanged();
    if (parent) {
        ref.scene_ = parent->scene_;
        ref.parent_ = parent;
        parent->children_.push_back(std::move(o));
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        ref.scene_ = active_.get();
        active_->addRoot(std::move(o));
    }
    return ref;
}

// Copies a subtree in three passes: clone objects and components while noting old-to-new pairs,
// point reflected fields at the copies, then activate. If a child's field refers to the source
// root, the copy's field ends up referring to the new root. Components and children already
// destroyed are left out.
GameObject& Engine::instantiate(const GameObject& source, GameObject* parent) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<GameObject*, const GameObject*>> made;
    // Build the copy inactive so no hook runs before every reference is pointed at the copies.
    std::function<GameObject&(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                          GameObject* under) -> GameObject& {
        GameObject& dst = create(src.name(), under);
        dst.tag_ = src.tag_;
        dst.activeSelf_ = src.activeSelf_;
        dst.activeInHierarchy_ = false;
        dst.transform_.setLocalPosition(src.transform_.localPosition());
        dst.transform_.setLocalRotation(src.transform_.localRotation());
        dst.transform_.setLocalScale(src.transform_.localScale());
        map[&src] = &dst;
        for (auto& c : src.components_) {
            if (!c->alive()) continue;
            auto cc = c->clone();
            cc->object_ = &dst;
            map[c.get()] = cc.get();
            dst.components_.push_back(std::move(cc));
        }
        made.emplace_back(&dst, &src);
        for (auto& ch : src.children_)
            if (ch->alive()) copy(*ch, &dst);
        return dst;
    };
    // Saved and put back rather than cleared, because a scene builder may call instantiate and
    // still needs the flag set afterwards.
    bool wasBuilding = building_;
    building_ = true;
    GameObject& root = copy(source, parent);
    building_ = wasBuilding;
    structureChanged();
    // Answers null for an object outside the copied subtree, which tells the field that there is
    // no copy to switch to.
    Reflection::Remap remap = [&](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    };
    for (auto& [dst, src] : made)
        for (auto& c : dst->components_)
            for (auto& [name, f] : c->reflection().fields())
                if (f.remap) f.remap(remap);
    // The first moment the copy can become active; under an inactive parent it stays inactive
    // until the parent is activated.
    root.refreshActive(parent ? parent->activeInHierarchy_ : true);
    return root;
}

// The flag makes repeated requests harmless: the object is queued once. Inside a frame or a scene
// opening it stays alive until processDestroys; otherwise it is gone when this returns.
void Engine::destroy(GameObject& o) {
    if (o.destroyRequested_) return;
    o.destroyRequested_ = true;
    pendingDestroy_.push_back(Ref<GameObject>(&o));
    if (!inFrame_ && !opening_) processDestroys();
}

void Engine::destroy(Component& c) {
    pendingComponentDestroy_.push_back(Ref<Component>(&c));
    if (!inFrame_ && !opening_) processDestroys();
}

void Engine::dontDestroyOnLoad(GameObject& o) {
    FB_ASSERT(!o.parent(), "dontDestroyOnLoad works on root objects; call it on the root of the subtree");
    if (o.scene_ == persistent_.get()) return;
    // Taking the root out hands over its ownership, so `keep` is what holds the object alive
    // between the two scenes. Null means it was not among that scene's roots, and nothing changes.
    auto keep = o.scene_ ? o.scene_->removeRoot(&o) : nullptr;
    if (!keep) return;
    // Each object stores its own scene, so the whole subtree has to be updated; runPhase compares
    // that scene when persistent objects are held.
    o.setSceneRecursive(persistent_.get());
    persistent_->addRoot(std::move(keep));
    structureChanged();
}

// Handles components first, then objects. Each queue is moved out before its loop because hooks
// may add to it: an object destroy asked for by a component's hook here is still handled in this
// call, while during a frame further component destroys wait for the next one.
void Engine::processDestroys() {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        GameObject& o = c->gameObject();
        if (c->enabledCalled_) {
            // Cleared before the hook, so whatever onDisable does cannot lead to a second
            // onDisable for the same enable.
            c->enabledCalled_ = false;
            c->onDisable();
        }
        if (c->awoken_) c->onDestroy();
        scheduler_.stopAll(*c);
        scheduler_.cancelInvoke(*c, nullptr);
        c->destroyed_ = true;
        // Frees the component unless someone else shares it, so its hooks and the scheduler
        // clean-up must come before this.
        std::erase_if(o.components_, [c](auto& p) { return p.get() == c; });
        structureChanged();
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : objs)
        if (GameObject* o = r.get()) destroyNow(*o);
}

// Works from the leaves up: children get their onDisable and onDestroy while the parent is still
// alive. The object is detached from its owner last, after its own hooks.
void Engine::destroyNow(GameObject& o) {
    auto kids = o.children_;
    for (auto& ch : kids)
        destroyNow(*ch);
    if (!o.alive()) return;
    if (o.activeInHierarchy_) o.runDisable();
    scheduler_.stopAllOn(o);
    for (auto& c : o.components_) {
        if (c->awoken_) c->onDestroy();
        scheduler_.cancelInvoke(*c, nullptr);
        c->destroyed_ = true;
    }
    o.destroyed_ = true;
    structureChanged();
    std::shared_ptr<GameObject> keep;
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&o](auto& c) { return c.get() == &o; });
        if (it != sib.end()) {
            // Shares ownership before the erase, so that dropping the list's entry does not free
            // `o` while this function still uses it.
            keep = *it;
            sib.erase(it);
        }
    } else if (o.scene_) {
        keep = o.scene_->removeRoot(&o);
    }
    // `keep` releases the object (and its components) here.
}

namespace {
void walkCopying(GameObject& o, const std::function<void(GameObject&)>& fn) {
    if (!o.alive()) return;
    fn(o);
    // Taken after fn(o), so children which fn adds to `o` are visited too, while changes to the
    // list during the descent do not disturb it. The shared pointers keep each child in memory
    // until the walk is done with it.
    Snapshot<std::shared_ptr<GameObject>, 16> kids(o.children());
    for (auto& ch : kids)
        walkCopying(*ch, fn);
}
} // namespace

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        Snapshot<std::shared_ptr<GameObject>, 16> roots(s->roots());
        for (auto& r : roots)
            walkCopying(*r, fn);
    }
}

// Splits at the first slash: \"Canvas/Menu/Play\" looks for a root \"Canvas\" and then its child
// path \"Menu/Play\". If a root of that name lacks the child, the next root of the same name is
// tried. Inactive objects are found as well, unlike with find.
GameObject* Engine::findPath(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& r : s->roots()) {
            if (r->name() != head || !r->alive()) continue;
            if (slash == std::string::npos) return r.get();
            if (GameObject* g = r->findChild(path.substr(slash + 1))) return g;
        }
    return nullptr;
}

GameObject* Engine::find(const std::string& pathOrName) const {
    if (pathOrName.find('/') != std::string::npos) {
        GameObject* g = findPath(pathOrName);
        // An inactive match ends the search with null; no other object with the same path is
        // tried.
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    GameObject* found = nullptr;
    // The walk cannot be stopped early, so `found` keeps the first match. The active scene is
    // walked before the persistent one and wins when both have the name.
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.name() == pathOrName) found = &o;
    });
    return found;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

// Matches the registered name exactly, so a derived class with its own name is not included. The
// result is a copy, which stays unchanged while the caller creates or destroys objects.
std::vector<Component*> Engine::findComponentsByClass(const std::string& className) const {
    std::vector<Component*> out;
    for (Component* c : componentsOfClass(className))
        if (c->alive() && c->gameObject().alive()) out.push_back(c);
    return out;
}

// --- Live components -----------------------------------------------------------------------------------

void Engine::refreshIndex() const {
    if (indexGen_ == structureGen_) return;
    indexGen_ = structureGen_;
    order_.clear();
    for (auto& [name, list] : byClass_)
        list.clear();
    visitObjects([&](GameObject& o) {
        for (const auto& c : o.components()) {
            c->orderIndex_ = static_cast<uint32_t>(order_.size());
            order_.push_back(c.get());
            byClass_[c->className()].push_back(c.get());
        }
        return true;
    });
}

// The reference is to the index's own list, which the next rebuild empties and refills; callers
// that change the tree while reading need a copy.
const std::vector<Component*>& Engine::componentsOfClass(std::string_view className) const {
    refreshIndex();
    static const std::vector<Component*> none;
    auto it = byClass_.find(className);
    return it == byClass_.end() ? none : it->second;
}

// A camera tagged \"MainCamera\" wins even when an untagged one comes earlier in the walk; without
// a tagged one the first usable camera is taken. The answer, null included, is kept until the
// structure or some component's activity changes.
Camera* Engine::mainCamera() const {
    refreshIndex();
    if (mainCameraIndexGen_ == indexGen_ && mainCameraActivityGen_ == activityGen_) return mainCamera_;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (Component* c : componentsOfClass(Camera::staticClassName())) {
        GameObject& o = c->gameObject();
        // As a walk of the tree finds it: the first live camera of an active object, when enabled.
        if (!c->alive() || !o.alive() || !o.activeInHierarchy() || o.getComponent<Camera>() != c ||
            !c->enabled())
            continue;
        auto* cam = static_cast<Camera*>(c);
        if (!first) first = cam;
        if (o.tag() == "MainCamera") {
            tagged = cam;
            break;
        }
    }
    mainCamera_ = tagged ? tagged : first;
    mainCameraIndexGen_ = indexGen_;
    mainCameraActivityGen_ = activityGen_;
    return mainCamera_;
}

// Keeps the state seen at the first call in a phase; later calls in that phase leave it alone. It
// has to be called before the change shows in isActiveAndEnabled, since runPhase reads the record
// as the state at the phase's beginning.
void Engine::noteEligibility(Component& c) {
    ++activityGen_;
    notePhaseChange(c);
    if (c.eligibilityPhase_ == phase_) return;
    c.eligibilityPhase_ = phase_;
    c.eligibleAtPhase_ = c.isActiveAndEnabled();
}

void Engine::notePhaseChange(Component& c) {
    // The mark moves on with each refresh of the phase lists, so a component that changes many
    // times in between is queued once.
    if (c.phaseMark_ == phaseMark_) return;
    c.phaseMark_ = phaseMark_;
    phaseChanged_.push_back(&c);
}

namespace {

/// The phase lists (LacksHook bits) a component belongs in now.
uint8_t phaseListsOf(const Component& c, bool started, uint8_t lacks) {
    if (!started || !c.alive() || !c.isActiveAndEnabled() || !c.gameObject().alive()) return 0;
    // Inverts the missing hooks into wanted lists: with only LacksFixed (1) set, ~1 & 7 gives 6,
    // the update and late lists.
    return static_cast<uint8_t>(~lacks & 7);
}

} // namespace

void Engine::refreshPhaseLists() {
    refreshIndex();
    std::vector<Component*>* lists[3] = {&fixedList_, &updateList_, &lateList_};
    const uint8_t bits[3] = {Component::LacksFixed, Component::LacksUpdate, Component::LacksLate};
    // Past a few hundred changes a fresh walk costs less than placing each one.
    const bool fresh = phaseListsGen_ != indexGen_ || phaseChanged_.size() > 256;
    if (fresh) {
        phaseListsGen_ = indexGen_;
        for (auto* l : lists)
            l->clear();
        for (Component* c : order_) {
            c->listedIn_ = phaseListsOf(*c, c->started_, c->lacksHooks_);
            for (int i = 0; i < 3; ++i)
                if (c->listedIn_ & bits[i]) lists[i]->push_back(c);
        }
    } else {
        for (Component* c : phaseChanged_) {
            const uint8_t want = phaseListsOf(*c, c->started_, c->lacksHooks_);
            if (want == c->listedIn_) continue;
            for (int i = 0; i < 3; ++i) {
                const bool has = c->listedIn_ & bits[i], wants = want & bits[i];
                if (has == wants) continue;
                auto& l = *lists[i];
                // The lists are sorted by orderIndex_, so a binary search finds the place: into
                // entries with 3, 8 and 12, a component with 10 goes before 12. This keeps the
                // same call order as a full rebuild.
                auto at = std::lower_bound(l.begin(), l.end(), c->orderIndex_,
                                           [](Component* x, uint32_t k) { return x->orderIndex_ < k; });
                if (wants)
                    l.insert(at, c);
                else if (at != l.end() && *at == c)
                    l.erase(at);
            }
            c->listedIn_ = want;
        }
    }
    phaseChanged_.clear();
    ++phaseMark_;
}

void Engine::runPhase(Phase phase) {
    // The lists stay as they are for the whole phase: what comes or goes meanwhile changes the next one.
    refreshPhaseLists();
    ++phase_;
    const std::vector<Component*>& list = phase == Phase::Fixed    ? fixedList_
                                          : phase == Phase::Update ? updateList_
                                                                   : lateList_;
    const uint8_t lacks = phase == Phase::Fixed    ? Component::LacksFixed
                          : phase == Phase::Update ? Component::LacksUpdate
                                                   : Component::LacksLate;
    // Plain pointers hold for the whole loop because a destroy asked for by a hook waits until the
    // frame ends.
    for (Component* c : list) {
        // Eligible when the phase began (started, enabled, object active) and still now.
        if (!c->started_ || !c->alive() || !c->isActiveAndEnabled()) continue;
        if (c->eligibilityPhase_ == phase_ && !c->eligibleAtPhase_) continue;
        if (!c->gameObject().alive()) continue;
        if (holdPersistent_ && c->gameObject().scene() == persistent_.get()) continue;
        if (phase == Phase::Fixed)
            c->fixedUpdate();
        else if (phase == Phase::Update)
            c->update();
        else
            c->lateUpdate();
        // The base version of a hook sets its bit when called, so a class without the hook costs
        // one call per component and then leaves the list at the next refresh.
        if (c->lacksHooks_ & lacks) notePhaseChange(*c);
    }
}

// --- Systems and pointer -------------------------------------------------------------------------------

void Engine::addSystem(std::type_index t, std::unique_ptr<EngineSystem> s) {
    // Builds a new list instead of changing the current one, since a loop over systemsNow() may be
    // running and holds the old list. Systems with equal order keep the order they were added in.
    auto order = std::make_shared<SystemList>(*systemOrder_);
    order->push_back(s.get());
    std::stable_sort(order->begin(), order->end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
    systemOrder_ = std::move(order);
    systems_[t] = std::move(s);
}

void Engine::addPointerPicker(int priority, PointerPicker picker) {
    pickers_.emplace_back(priority, std::move(picker));
    // Lower priorities are asked first, so UI pickers, which use negative numbers, come before
    // those for the world.
    std::stable_sort(pickers_.begin(), pickers_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void Engine::pointerHooks(GameObject& target, void (Component::*hook)()) {
    // The components as they were when the hooks began (a hook may add or remove some); each is held
    // until its hook returns. The scratch list is ours alone: pointer hooks do not nest.
    auto keep = target.shared_from_this();
    pointerScratch_.clear();
    for (auto& c : target.components())
        pointerScratch_.push_back(c.get());
    for (size_t i = 0; i < pointerScratch_.size(); ++i) {
        Component* c = pointerScratch_[i];
        if (c->alive() && c->isActiveAndEnabled()) (c->*hook)();
    }
}

// The press chooses a target that then receives the drags and the release, wherever the pointer
// moves. A hit by a UI picker sets pointerOverUi_ and leaves the target empty, so nothing behind
// the UI is pressed.
void Engine::dispatchPointer() {
    if (input_.mouseButtonDown(0)) {
        pointerTarget_.reset();
        pointerOverUi_ = false;
        for (auto& [prio, pick] : pickers_) {
            if (GameObject* g = pick(input_.mousePosition())) {
                if (prio < 0)
                    pointerOverUi_ = true;
                else
                    pointerTarget_ = Ref<GameObject>(g);
                break;
            }
        }
        if (GameObject* g = pointerTarget_.get()) pointerHooks(*g, &Component::onPointerDown);
    } else if (input_.mouseButton(0)) {
        if (GameObject* g = pointerTarget_.get()) pointerHooks(*g, &Component::onPointerDrag);
    }
    // Tested apart from the press, so a press and release within one frame deliver both
    // onPointerDown and onPointerUp.
    if (input_.mouseButtonUp(0)) {
        if (GameObject* g = pointerTarget_.get()) pointerHooks(*g, &Component::onPointerUp);
        pointerTarget_.reset();
    }
}

// --- Frame loop ----------------------------------------------------------------------------------------

void Engine::queueStart(Component& c) {
    startQueue_.push_back(Ref<Component>(&c));
}

void Engine::runPendingStarts() {
    // Repeats until the queue stays empty, so a component whose start is queued by another start()
    // is started in the same call.
    while (!startQueue_.empty()) {
        // The batch borrows the spare list's room and gives it back, so queueing starts while playing
        // does not allocate; a nested call (a start() that opens a scene) finds no spare and makes its own.
        auto batch = std::move(startSpare_);
        batch.clear();
        batch.swap(startQueue_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_ || c->gameObject().destroyRequested()) continue;
            if (!c->isActiveAndEnabled()) continue; // queued again when it becomes active and enabled
            // Set before the hook, so a second queue entry for the same component does not start
            // it twice.
            c->started_ = true;
            notePhaseChange(*c);
            c->start();
        }
        batch.clear();
        startSpare_ = std::move(batch);
    }
}

std::unique_ptr<Profile> Engine::swapProfile(std::unique_ptr<Profile> profile) {
    FB_ASSERT(profile, "swapProfile needs a profile; open one with Profile::open(\":memory:\")");
    // After the swap the parameter holds the old profile, whose ownership goes to the caller.
    std::swap(profile, profile_);
    return profile;
}

void Engine::tick(double unscaledSeconds) {
    FB_ASSERT(!inFrame_, "tick called from inside a frame");
    currentEngine = this;
    // The flag lets the hook call tick itself to run ordinary frames without being entered again.
    // When the hook answers true, this call does nothing more.
    if (frameHook && !inFrameHook_) {
        inFrameHook_ = true;
        const bool handled = frameHook(unscaledSeconds);
        inFrameHook_ = false;
        if (handled) return;
    }
    inFrame_ = true;
    double dt = std::max(0.0, unscaledSeconds);
    time_.unscaledDelta_ = dt;
    // Only scaled time is capped after a long stall; the unscaled delta and realtime_ take the
    // full step. A negative step counts as 0.
    time_.delta_ = std::min(dt, Time::MaximumDeltaTime) * time_.scale_;
    time_.realtime_ += dt;
    time_.time_ += time_.delta_;
    ++time_.frames_;
    device_.passSimulatedTime(dt);

    input_.beginFrame();
    dispatchPointer();
    {
        auto systems = systemsNow();
        for (auto* s : *systems)
            s->beginFrame();
    }
    runPendingStarts();

    time_.fixedAccumulator_ += time_.delta_;
    // With 0.05 s gathered and steps of 0.02 s, two steps run and 0.01 s stays for the next frame.
    // The small tolerance keeps rounding from delaying a step that is due. The scale is read again
    // each round, so a hook that pauses the game stops the remaining steps.
    while (time_.fixedAccumulator_ + 1e-9 >= Time::FixedDeltaTime && time_.scale_ > 0) {
        time_.fixedAccumulator_ -= Time::FixedDeltaTime;
        runFixedStep();
    }
    if (time_.scale_ <= 0) time_.fixedAccumulator_ = 0;

    // Components created or enabled during the fixed steps get their start() here, ahead of their
    // first update.
    runPendingStarts();
    runPhase(Phase::Update);
    scheduler_.runDelayedCalls();
    scheduler_.resumeSequences();
    runPhase(Phase::Late);
    {
        auto systems = systemsNow();
        for (auto* s : *systems)
            s->endFrame();
    }
    scheduler_.resumeEndOfFrame();
    processDestroys();
    inFrame_ = false;
    // Comes after inFrame_ is cleared, as openScene asserts, and after the frame's destroys. While
    // loads are held the request stays for a later tick.
    if (pendingLoad_ && !holdLoads_) openScene(*pendingLoad_);
}

void Engine::runFixedStep() {
    FB_ASSERT(!time_.inFixed_, "runFixedStep called from inside a fixed step; let the frame loop run it");
    // Outside a frame the step counts as one: destroys asked for by its hooks wait for its end.
    const bool ownFrame = !inFrame_;
    inFrame_ = true;
    time_.inFixed_ = true;
    runPhase(Phase::Fixed);
    {
        auto systems = systemsNow();
        for (auto* s : *systems)
            s->fixedStep(Time::FixedDeltaTime);
    }
    {
        // A second pass, so contact hooks run only after every system has finished its step.
        auto systems = systemsNow();
        for (auto* s : *systems)
            s->deliverContacts();
    }
    ++time_.fixedSteps_;
    time_.inFixed_ = false;
    // A step run by tick leaves both the destroys and the flag to the end of that frame.
    if (ownFrame) {
        processDestroys();
        inFrame_ = false;
    }
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        tick(HeadlessFrame);
}

void Engine::runSeconds(double seconds) {
    // Rounds to the nearest whole frame: a time worth 2.4 frames runs 2, one worth 2.6 runs 3.
    int frames = static_cast<int>(seconds / HeadlessFrame + 0.5);
    runFrames(frames);
}

} // namespace fb
