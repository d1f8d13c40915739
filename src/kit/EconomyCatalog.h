#pragma once
#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// The design data of the economy screens, shared with the carrom match: striker skins with names,
/// prices and pictures; the carrom boards; the four background tints; the coin and gem packs.
///
/// Indices are the values of the stored keys: "ActiveSkinIndex" picks a striker skin, "BoardSkinIndex"
/// a board and "BgSkinIndex" a background tint. A stored index outside a table is bad data: readers go
/// through the ...OrDefault helpers, which log it and use 0, or backgroundTint, which gives nothing.
///
/// Pictures are drawn procedurally and cached for the process (sprites share one texture each); the
/// first call of a size draws it, later calls are cheap. Main thread only.
class EconomyCatalog {
public:
    /// The decoration of a striker skin's face.
    enum class Pattern { Rings, Sectors, Snowflake, Stripes, Star, Rays, Starfield, Target };

    struct StrikerSkin {
        std::string name;
        /// In coins for odd indices, in gems for even ones; skin 0 is always owned.
        int price = 0;
        fb::Color base;
        fb::Color accent;
        Pattern pattern = Pattern::Rings;
    };
    struct Board {
        std::string name;
        fb::Color surface, surfaceGrain, frame, frameGrain, lines, accent;
    };
    struct BackgroundTint {
        std::string name;
        /// The tint as a hexadecimal colour text ("#6AFF5D").
        std::string hex;
        fb::Color color;
    };
    struct Pack {
        std::string name;
        int amount = 0;
    };

    static const std::vector<StrikerSkin>& strikerSkins();
    static int skinCount() { return static_cast<int>(strikerSkins().size()); }
    /// Odd skins are bought with coins, even ones with gems.
    static bool pricedInCoins(int skinIndex) { return skinIndex % 2 != 0; }
    static std::vector<std::string> strikerNames();
    static std::vector<int> strikerPrices();

    static const std::vector<Board>& boards();
    static int boardCount() { return static_cast<int>(boards().size()); }

    /// "#FFFFFF", "#6AFF5D", "#995DFF", "#FF8134" for "BgSkinIndex" 0 to 3.
    static const std::vector<BackgroundTint>& backgroundTints();
    /// The tint of a "BgSkinIndex" value, or nothing for any other value (the scene's tint stays).
    static std::optional<fb::Color> backgroundTint(int bgSkinIndex);
    /// "#RRGGBB" or "#RRGGBBAA" (the '#' optional) as a colour; nothing for anything else.
    static std::optional<fb::Color> parseHexColor(std::string_view text);

    static const std::vector<Pack>& coinPacks();
    static const std::vector<Pack>& gemPacks();
    static std::vector<int> coinPackAmounts();
    static std::vector<int> gemPackAmounts();

    /// A stored skin or board index, or 0 with a log line naming the key when it is outside the table.
    static int skinIndexOrDefault(int stored);
    static int boardIndexOrDefault(int stored);

    // --- Pictures ---
    /// A striker disc of skin `index` on a transparent square of `px` pixels (index clamped to the table).
    /// Kept in the PictureCache between runs, keyed by skin, size and StrikerVersion.
    static fb::Image strikerImage(int index, int px);
    /// The same picture drawn afresh, bypassing the cache.
    static fb::Image drawStriker(int index, int px);
    /// The version of the striker drawing: bump it whenever drawStriker's pixels change, so cached copies
    /// are redrawn.
    static constexpr uint32_t StrikerVersion = 1;
    /// Where the disc sits in strikerImage: its radius as a fraction of the picture's side, and its centre
    /// as a sprite pivot (bottom-left origin), so the match can show it at the striker's true size.
    static constexpr float StrikerDiscRadius = 0.43f;
    static constexpr fb::Vec2 StrikerDiscPivot{0.5f, 0.52f};
    /// A carrom board of board `index`, square, `px` pixels (index clamped to the table): the match's own
    /// board picture, so what the store shows is what the match shows.
    static fb::Image boardImage(int index, int px);
    /// A light, neutral backdrop that the background tints colour.
    static fb::Image backgroundImage(int px);

    /// Cached sprites, one per picture and size, centred pivots. As world sprites a striker is 1 unit
    /// across, the backdrop 20 units, and a board 4.4 units: the carrom match's board with its frame,
    /// pockets at (+-1.72, +-1.72) and base lines at +-1.26, so it lies under the match's bodies at scale 1.
    static std::shared_ptr<fb::Sprite> strikerSprite(int index, int px = 256);
    static std::vector<std::shared_ptr<fb::Sprite>> strikerSprites(int px = 256);
    static std::shared_ptr<fb::Sprite> boardSprite(int index, int px = 1024);
    static std::vector<std::shared_ptr<fb::Sprite>> boardSprites(int px = 1024);
    static std::shared_ptr<fb::Sprite> backgroundSprite(int px = 512);
};

} // namespace kit
