/*
 * Supplies two components and a small scene for engine tests. One component writes its lifecycle
 * calls into a list owned by the test; the other exercises delayed calls, sequences, reflected
 * operations and object handles. Results are left in public fields that a test reads after
 * stepping the engine.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace fbtest {

/// Writes every lifecycle hook it receives into a shared journal, tagged with its name.
class Journal : public fb::Component {
    FB_COMPONENT(Journal)
public:
    std::string label = "J";
    // Not owned, so the list must outlive the component. While it is null, notes are dropped.
    std::vector<std::string>* out = nullptr;
    int updates = 0;
    int fixedUpdates = 0;
    int pings = 0;
    void note(const std::string& what) {
        if (out) out->push_back(label + ":" + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    // Counted instead of noted, so the journal's content does not depend on how many frames ran.
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedUpdates; }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Ping() {
        ++pings;
        note("ping");
    }

protected:
    void reflect(fb::Reflection& r) override {
        r.op("Ping", this, &Journal::Ping);
        r.field("updates", updates);
        r.field("pings", pings);
        r.field("label", label);
    }
};

/// The demo scene: a blinker that schedules a delayed call and runs a sequence.
class Blinker : public fb::Component {
    FB_COMPONENT(Blinker)
public:
    int blinks = 0;
    bool lit = false;
    double finishedAt = -1;
    fb::Ref<fb::GameObject> lamp;
    void start() override {
        // The string matches the operation registered in reflect(), so the two must be renamed
        // together.
        invoke("Blink", 0.5);
        startSequence(Cycle());
    }
    void Blink() { ++blinks; }
    void SetLit(int on) { lit = on != 0; }
    // Runs for a little over two seconds: lit after the first, then one frame's pause, then
    // finishedAt after another second.
    fb::Sequence Cycle() {
        co_await fb::Wait(1.0);
        lit = true;
        // The handle reads empty when no lamp was set or the lamp has been destroyed.
        if (lamp) lamp->setActive(false);
        co_await fb::NextFrame();
        co_await fb::Wait(1.0);
        finishedAt = time().timeSinceLevelLoad();
    }

protected:
    void reflect(fb::Reflection& r) override {
        r.op("Blink", this, &Blinker::Blink);
        r.op("SetLit", this, &Blinker::SetLit);
        r.field("blinks", blinks);
        r.field("lit", lit);
        r.field("lamp", lamp);
        r.field("finishedAt", finishedAt);
    }
};

inline void buildDemoScene(fb::Engine& e) {
    auto& lamp = e.create("Lamp");
    lamp.setTag("Light");
    auto& board = e.create("Board");
    board.addComponent<Blinker>().lamp = fb::Ref<fb::GameObject>(&lamp);
    auto& child = e.create("Label", &board);
    child.transform().setLocalPosition({1, 2, 0});
}

} // namespace fbtest
