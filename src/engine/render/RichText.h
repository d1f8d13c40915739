#pragma once
#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace fb {

/// Rich-text markup as the game's strings carry it: "<b>…</b>", "<size=30>…</size>" and
/// "<color=#RRGGBB>…</color>" (also #RRGGBBAA and a few names: white, black, red, green, blue, yellow,
/// orange), nested freely. Text is UTF-8; "\n" breaks lines.
///
/// Malformed markup is never an error: an unknown tag, a bad value or a closing tag that does not
/// close the innermost open tag is kept as literal text; a tag left open applies to the end. "<i>" is
/// accepted and drawn upright.
class RichText {
public:
    struct Run {
        std::string text;
        bool bold = false;
        int size = 0;               ///< pixels
        std::optional<Color> color; ///< unset: the text's own colour
        bool operator==(const Run&) const = default;
    };

    /// Splits `markup` into runs of equal style (adjacent runs of one style are merged; empty runs
    /// dropped). Sizes in tags are in the text's own units: multiplied by `tagScale` (the pixels a unit,
    /// as `baseSize` already is), rounded, and clamped to 1..512.
    static std::vector<Run> parse(const std::string& markup, int baseSize, bool baseBold = false,
                                  float tagScale = 1);
    /// The text without tags (what dumps and tests compare).
    static std::string stripTags(const std::string& markup);
    /// "#RRGGBB", "#RRGGBBAA" or a colour name; nullopt when not a colour.
    static std::optional<Color> parseColor(const std::string& value);
};

} // namespace fb
