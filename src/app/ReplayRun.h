#pragma once
#include <memory>
#include <string>

namespace fb {
class Engine;
}

/// An engine to replay a match in: the game's build list, a throw-away profile (nothing reaches the
/// player's own), ads answering after a fixed number of frames as in every headless run, and the splash
/// opened, which brings up what lives across scenes (the ads, the keep-alive guard) as every run does.
std::unique_ptr<fb::Engine> makeReplayEngine();

/// `flickboard --replay FILE`: plays a recorded match again in a replay engine. Headless it runs as fast
/// as it can and prints the final scene as {"dump": "scene"} does; in a window it plays at the recorded
/// pace with pause, slow motion and fast forward. A file that cannot be read, of another version, of a
/// scene this game lacks, or whose start differs from this build's, is refused with one line on
/// standard error and exit status 2.
int runReplay(const std::string& path, bool headless);
