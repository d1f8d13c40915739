/*
 * Lays text out with SDL_ttf and turns it into sizes, images and cached textures. Measuring and
 * rendering both start from layout, which splits the text into pieces, measures them and breaks
 * them into lines, so the two agree on widths and breaks. Open fonts and cached textures live in
 * one process-wide state, filled on first use and emptied by shutdown. When a font cannot be
 * opened, layout returns no lines and the callers give an empty result.
 */
#include "engine/render/Fonts.h"

#include "engine/log/Log.h"
#include "engine/render/RichText.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <list>
#include <map>
#include <unordered_map>

namespace fb {

namespace {

// Owns the open fonts, keyed by size and boldness; layout pieces only borrow them, so no layout
// may be kept across shutdown(). `order` holds the cache keys from most to least recently used and
// each entry's `pos` points at its own key there, so the two containers must change together.
struct FontState {
    bool ttfReady = false;
    bool reportedMissing = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    // LRU texture cache.
    std::list<std::string> order;
    struct Entry {
        std::shared_ptr<Texture> tex;
        std::list<std::string>::iterator pos;
    };
    std::unordered_map<std::string, Entry> cache;
};

FontState& state() {
    static FontState s;
    return s;
}

// Counts entries, not bytes: a large text weighs the same as a small one.
constexpr size_t CacheLimit = 400;

// Returns nullptr on failure. Failures are not remembered, so the next call tries again, but
// reportedMissing keeps the log to one message for both kinds of failure until shutdown().
TTF_Font* font(int size, bool bold) {
    FontState& st = state();
    if (!st.ttfReady) {
        if (TTF_Init() != 0) {
            if (!st.reportedMissing) Log::error(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
            st.reportedMissing = true;
            return nullptr;
        }
        st.ttfReady = true;
    }
    // Clamping before the key is built lets all sizes beyond a limit share one open font.
    size = std::clamp(size, 1, 512);
    auto key = std::make_pair(size, bold);
    if (auto it = st.fonts.find(key); it != st.fonts.end()) return it->second;
    std::string path = bold ? Fonts::boldPath() : Fonts::regularPath();
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        if (!st.reportedMissing)
            Log::error("text: font file " + path + " is missing or unreadable (install fonts-dejavu-core): " +
                       TTF_GetError() + "; texts are not drawn");
        st.reportedMissing = true;
        return nullptr;
    }
    st.fonts[key] = f;
    return f;
}

// A word, a single space or a line break; `w` is the measured width in pixels and stays 0 for a
// break.
struct Piece {
    std::string text;
    TTF_Font* font;
    Color color;
    int w = 0;
    bool space = false;
    bool newline = false;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

/// Splits styled runs into words, spaces and line breaks, then breaks them into lines.
std::vector<Line> layout(const std::string& text, const Fonts::Style& style, int wrapWidth) {
    std::vector<RichText::Run> runs;
    if (style.richText)
        runs = RichText::parse(text, style.size, style.bold, style.tagScale);
    else
        runs.push_back({text, style.bold, style.size, std::nullopt});
    std::vector<Piece> pieces;
    for (auto& r : runs) {
        TTF_Font* f = font(r.size, r.bold);
        if (!f) return {};
        Color c = r.color ? *r.color : style.color;
        c.a *= style.color.a;
        std::string word;
        auto push = [&](std::string w, bool space, bool nl) {
            // Two separators in a row leave an empty word, which is skipped; a line break has no
            // text either but must get through.
            if (w.empty() && !nl) return;
            Piece p{std::move(w), f, c};
            p.space = space;
            p.newline = nl;
            if (!p.text.empty()) TTF_SizeUTF8(f, p.text.c_str(), &p.w, nullptr);
            pieces.push_back(std::move(p));
        };
        // Going byte by byte is sound for UTF-8, where no byte of a longer character equals a
        // space or a line break.
        for (char ch : r.text) {
            if (ch == '\n') {
                push(word, false, false);
                word.clear();
                push("", false, true);
            } else if (ch == ' ') {
                push(word, false, false);
                word.clear();
                push(" ", true, false);
            } else {
                word += ch;
            }
        }
        push(word, false, false);
    }
    std::vector<Line> lines(1);
    TTF_Font* lastFont = font(style.size, style.bold);
    // Takes trailing spaces off the line and its width, so they do not push centred or
    // right-aligned text aside.
    auto finish = [&](Line& l) {
        while (!l.pieces.empty() && l.pieces.back().space) {
            l.width -= l.pieces.back().w;
            l.pieces.pop_back();
        }
    };
    for (auto& p : pieces) {
        Line* l = &lines.back();
        if (p.newline) {
            finish(*l);
            // A blank line has no piece to give it a height, so it takes the metrics of the font
            // used last.
            if (l->pieces.empty() && lastFont) {
                l->ascent = TTF_FontAscent(lastFont);
                l->height = TTF_FontLineSkip(lastFont);
            }
            lines.emplace_back();
            continue;
        }
        // A space does not start a new line, and a word wider than wrapWidth stays whole on its
        // own line. With wrapWidth 100, a line at 80 and a word of 30 make 110, so the word moves
        // down.
        if (wrapWidth > 0 && !p.space && !l->pieces.empty() && l->width + p.w > wrapWidth) {
            finish(*l);
            lines.emplace_back();
            l = &lines.back();
        }
        // Lines after the first drop their leading spaces, whether a wrap or a line break began
        // them; the first line keeps its own.
        if (p.space && l->pieces.empty() && lines.size() > 1) continue;
        l->width += p.w;
        l->ascent = std::max(l->ascent, TTF_FontAscent(p.font));
        l->height = std::max(l->height, TTF_FontLineSkip(p.font));
        lastFont = p.font;
        l->pieces.push_back(std::move(p));
    }
    finish(lines.back());
    for (auto& l : lines)
        if (l.height == 0 && lastFont) {
            l.ascent = TTF_FontAscent(lastFont);
            l.height = TTF_FontLineSkip(lastFont);
        }
    return lines;
}

// Spacing stretches each line but the last: three lines of 20 at spacing 1.5 give 30 + 30 + 20 =
// 80.
int totalHeight(const std::vector<Line>& lines, float spacing) {
    float h = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        h += i + 1 < lines.size() ? lines[i].height * spacing : lines[i].height;
    return static_cast<int>(std::ceil(h));
}

// Text made only of spaces and line breaks counts as empty, since layout has trimmed the spaces
// away.
bool hasText(const std::vector<Line>& lines) {
    for (auto& l : lines)
        if (!l.pieces.empty()) return true;
    return false;
}

} // namespace

std::string Fonts::fontDir() {
    // A variable that is set but empty counts as unset.
    if (const char* d = std::getenv("FB_FONT_DIR"); d && *d) return d;
    return "/usr/share/fonts/truetype/dejavu";
}
std::string Fonts::regularPath() {
    return fontDir() + "/DejaVuSans.ttf";
}
std::string Fonts::boldPath() {
    return fontDir() + "/DejaVuSans-Bold.ttf";
}

// Tests only that the files open, not that they hold usable fonts. It stops at the first failure
// and leaves `error` untouched on success.
bool Fonts::available(std::string* error) {
    for (const std::string& p : {regularPath(), boldPath()}) {
        std::ifstream f(p, std::ios::binary);
        if (!f) {
            if (error) *error = "font file " + p + " is missing (install the package fonts-dejavu-core)";
            return false;
        }
    }
    return true;
}

Vec2 Fonts::measure(const std::string& text, const Style& style, int wrapWidth) {
    auto lines = layout(text, style, wrapWidth);
    if (!hasText(lines)) return {};
    int w = 0;
    for (auto& l : lines)
        w = std::max(w, l.width);
    return {static_cast<float>(w), static_cast<float>(totalHeight(lines, style.lineSpacing))};
}

Image Fonts::render(const std::string& text, const Style& style, int wrapWidth) {
    auto lines = layout(text, style, wrapWidth);
    if (!hasText(lines)) return {};
    int w = 0;
    for (auto& l : lines)
        w = std::max(w, l.width);
    int h = totalHeight(lines, style.lineSpacing);
    // Leaves one pixel of margin on each side: a text measured as 50 x 20 gives a 52 x 22 image.
    Image img(w + 2, h + 2);
    float y = 1;
    float ax = anchorX(style.alignment);
    for (auto& l : lines) {
        // The free width is scaled by `ax`: at 0.5, a 60-pixel line in a 100-pixel block starts at
        // 1 + 20 = 21.
        float x = 1 + (w - l.width) * ax;
        for (auto& p : l.pieces) {
            if (!p.space) {
                // Drawn in white because only the alpha is read below, as coverage; the colour
                // comes from the piece.
                SDL_Surface* s =
                    TTF_RenderUTF8_Blended(p.font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
                if (s) {
                    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
                    SDL_FreeSurface(s);
                    if (rgba) {
                        // Pieces of different sizes share a baseline: in a line of ascent 40, a
                        // piece of ascent 25 starts 15 pixels lower.
                        int top = static_cast<int>(y) + l.ascent - TTF_FontAscent(p.font);
                        SDL_LockSurface(rgba);
                        for (int sy = 0; sy < rgba->h; ++sy) {
                            auto* row = static_cast<const uint8_t*>(rgba->pixels) + sy * rgba->pitch;
                            for (int sx = 0; sx < rgba->w; ++sx)
                                if (uint8_t a = row[sx * 4 + 3])
                                    img.blendPixel(static_cast<int>(x) + sx, top + sy, p.color, a / 255.0f);
                        }
                        SDL_UnlockSurface(rgba);
                        SDL_FreeSurface(rgba);
                    }
                }
            }
            x += static_cast<float>(p.w);
        }
        y += l.height * style.lineSpacing;
    }
    return img;
}

std::shared_ptr<Texture> Fonts::texture(const std::string& text, const Style& s, int wrapWidth) {
    FontState& st = state();
    std::string key = text;
    key += '\x1f' + std::to_string(s.size) + ',' + (s.bold ? "b" : "") + (s.richText ? "r" : "") + ',' +
           std::to_string(static_cast<int>(s.alignment)) + ',' + std::to_string(s.lineSpacing) + ',' +
           std::to_string(s.color.r) + ',' + std::to_string(s.color.g) + ',' + std::to_string(s.color.b) +
           ',' + std::to_string(s.color.a) + ',' + std::to_string(wrapWidth);
    if (auto it = st.cache.find(key); it != st.cache.end()) {
        // Splicing moves the key to the front without invalidating list iterators, so the stored
        // `pos` stays right.
        st.order.splice(st.order.begin(), st.order, it->second.pos);
        return it->second.tex;
    }
    Image img = render(text, s, wrapWidth);
    // A text without an image is cached as a null texture, so asking again skips the layout.
    std::shared_ptr<Texture> tex = img.empty() ? nullptr : Texture::create(std::move(img), "text");
    st.order.push_front(key);
    st.cache[key] = {tex, st.order.begin()};
    // The new key is at the front and cannot be the one dropped. A dropped texture lives on while
    // a caller still holds it.
    while (st.cache.size() > CacheLimit) {
        st.cache.erase(st.order.back());
        st.order.pop_back();
    }
    return tex;
}

// Fonts are closed before TTF_Quit, which must come after their last use. Resetting the flags lets
// the next call start SDL_ttf again and report a failure anew.
void Fonts::shutdown() {
    FontState& st = state();
    st.cache.clear();
    st.order.clear();
    for (auto& [k, f] : st.fonts)
        TTF_CloseFont(f);
    st.fonts.clear();
    if (st.ttfReady) TTF_Quit();
    st.ttfReady = false;
    st.reportedMissing = false;
}

} // namespace fb
