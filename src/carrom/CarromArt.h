#pragma once
#include "engine/image/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "kit/BoardArt.h"

#include <memory>
#include <string>
#include <vector>

namespace carrom {

/// The carrom pictures, drawn procedurally: the board (wood frame, playing surface, base lines, arrows,
/// centre circles and pockets), white and black discs, the red queen, the striker skins and the turn
/// highlight ring. Each sprite is sized for the board's world units (CarromLayout.h), so a SpriteRenderer
/// at scale 1 shows it at its true size.
///
/// Every picture is made once per process on first use and then shared (sprites and textures are plain
/// data; headless runs never upload them). The boards, the backdrop and the dotted guide are kept in the
/// PictureCache between runs (a board drawn afresh costs a few tens of milliseconds, read back about a
/// millisecond); the pieces are drawn each run. Safe to call from several threads.
class CarromArt {
public:
    /// Board pictures for the stored "BoardSkinIndex", in the store's order: 0 classic maple, 1 walnut
    /// night, 2 ocean lacquer, 3 royal rosewood. An index out of range gives board 0.
    static std::shared_ptr<fb::Sprite> board(int variant = 0);
    static constexpr int BoardCount = kit::BoardArt::BoardCount;
    static std::shared_ptr<fb::Sprite> whiteDisc();
    static std::shared_ptr<fb::Sprite> blackDisc();
    static std::shared_ptr<fb::Sprite> queen();
    /// The striker skins, by the stored "ActiveSkinIndex": the store's pictures at the striker's size.
    static const std::vector<std::shared_ptr<fb::Sprite>>& strikerSkins();
    /// A soft white ring a little larger than the striker (tint it: the turn highlight, the red marking).
    static std::shared_ptr<fb::Sprite> strikerRing();

    /// The aim lines' textures; u runs along a line (from the striker outwards), v across it.
    /// The arrow shaft: a bright core that strengthens away from the striker.
    static std::shared_ptr<fb::Texture> aimShaft();
    /// The arrow head: a triangle pointing along the line.
    static std::shared_ptr<fb::Texture> aimHead();
    /// The back line behind the striker: a soft, fading line.
    static std::shared_ptr<fb::Texture> aimBackLine();
    /// The dotted guide: a sheet of 4 x 16 frames, row by row from the top, whose dots move outwards by a
    /// sixteenth of their spacing from one frame to the next.
    static std::shared_ptr<fb::Texture> aimDottedSheet();
    static constexpr int DottedColumns = 4;
    static constexpr int DottedRows = 16;
    /// The power circle: a translucent ring with a faint fill, `PowerCircleDiameter` units across at
    /// scale 1 (the aim scales it by 0.3 x (reach + 0.25), so that it passes through the finger).
    static std::shared_ptr<fb::Sprite> powerCircle();
    static constexpr float PowerCircleDiameter = 5.08f;
    /// The backdrop behind the board, 6 x 10 units: a light neutral grey with a soft vignette and a
    /// diamond weave, so that the store's background tints read as their own colour.
    static std::shared_ptr<fb::Sprite> background();
};

} // namespace carrom
