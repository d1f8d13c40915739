#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace fb::script {

/// Limits of a scenario script. A step that goes past one is refused before it runs.
/// Containers nested deeper than this (the script's array counts as one) are refused while parsing.
inline constexpr int MaxDepth = 16;
/// The longest run one step may ask for: a day of play.
inline constexpr double MaxSeconds = 24.0 * 60 * 60;
inline constexpr int64_t MaxFrames = static_cast<int64_t>(MaxSeconds * 60);
/// Points, in world units or screen pixels, lie within this of the origin.
inline constexpr double MaxCoordinate = 1e6;
/// advance_clock moves the device clock by at most about a century either way.
inline constexpr double MaxClockStep = 100.0 * 365.25 * 24 * 60 * 60;

/// A script that cannot be read: `step` is the step (counted from 1) where reading stopped.
struct ReadError : std::runtime_error {
    ReadError(size_t step_, const std::string& message) : std::runtime_error(message), step(step_) {}
    size_t step;
};

/// Parses script text: a JSON array of steps, nested at most MaxDepth deep. Every failure of the JSON
/// reader (bad syntax, a number too large for a double, too deep) becomes a ReadError naming the step
/// and the field it was reading; the parser never recurses past MaxDepth.
nlohmann::json parse(const std::string& text);

/// Whether `v` nests containers deeper than `limit` (itself counting as one). Walks without recursion.
bool deeperThan(const nlohmann::json& v, int limit);

/// The value as text for a message: invalid UTF-8 replaced, cut to about `max` characters.
std::string brief(const nlohmann::json& v, size_t max = 60);

/// One line of driver output: compact JSON with invalid UTF-8 in strings and keys replaced by U+FFFD
/// (a stored string damaged on disk still prints).
std::string line(const nlohmann::json& v);

} // namespace fb::script
