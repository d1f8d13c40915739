#pragma once
#include "engine/image/Image.h"

namespace kit {

/// The carrom board pictures, drawn procedurally: the wood frame, the playing surface, the base lines,
/// arrows, centre circles and pockets, in the board's proportions (BoardLayout.h). The match shows them
/// and the store offers them, so both draw through here.
class BoardArt {
public:
    /// Boards for the stored "BoardSkinIndex", in the store's order: 0 classic maple, 1 walnut night,
    /// 2 ocean lacquer, 3 royal rosewood.
    static constexpr int BoardCount = 4;
    /// The version of this drawing (bump it when the pictures change: cached copies are then redrawn).
    static constexpr uint32_t Version = 1;
    /// Board `variant` (0 for one out of range), `pixels` wide and high: read from the PictureCache when it
    /// holds this board at this size, else drawn (a full-size board takes tens of milliseconds) and kept
    /// there. Every call makes a new copy: callers keep what they get.
    static fb::Image drawBoard(int variant, int pixels);

private:
    static fb::Image draw(int variant, int pixels);
};

} // namespace kit
