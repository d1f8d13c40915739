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
    /// Board `variant` (0 for one out of range), `pixels` wide and high. Draws anew on every call: callers
    /// keep what they draw.
    static fb::Image drawBoard(int variant, int pixels);
};

} // namespace kit
