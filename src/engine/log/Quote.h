#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace fb {

/// Outside input (a path, a token read from a file) as it may appear in a message: in double quotes, at
/// most `max` of its bytes (the rest as "..."), and every byte that is not printable ASCII, a quote or
/// a backslash written as \xNN, so a hostile name can neither flood a log line nor steer a terminal.
std::string inQuotes(std::string_view text, size_t max = 80);

/// A message that may hold outside input somewhere inside it: its control bytes written as \xNN, the
/// rest as it is.
std::string printable(std::string_view text);

} // namespace fb
