#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/device/DeviceServices.h"
#include "engine/input/Input.h"
#include "engine/replay/ReplayControls.h"
#include "engine/replay/ReplayPlayer.h"

#include <memory>
#include <optional>

namespace fb {

class Engine;
class Profile;

/// Shows a stretch of the running match again (the last shot, or the whole match), then lets the
/// match go on exactly where it stood.
///
/// How: the match is played again from its recorded start in this very engine, unseen and unheard up
/// to the stretch, shown through it (at the viewer's speed: the strip offers pause, 0.25x, 1x, 4x and
/// BACK), and played on unseen to the frame the replay was asked on. Matches are deterministic, so it
/// then stands exactly as it stood, bit for bit. Meanwhile: the player's profile is swapped for a
/// throw-away one holding the keys the match read; what lives across scenes (ads, keep-alive) stands
/// still; the recorder holds; the devices' taps and keys go to the strip only; sounds are silent; and
/// the clock and network overrides are put back afterwards; the log takes no lines (the match's lines
/// were written when it played). The match's timer and turn are part of the
/// replayed match, so they are where they were.
///
/// It takes over the engine's frames through Engine::frameHook while it runs (one display frame each):
/// headless runs and windows pace it the same way. The unseen parts run CatchUpFrames match frames a
/// display frame (a late replay in a long match takes a moment of fast-forward, never one long frame),
/// drawn so that the strip says what is going on.
class InstantReplay : public EngineSystem {
public:
    explicit InstantReplay(Engine& engine);
    ~InstantReplay() override;
    InstantReplay(const InstantReplay&) = delete;
    InstantReplay& operator=(const InstantReplay&) = delete;

    /// Frames shown before a shot's release (its aim) and after it came to rest.
    static constexpr uint32_t LeadFrames = 36;
    static constexpr uint32_t TrailFrames = 30;
    /// Match frames played a display frame in the unseen parts.
    static constexpr uint32_t CatchUpFrames = 240;

    /// Whether the match has a shot to replay: it is being recorded and a shot of it came to rest before
    /// this frame. The match's REPLAY button shows by it; it answers the same while a replay plays the
    /// match again (so the match plays as it did), and a press then does nothing.
    static bool shotAvailable(Engine& engine);
    /// Whether the whole match so far can be watched (a recorded match that has run a frame).
    static bool matchAvailable(Engine& engine);
    /// Asks for the last shot at `speed` (0.25 or 1) / the whole match so far; the replay begins with
    /// the next frame. Asked while not available, nothing happens (a press during a replay included).
    static void replayShot(Engine& engine, double speed);
    static void watchMatch(Engine& engine);

    bool running() const { return phase_ != Phase::Idle; }
    /// In the stretch being shown (not the unseen parts).
    bool showing() const { return phase_ == Phase::Showing; }

private:
    static bool idle(Engine& engine);
    /// Asked: begins at the next frame; Seeking: played unseen up to the stretch; Showing: the stretch;
    /// Returning: played unseen on to the frame the match stood at.
    enum class Phase { Idle, Asked, Seeking, Showing, Returning };
    bool frame(double seconds);
    bool begin();
    /// Plays up to CatchUpFrames unseen towards `target` and draws the frame reached; true when there.
    bool catchUp(uint32_t target);
    void leave();
    void finish();
    void quiet(bool on);
    void muteLog(bool on);

    Engine& engine_;
    Phase phase_ = Phase::Idle;
    double askedSpeed_ = 1;
    bool wholeMatch_ = false;
    uint32_t from_ = 0, to_ = 0, back_ = 0; ///< the stretch shown, and the frame the match stood at
    double owed_ = 0;
    ReplayPlayer player_;
    ReplayControls strip_;
    Input viewer_;
    std::unique_ptr<Profile> livesProfile_;
    DeviceServices::Overrides deviceWas_{};
    float volumeWas_ = 1;
    bool drawWas_ = true;
    bool quiet_ = false;
    bool logMuted_ = false;
};

} // namespace fb
