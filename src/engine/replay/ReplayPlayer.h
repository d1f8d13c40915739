#pragma once
#include "engine/replay/ReplayFile.h"

#include <cstdint>
#include <string>

namespace fb {

class Engine;

/// Plays a recorded match again in an engine: opens the recorded scene from the recorded start and
/// feeds every recorded event before the frame it came on, so the match runs exactly as it ran.
///
/// Usage: begin(), then step() (or feedDue() before each of your own ticks) until finished(), then end().
/// The replay ends where the match scene began to close: from begin() to end() the engine holds scene
/// loads, so the frame that asked for the next scene is the last one and that scene never opens. The
/// engine's profile takes the recorded keys: give it a throw-away one (":memory:") unless writing to it
/// is wanted. Input fed by anything else during the replay mixes into the match; keep devices away.
class ReplayPlayer {
public:
    /// Opens the match (between frames). Returns false, with `error` one line naming the cause, when the
    /// build list has no scene of that name or the scene opens differently from the recorded start.
    bool begin(Engine& engine, ReplayFile file, std::string& error);
    /// Feeds what is due before the next frame.
    void feedDue();
    /// feedDue() and one frame of 1/60 s.
    void step();
    /// Steps until `frame` frames have run since the scene opened, or the end.
    void runTo(uint32_t frame);
    /// Steps to the recorded end.
    void runToEnd() { runTo(file_.endFrame); }
    /// At the recorded end, or the match asked for another scene (it began to close).
    bool finished() const;
    /// Lets the engine open scenes again (a match that goes on after an instant replay).
    void end();
    /// Frames run since the scene opened.
    uint32_t frame() const;
    const ReplayFile& file() const { return file_; }

private:
    Engine* engine_ = nullptr;
    ReplayFile file_;
    uint64_t base_ = 0;
    size_t next_ = 0;
};

} // namespace fb
