#pragma once
#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/TextAnchor.h"

#include <memory>
#include <string>

namespace fb {

class Texture;

/// Text rasterised with SDL2_ttf from the DejaVu fonts (DejaVuSans.ttf, DejaVuSans-Bold.ttf in
/// /usr/share/fonts/truetype/dejavu/, or the folder in FB_FONT_DIR). Works without a display, so
/// headless runs can measure text. Process-wide; main thread only.
///
/// A missing font file is bad installation data, not a crash: the first failure logs one clear error
/// naming the file (and the package fonts-dejavu-core), and text then renders as nothing (size 0).
class Fonts {
public:
    struct Style {
        int size = 32; ///< pixels per line height (base size; rich-text tags may change it)
        bool bold = false;
        Color color = Color::white();
        bool richText = true;
        TextAnchor alignment = TextAnchor::UpperLeft; ///< horizontal part aligns the lines
        float lineSpacing = 1;
        /// Pixels a unit of the sizes in "<size=N>" tags (a UI text's sizes are in canvas units).
        float tagScale = 1;
        bool operator==(const Style&) const = default;
    };

    /// The font folder in use.
    static std::string fontDir();
    static std::string regularPath();
    static std::string boldPath();
    /// Whether both font files can be opened; sets `error` to a message naming the missing file.
    static bool available(std::string* error = nullptr);

    /// Renders text into a picture (white-tinted glyphs in each run's colour, straight alpha). Lines
    /// longer than `wrapWidth` pixels (> 0) are wrapped at spaces. An empty text gives an empty image.
    static Image render(const std::string& text, const Style& style, int wrapWidth = 0);
    /// The size render() would produce.
    static Vec2 measure(const std::string& text, const Style& style, int wrapWidth = 0);
    /// A texture of render(), cached by text, style and wrap width (least recently used entries are
    /// dropped beyond a few hundred).
    static std::shared_ptr<Texture> texture(const std::string& text, const Style& style, int wrapWidth = 0);
    /// Drops the cache and closes the fonts (tests; at process end the system reclaims them).
    static void shutdown();
};

} // namespace fb
