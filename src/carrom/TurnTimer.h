#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace carrom {

/// The turn timer: a ring per side that empties over `TotalTurnTime` seconds (green above half, yellow
/// above 0.3, red below) and passes the turn when it runs out. It starts one second after the scene opens
/// (`SetFirstStart`), halts when a shot is released (`Stop`) and runs again from full when the board
/// manager changes the turn (`ResetTime`). While the match display's `IsStopGame` is set it does nothing.
/// When the computer's turn runs out, its pending shot is cancelled before the turn changes.
///
/// Published as `InstanceTimer` when created.
class TurnTimer : public fb::Component {
    FB_COMPONENT_AS(TurnTimer, "_turn_Manager")
public:
    static fb::EngineLocal<TurnTimer> InstanceTimer;

    static constexpr fb::Color Green{0, 1, 0, 1};
    static constexpr fb::Color Yellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr fb::Color Red{1, 0, 0, 1};

    /// Seconds allowed per turn (a designer value; above 0).
    float TotalTurnTime = 18;
    /// Seconds left in the current turn. Starts full: the first turn's time is a whole turn.
    float TurnTime = 18;
    /// Timer ring of white (player 1) and of black (player 2).
    fb::Ref<fb::ui::Image> FillP1;
    fb::Ref<fb::ui::Image> FillP2;
    /// Which ring is being driven.
    bool p1 = false;
    bool p2 = false;
    /// The timer has been started (one second after the scene opens).
    bool IsStart = false;
    /// The timer is halted: after a shot is released, and after it expired, until the next reset.
    bool IsStop = false;

    void awake() override;
    void update() override;

    void SetFirstStart();
    /// Runs again from a full turn.
    void ResetTime();
    /// Halts the timer (the shot was released).
    void Stop();

    /// The ring colour for a fill amount.
    static fb::Color ringColor(float fill);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
