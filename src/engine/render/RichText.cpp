/*
 * Turns tagged text into runs of uniform style in one left-to-right pass. At each '<' the parser
 * asks the tag reader for a known tag, then either changes the current style or keeps the
 * character as text. A stack of earlier styles makes closing a tag a plain restore. Stripping tags
 * reuses the same parse, so both agree on what counts as markup.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace fb {

namespace {

struct Style {
    bool bold;
    int size;
    std::optional<Color> color;
};

enum class TagKind { None, Bold, Italic, Size, Color };

// Result of reading one tag. The length counts both angle brackets, so a size=30 tag gives 9; it
// means nothing while kind is None.
struct Tag {
    TagKind kind = TagKind::None;
    bool closing = false;
    size_t length = 0;
    int size = 0;
    Color color;
};

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which UTF-8 bytes can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

/// Reads a tag starting at s[i] == '<'; kind None when it is not one we know.
Tag readTag(const std::string& s, size_t i) {
    Tag t;
    size_t close = s.find('>', i);
    if (close == std::string::npos) return t;
    std::string body = s.substr(i + 1, close - i - 1);
    t.length = close - i + 1;
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body = lower(body.substr(1));
        if (body == "b")
            t.kind = TagKind::Bold;
        else if (body == "i")
            t.kind = TagKind::Italic;
        else if (body == "size")
            t.kind = TagKind::Size;
        else if (body == "color")
            t.kind = TagKind::Color;
        return t;
    }
    std::string name = body, value;
    if (auto eq = body.find('='); eq != std::string::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    name = lower(name);
    if (name == "b" && value.empty())
        t.kind = TagKind::Bold;
    else if (name == "i" && value.empty())
        t.kind = TagKind::Italic;
    else if (name == "size" && !value.empty()) {
        char* end = nullptr;
        long v = std::strtol(value.c_str(), &end, 10);
        if (end && *end == 0) {
            t.kind = TagKind::Size;
            // Clamping happens on the long, before the narrowing to int, so a huge number ends at
            // 512 instead of wrapping.
            t.size = static_cast<int>(std::clamp(v, 1L, 512L));
        }
    } else if (name == "color") {
        if (auto c = RichText::parseColor(value)) {
            t.kind = TagKind::Color;
            t.color = *c;
        }
    }
    return t;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<Color> RichText::parseColor(const std::string& v) {
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        // Alpha starts at 255 and is overwritten only by the nine-character form: #FF8000 runs
        // three rounds and gives 255, 128, 0, 255.
        int b[4] = {0, 0, 0, 255};
        for (size_t k = 0; k * 2 + 1 < v.size(); ++k) {
            int hi = hexDigit(v[1 + k * 2]), lo = hexDigit(v[2 + k * 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            b[k] = hi * 16 + lo;
        }
        return Color::rgb8(b[0], b[1], b[2], b[3]);
    }
    std::string n = lower(v);
    if (n == "white") return Color::white();
    if (n == "black") return Color::black();
    if (n == "red") return Color(1, 0, 0);
    if (n == "green") return Color(0, 0.5f, 0);
    if (n == "blue") return Color(0, 0, 1);
    if (n == "yellow") return Color(1, 0.92f, 0.016f);
    if (n == "orange") return Color(1, 0.65f, 0);
    return std::nullopt;
}

std::vector<RichText::Run> RichText::parse(const std::string& s, int baseSize, bool baseBold,
                                           float tagScale) {
    std::vector<Run> runs;
    std::vector<std::pair<TagKind, Style>> stack; // the style before each open tag
    Style cur{baseBold, baseSize, std::nullopt};
    std::string text;
    // Ends the pending text as a run in the current style, joining it to the previous run when the
    // styles match: an empty bold pair between a and b still yields one run, ab.
    auto flush = [&] {
        if (text.empty()) return;
        if (!runs.empty() && runs.back().bold == cur.bold && runs.back().size == cur.size &&
            runs.back().color == cur.color)
            runs.back().text += text;
        else
            runs.push_back({text, cur.bold, cur.size, cur.color});
        text.clear();
    };
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            Tag t = readTag(s, i);
            // A closing tag counts only when it matches the innermost open one, which also keeps
            // an empty stack from being popped.
            bool ok =
                t.kind != TagKind::None && (!t.closing || (!stack.empty() && stack.back().first == t.kind));
            if (ok) {
                // Pending text belongs to the old style, so it must go out before cur changes.
                flush();
                if (t.closing) {
                    cur = stack.back().second;
                    stack.pop_back();
                } else {
                    // Italic is pushed too, with no style change, so that its closing tag finds a
                    // match.
                    stack.emplace_back(t.kind, cur);
                    if (t.kind == TagKind::Bold)
                        cur.bold = true;
                    else if (t.kind == TagKind::Size)
                        cur.size = std::clamp(
                            static_cast<int>(std::lround(static_cast<float>(t.size) * tagScale)), 1, 512);
                    else if (t.kind == TagKind::Color)
                        cur.color = t.color;
                }
                i += t.length;
                continue;
            }
        }
        // Only one character is taken, so after a stray '<' the very next character can still
        // start a tag.
        text += s[i++];
    }
    flush();
    return runs;
}

std::string RichText::stripTags(const std::string& markup) {
    std::string out;
    for (auto& r : parse(markup, 1))
        out += r.text;
    return out;
}

} // namespace fb
