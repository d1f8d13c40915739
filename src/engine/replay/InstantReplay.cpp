#include "engine/replay/InstantReplay.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/storage/Profile.h"

#include <algorithm>
#include <cmath>

namespace fb {

InstantReplay::InstantReplay(Engine& engine) : engine_(engine) {
    engine_.frameHook = [this](double seconds) { return frame(seconds); };
}

InstantReplay::~InstantReplay() {
    engine_.frameHook = nullptr;
    muteLog(false);
}

bool InstantReplay::shotAvailable(Engine& engine) {
    const auto* rec = engine.findSystem<ReplayRecorder>();
    return rec && rec->recording() && rec->lastShot();
}

bool InstantReplay::matchAvailable(Engine& engine) {
    const auto* rec = engine.findSystem<ReplayRecorder>();
    return rec && rec->recording() && rec->frame() > 0;
}

bool InstantReplay::idle(Engine& engine) {
    const auto* self = engine.findSystem<InstantReplay>();
    const auto* rec = engine.findSystem<ReplayRecorder>();
    return !(self && self->running()) && !(rec && rec->held());
}

void InstantReplay::replayShot(Engine& engine, double speed) {
    if (!shotAvailable(engine) || !idle(engine)) return;
    auto& self = engine.system<InstantReplay>();
    self.phase_ = Phase::Asked;
    self.askedSpeed_ = speed;
    self.wholeMatch_ = false;
}

void InstantReplay::watchMatch(Engine& engine) {
    if (!matchAvailable(engine) || !idle(engine)) return;
    auto& self = engine.system<InstantReplay>();
    self.phase_ = Phase::Asked;
    self.askedSpeed_ = 1;
    self.wholeMatch_ = true;
}

bool InstantReplay::frame(double) {
    if (phase_ == Phase::Idle) return false;
    if (phase_ == Phase::Asked) {
        if (!begin()) {
            phase_ = Phase::Idle;
            return false;
        }
        phase_ = Phase::Seeking;
    }
    if (phase_ == Phase::Returning) {
        if (catchUp(back_)) finish();
        return true;
    }
    viewer_.beginFrame();
    if (strip_.read(viewer_) == ReplayControls::Choice::Leave) {
        leave();
        return true;
    }
    if (phase_ == Phase::Seeking) {
        if (catchUp(from_)) {
            quiet(false);
            phase_ = Phase::Showing;
        }
        return true;
    }
    strip_.setStatus(strip_.speed() == 0 ? "PAUSED" : wholeMatch_ ? "MATCH" : "REPLAY");
    // Each engine frame asked for is a sixtieth of a second of showing: slow motion runs a match frame
    // every fourth one, fast forward four at once.
    owed_ += strip_.speed();
    int n = static_cast<int>(std::floor(owed_));
    owed_ -= n;
    bool drew = false;
    for (int i = 0; i < n; ++i) {
        if (player_.frame() >= to_ || player_.finished()) {
            leave();
            return true;
        }
        player_.step();
        drew = true;
    }
    if (!drew)
        if (auto* r = engine_.findSystem<RenderSystem>(); r && r->drawsEachFrame()) r->drawFrame();
    return true;
}

bool InstantReplay::begin() {
    auto* rec = engine_.findSystem<ReplayRecorder>();
    std::optional<ReplayFile> file = rec ? rec->current() : std::nullopt;
    if (!file) return false;
    back_ = rec->frame();
    if (wholeMatch_) {
        from_ = 0;
        to_ = back_;
    } else {
        const auto shot = rec->lastShot();
        if (!shot) return false;
        from_ = shot->start > LeadFrames ? shot->start - LeadFrames : 0;
        to_ = std::min(back_, shot->rest + TrailFrames);
    }
    rec->hold(true);
    deviceWas_ = engine_.device().overrides();
    livesProfile_ = engine_.swapProfile(Profile::open(":memory:"));
    engine_.input().divert(&viewer_);
    engine_.holdPersistent(true);
    owed_ = 0;
    quiet(true);
    muteLog(true);
    std::string error;
    if (!player_.begin(engine_, std::move(*file), error)) {
        muteLog(false);
        // The match was torn down for nothing: this is a programmer's fault (a match that does not open
        // as it was recorded); play on from the start rather than leave the player with no match.
        Log::error("InstantReplay: the match cannot be replayed (" + error + "); it starts again");
        finish();
        return false;
    }
    strip_.build(engine_, askedSpeed_, true);
    strip_.setStatus("REWIND");
    return true;
}

bool InstantReplay::catchUp(uint32_t target) {
    const uint32_t stop = std::min(target, player_.frame() + CatchUpFrames);
    if (player_.frame() < stop) player_.runTo(stop);
    if (player_.frame() >= target || player_.finished()) return true;
    // The frame reached is shown (where frames are drawn at all), so the fast-forward and the strip over
    // it are seen to move.
    if (auto* r = engine_.findSystem<RenderSystem>(); r && drawWas_) r->drawFrame();
    return false;
}

void InstantReplay::leave() {
    // The match is played on unseen to where it stood; the frames drawn meanwhile say so, or they would
    // look like the match starting over.
    strip_.setButtonsShown(false);
    strip_.setStatus("CATCHING UP");
    quiet(true);
    phase_ = Phase::Returning;
    if (catchUp(back_)) finish();
}

void InstantReplay::finish() {
    strip_.remove(engine_);
    quiet(true);
    if (player_.frame() < back_) player_.runTo(back_);
    // What came after the last frame (a tap waiting in the queue, a screen change) is fed as it was.
    player_.feedDue();
    player_.end();
    muteLog(false);
    quiet(false);
    if (livesProfile_) engine_.swapProfile(std::move(livesProfile_));
    engine_.device().restoreOverrides(deviceWas_);
    engine_.input().divert(nullptr);
    engine_.holdPersistent(false);
    if (auto* rec = engine_.findSystem<ReplayRecorder>()) rec->hold(false);
    phase_ = Phase::Idle;
}

void InstantReplay::muteLog(bool on) {
    // The match played again logs what it logged the first time: nothing of it is written twice.
    if (on == logMuted_) return;
    logMuted_ = on;
    Log::hold(on);
}

void InstantReplay::quiet(bool on) {
    // Unseen and unheard: frames played through without drawing, sounds at no volume. Asked twice in a
    // row, it keeps what it saved the first time.
    if (on == quiet_) return;
    quiet_ = on;
    if (auto* r = engine_.findSystem<RenderSystem>()) {
        if (on) drawWas_ = r->drawsEachFrame();
        r->setDrawEachFrame(on ? false : drawWas_);
    }
    if (auto* a = engine_.findSystem<AudioSystem>()) {
        if (on) volumeWas_ = a->listenerVolume();
        a->setListenerVolume(on ? 0 : volumeWas_);
    }
}

} // namespace fb
