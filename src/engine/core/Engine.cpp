#include "engine/core/Engine.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <unordered_map>

namespace fb {

Engine::Engine(std::unique_ptr<Profile> profile)
    : profile_(std::move(profile)), scheduler_(time_),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    FB_ASSERT(profile_, "Engine needs a profile; open one with Profile::open (\":memory:\" for tests)");
    active_ = std::make_unique<Scene>("Untitled", -1);
}

Engine::~Engine() {
    // The handler may own a window whose renderer is one of our systems: release it while they all exist,
    // and from a moved-out copy, since its destruction may assign to the member.
    {
        auto handler = std::move(screenshotHandler);
        screenshotHandler = nullptr;
    }
    if (active_) teardownScene(*active_);
    teardownScene(*persistent_);
    systemOrder_.clear();
    systems_.clear();
}

// --- Build list ------------------------------------------------------------------------------------------

int Engine::addScene(const std::string& name, SceneBuilder builder) {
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
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("loadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    if (inFrame_)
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

void Engine::reloadActiveScene() {
    if (active_ && active_->buildIndex() >= 0) loadScene(active_->buildIndex());
}

bool Engine::openScene(int buildIndex) {
    FB_ASSERT(!inFrame_, "openScene inside a frame; call loadScene, which opens it at the end of the frame");
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("openScene: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    pendingLoad_.reset();
    for (auto* s : systemsNow())
        s->sceneUnloading();
    if (active_) teardownScene(*active_);
    startQueue_.clear();
    pointerTarget_.reset();
    const auto& entry = buildList_[static_cast<size_t>(buildIndex)];
    active_ = std::make_unique<Scene>(entry.name, buildIndex);
    time_.levelStart_ = time_.time_;

    building_ = true;
    entry.builder(*this);
    building_ = false;

    // Every creation step of the scene, then every start step. Destroys asked for meanwhile (a second
    // keep-alive guard removing itself) wait until both are done, so no hook runs on a freed object.
    std::vector<Ref<GameObject>> objs;
    for (auto& r : active_->roots()) {
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            objs.emplace_back(&o);
            for (auto& ch : o.children())
                walk(*ch);
        };
        walk(*r);
    }
    opening_ = true;
    for (auto& ref : objs)
        if (GameObject* o = ref.get(); o && o->activeInHierarchy() && !o->destroyRequested())
            o->runAwakeAndEnable();
    runPendingStarts();
    opening_ = false;
    processDestroys();
    return true;
}

void Engine::teardownScene(Scene& s) {
    auto roots = s.roots();
    for (auto& r : roots)
        destroyNow(*r);
}

// --- Objects -------------------------------------------------------------------------------------------

GameObject& Engine::create(const std::string& name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(*this, name);
    GameObject& ref = *o;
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
    bool wasBuilding = building_;
    building_ = true;
    GameObject& root = copy(source, parent);
    building_ = wasBuilding;
    Reflection::Remap remap = [&](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    };
    for (auto& [dst, src] : made)
        for (auto& c : dst->components_)
            for (auto& [name, f] : c->reflection().fields())
                if (f.remap) f.remap(remap);
    root.refreshActive(parent ? parent->activeInHierarchy_ : true);
    return root;
}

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
    auto keep = o.scene_ ? o.scene_->removeRoot(&o) : nullptr;
    if (!keep) return;
    o.setSceneRecursive(persistent_.get());
    persistent_->addRoot(std::move(keep));
}

void Engine::processDestroys() {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        GameObject& o = c->gameObject();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
        if (c->awoken_) c->onDestroy();
        scheduler_.stopAll(*c);
        scheduler_.cancelInvoke(*c, nullptr);
        c->destroyed_ = true;
        std::erase_if(o.components_, [c](auto& p) { return p.get() == c; });
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : objs)
        if (GameObject* o = r.get()) destroyNow(*o);
}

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
    std::shared_ptr<GameObject> keep;
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&o](auto& c) { return c.get() == &o; });
        if (it != sib.end()) {
            keep = *it;
            sib.erase(it);
        }
    } else if (o.scene_) {
        keep = o.scene_->removeRoot(&o);
    }
    // `keep` releases the object (and its components) here.
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.alive()) return;
        fn(o);
        auto kids = o.children();
        for (auto& ch : kids)
            walk(*ch);
    };
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        auto roots = s->roots();
        for (auto& r : roots)
            walk(*r);
    }
}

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
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    GameObject* found = nullptr;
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

std::vector<Component*> Engine::findComponentsByClass(const std::string& className) const {
    std::vector<Component*> out;
    forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (c->alive() && className == c->className()) out.push_back(c.get());
    });
    return out;
}

// --- Systems and pointer -------------------------------------------------------------------------------

void Engine::addSystem(std::type_index t, std::unique_ptr<EngineSystem> s) {
    systemOrder_.push_back(s.get());
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
    systems_[t] = std::move(s);
}

void Engine::addPointerPicker(int priority, PointerPicker picker) {
    pickers_.emplace_back(priority, std::move(picker));
    std::stable_sort(pickers_.begin(), pickers_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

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
        if (GameObject* g = pointerTarget_.get())
            for (auto& c : std::vector(g->components()))
                if (c->isActiveAndEnabled()) c->onPointerDown();
    } else if (input_.mouseButton(0)) {
        if (GameObject* g = pointerTarget_.get())
            for (auto& c : std::vector(g->components()))
                if (c->isActiveAndEnabled()) c->onPointerDrag();
    }
    if (input_.mouseButtonUp(0)) {
        if (GameObject* g = pointerTarget_.get())
            for (auto& c : std::vector(g->components()))
                if (c->isActiveAndEnabled()) c->onPointerUp();
        pointerTarget_.reset();
    }
}

// --- Frame loop ----------------------------------------------------------------------------------------

void Engine::queueStart(Component& c) {
    startQueue_.push_back(Ref<Component>(&c));
}

void Engine::runPendingStarts() {
    while (!startQueue_.empty()) {
        auto batch = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_ || c->gameObject().destroyRequested()) continue;
            if (!c->isActiveAndEnabled()) continue; // queued again when it becomes active and enabled
            c->started_ = true;
            c->start();
        }
    }
}

void Engine::collectLive(std::vector<Component*>& out) const {
    out.clear();
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components())
            if (c->alive() && c->started_ && c->enabled_) out.push_back(c.get());
    });
}

void Engine::tick(double unscaledSeconds) {
    FB_ASSERT(!inFrame_, "tick called from inside a frame");
    inFrame_ = true;
    double dt = std::max(0.0, unscaledSeconds);
    time_.unscaledDelta_ = dt;
    time_.delta_ = std::min(dt, Time::MaximumDeltaTime) * time_.scale_;
    time_.realtime_ += dt;
    time_.time_ += time_.delta_;
    ++time_.frames_;
    device_.passSimulatedTime(dt);

    input_.beginFrame();
    dispatchPointer();
    for (auto* s : systemsNow())
        s->beginFrame();
    runPendingStarts();

    std::vector<Component*> live;
    time_.fixedAccumulator_ += time_.delta_;
    while (time_.fixedAccumulator_ + 1e-9 >= Time::FixedDeltaTime && time_.scale_ > 0) {
        time_.fixedAccumulator_ -= Time::FixedDeltaTime;
        time_.inFixed_ = true;
        collectLive(live);
        for (Component* c : live)
            if (c->alive() && c->isActiveAndEnabled()) c->fixedUpdate();
        for (auto* s : systemsNow())
            s->fixedStep(Time::FixedDeltaTime);
        for (auto* s : systemsNow())
            s->deliverContacts();
        ++time_.fixedSteps_;
        time_.inFixed_ = false;
    }
    if (time_.scale_ <= 0) time_.fixedAccumulator_ = 0;

    runPendingStarts();
    collectLive(live);
    for (Component* c : live)
        if (c->alive() && c->isActiveAndEnabled()) c->update();
    scheduler_.runDelayedCalls();
    scheduler_.resumeSequences();
    collectLive(live);
    for (Component* c : live)
        if (c->alive() && c->isActiveAndEnabled()) c->lateUpdate();
    for (auto* s : systemsNow())
        s->endFrame();
    scheduler_.resumeEndOfFrame();
    processDestroys();
    inFrame_ = false;
    if (pendingLoad_) openScene(*pendingLoad_);
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        tick(HeadlessFrame);
}

void Engine::runSeconds(double seconds) {
    int frames = static_cast<int>(seconds / HeadlessFrame + 0.5);
    runFrames(frames);
}

} // namespace fb
