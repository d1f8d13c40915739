#pragma once
#include "engine/replay/ReplayFile.h"

namespace fb {

class Engine;

/// Plays a recorded match in a window at the recorded pace, with the viewer's controls in a strip at
/// the top: pause, 0.25x slow motion, normal speed and 4x fast forward (keys: Space or P pauses, S slow,
/// Return normal, F fast, Escape leaves). The viewer's taps and keys never reach the match: the window
/// sends them to the controls only. The strip takes no pointer from the match under it. The replay ends
/// where the match scene began to close (THE END on the strip over its last frame); it never opens the
/// scene that came next, and while it stands still (paused or over) it waits for the viewer, drawing a
/// few frames a second.
///
/// Returns the exit status: 0 once the window is closed or left, 1 when it cannot open, 2 when the
/// replay is refused (the reason printed on standard error in one line).
int runReplayWindowed(Engine& engine, ReplayFile file);

} // namespace fb
