#pragma once
#include "engine/render/Sprite.h"

#include <memory>

namespace kit {

/// The icons and card pictures of the economy screens, drawn procedurally in the game's palette on first
/// request, kept for the process and in the PictureCache between runs. Main thread only.
class EconomyArt {
public:
    /// A gold coin.
    static std::shared_ptr<fb::Sprite> coin();
    /// A heap of coins, `level` 1 (a few) to 4 (a mountain).
    static std::shared_ptr<fb::Sprite> coinPile(int level);
    /// A cut gem.
    static std::shared_ptr<fb::Sprite> gem();
    /// A cluster of gems, `level` 1 to 4.
    static std::shared_ptr<fb::Sprite> gemPile(int level);
    /// A padlock.
    static std::shared_ptr<fb::Sprite> lock();
    /// A wrapped gift box.
    static std::shared_ptr<fb::Sprite> gift();
    /// A five-pointed gold star.
    static std::shared_ptr<fb::Sprite> star();
    /// A screen crossed out: remove ads.
    static std::shared_ptr<fb::Sprite> noAds();
    /// A treasure chest: the mega bundle.
    static std::shared_ptr<fb::Sprite> chest();
    /// Soft rays around a centre, for highlights and the claim burst.
    static std::shared_ptr<fb::Sprite> rays();
    /// A white rounded outline, sliced (tint it).
    static std::shared_ptr<fb::Sprite> outline();
    /// A white rounded card with a soft top-to-bottom shade, sliced (tint it).
    static std::shared_ptr<fb::Sprite> card();
    /// A green round badge with a check mark.
    static std::shared_ptr<fb::Sprite> checkBadge();
};

} // namespace kit
