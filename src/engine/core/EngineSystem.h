#pragma once

namespace fb {

class Engine;

/// An engine module that plugs into the frame loop (2D and 3D physics, renderer, audio, UI). The engine
/// owns one instance of each kind; components find it with Engine::system<T>().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Lower runs earlier within each phase.
    virtual int order() const { return 0; }
    /// One fixed step of `dt` scaled seconds, after the components' fixedUpdate.
    virtual void fixedStep(double /*dt*/) {}
    /// After fixedStep: deliver the contacts and triggers gathered during the step.
    virtual void deliverContacts() {}
    /// Once a frame after input is applied, before the fixed steps.
    virtual void beginFrame() {}
    /// Once a frame after lateUpdate (drawing).
    virtual void endFrame() {}
    /// The active scene is about to be torn down (its objects still exist).
    virtual void sceneUnloading() {}
    /// A scene at `buildIndex` is about to be built: the old one is gone, nothing of the new one exists.
    virtual void sceneOpening(int /*buildIndex*/) {}
    /// The scene just opened has run its creation and start steps.
    virtual void sceneOpened() {}
};

} // namespace fb
