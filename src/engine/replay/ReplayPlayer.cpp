/*
 * Puts an engine into the recorded starting state, then drives it frame by frame with the recorded
 * events. begin() sets up the profile, device and scene and compares the opened scene with the
 * recorded digest. After that feedDue() hands over events by comparing their frames with frame(),
 * which counts from base_, and next_ remembers how far it has come. Scene loads stay held from
 * begin() until end().
 */
#include "engine/replay/ReplayPlayer.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/log/Quote.h"
#include "engine/replay/ReplayRecorder.h"

#include <algorithm>

namespace fb {

bool ReplayPlayer::begin(Engine& engine, ReplayFile file, std::string& error) {
    FB_ASSERT(!engine.inFrame(), "ReplayPlayer::begin inside a frame; begin a replay between frames");
    // Looked up before anything is changed, so a replay of an unknown scene leaves the engine and
    // this player as they were.
    const int index = engine.sceneIndex(file.scene);
    if (index < 0) {
        error = "the replay is of " + inQuotes(file.scene) + ", which this game does not have";
        return false;
    }
    engine_ = &engine;
    file_ = std::move(file);
    next_ = 0;
    Profile& profile = engine.profile();
    for (const auto& [key, value] : file_.keys) {
        if (const auto* i = std::get_if<int32_t>(&value))
            profile.setInt(key, *i);
        else
            profile.setString(key, std::get<std::string>(value));
    }
    DeviceServices& dev = engine.device();
    dev.setScreenSize(file_.screenW, file_.screenH);
    dev.overrideNetwork(file_.network);
    // The clock is set to the recorded moment whatever clockSet says, so the match does not read
    // the time of the day it is replayed on.
    dev.setClock(DateTime{file_.clockMicros, file_.clockOffset});
    dev.overrideLocalOffset(file_.clockOffset);

    auto* recorder = engine.findSystem<ReplayRecorder>();
    FB_ASSERT(!recorder || recorder->held(),
              "a replay opened in an engine that records would be recorded as a match of its own: hold its "
              "recorder first (as InstantReplay does) or replay in an engine of its own "
              "(ReplayRecorder::makeGuest)");
    // The scene's teardown and sceneOpening come first; the recorded start is put back after them, in
    // the hook order the recorder read it in.
    engine.openScene(index, [this, &engine] {
        engine.device().random().restore(file_.seed, file_.draws);
        engine.time().restore(file_.time);
        engine.input().restore(file_.held, {file_.pending.begin(), file_.pending.end()});
    });
    // Taken after the recorded time is restored, since that sets the engine's frame count; taken
    // earlier, frame() would count from the wrong place.
    base_ = engine.time().frameCount();
    engine.holdSceneLoads(true);
    // An engine that records nothing of its own (a replay's) answers the match's questions about its
    // shots from the file, as the recorder did when it was played.
    if (!recorder) engine.system<ReplayRecorder>().follow(file_, base_);
    const uint64_t digest = ReplayRecorder::sceneDigest(engine);
    // Unlike the refusal of an unknown scene, this one comes when the profile, device and scene
    // have already been changed and loads are held, so end() is still needed to let the engine
    // load scenes again.
    if (digest != file_.startDigest) {
        error = "the replay's recorded start of " + inQuotes(file_.scene) +
                " does not match this build's (the scene opens differently)";
        return false;
    }
    return true;
}

uint32_t ReplayPlayer::frame() const {
    return engine_ ? static_cast<uint32_t>(engine_->time().frameCount() - base_) : 0;
}

// Before begin() both the frame and the end are 0, so a player without a match counts as finished.
bool ReplayPlayer::finished() const {
    return frame() >= file_.endFrame || (engine_ && engine_->hasPendingLoad());
}

void ReplayPlayer::end() {
    if (engine_) engine_->holdSceneLoads(false);
}

void ReplayPlayer::feedDue() {
    FB_ASSERT(engine_, "ReplayPlayer used before begin(); call begin() first");
    const uint32_t now = frame();
    DeviceServices& dev = engine_->device();
    // An event of frame N is due once N frames have run: events at 0, 0 and 3 go in as two before
    // the first tick and one before the fourth. As next_ moves on, a second call before the same
    // tick feeds nothing twice.
    while (next_ < file_.events.size() && file_.events[next_].frame <= now) {
        const ReplayEvent& e = file_.events[next_++];
        switch (e.kind) {
        case ReplayEvent::Kind::Input:
            engine_->input().inject(e.input);
            break;
        case ReplayEvent::Kind::Network:
            dev.overrideNetwork(e.network);
            break;
        case ReplayEvent::Kind::Clock:
            dev.setClock(DateTime{e.clockMicros, e.clockOffset});
            dev.overrideLocalOffset(e.clockOffset);
            break;
        case ReplayEvent::Kind::Screen:
            dev.setScreenSize(e.screenW, e.screenH);
            break;
        }
    }
}

void ReplayPlayer::step() {
    feedDue();
    engine_->tick(Engine::HeadlessFrame);
}

void ReplayPlayer::runTo(uint32_t target) {
    // Never goes past the recorded end. A target already passed does nothing, as a replay cannot
    // step back.
    target = std::min(target, file_.endFrame);
    while (frame() < target && !finished())
        step();
}

} // namespace fb
