#pragma once
#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>

namespace soccer {

/// The disc soccer pictures, drawn procedurally in the game's palette: the pitch surfaces with their
/// markings, the field icons of the set-up, the goal net and the ball. The team pictures (emblems, colours
/// and disc tops) are TeamArt's.
///
/// Every picture is made once per process on first use and then shared (textures are plain data; headless
/// runs never upload them). It is read from the PictureCache when that holds it (keyed by art::Version),
/// else drawn and kept there: a first call costs a few milliseconds drawn, a pitch a few tens, and about a
/// millisecond or two read back. The large passes are drawn in bands of rows on a few threads of their own
/// (the bytes are those of one pass). Safe to call from several threads. A field number that does not exist
/// is bad data: it is logged and the first field is shown instead.
///
/// World layout the pictures are drawn for: the pitch lies in the XY plane, +X to the right of the screen
/// and +Y up, the "Player" side defending the goal at negative X. The touchlines are at Y = -9.8 and
/// Y = 7.8, the goal lines at X = -15.3 and X = 15.3, and the goal mouths run from Y = -4.7 to Y = 2.7.
class SoccerArt {
public:
    // --- Pitch geometry (world units) ---------------------------------------------------------------
    static constexpr float PitchLength = 30.6f;  ///< goal line to goal line
    static constexpr float PitchWidth = 17.6f;   ///< touchline to touchline
    static constexpr float PitchCentreY = -1.0f; ///< Y of the halfway line's midpoint (X is 0)
    /// The match camera's vertical field of view, in degrees.
    static constexpr float CameraFieldOfView = 30;
    /// The score card's height and the strip under it (pause and replay buttons), in canvas units of the
    /// 1080 x 1920 reference; the card's top stands 20 below the screen's.
    static constexpr float HudCardHeight = 150;
    static constexpr float HudStrip = 76;
    static constexpr float GoalWidth = 7.4f;  ///< the goal mouth, post centre to post centre
    static constexpr float GoalDepth = 1.2f;  ///< the goal's floor, shaded on the pitch behind each goal line
    static constexpr float LineWidth = 0.13f; ///< the painted markings
    static constexpr float CentreCircleRadius = 2.5f;
    static constexpr float PenaltyAreaDepth = 5.6f;  ///< from the goal line into the pitch
    static constexpr float PenaltyAreaWidth = 14.4f; ///< along the goal line
    static constexpr float GoalAreaDepth = 2.6f;     ///< the keeper's line at X = +-13 stands inside it
    static constexpr float GoalAreaWidth = 10.4f;
    static constexpr float PenaltySpotDistance = 4.0f; ///< from the goal line
    /// The textured plane: the pitch with a grass border round it. Lay a Mesh::plane(PlaneLength,
    /// PlaneWidth) centred on (0, PitchCentreY) facing the camera (its UVs put the picture's top row at +Y),
    /// and the markings land on the places above.
    static constexpr float PlaneLength = 33.6f;
    static constexpr float PlaneWidth = 21.0f;
    static constexpr int PitchPixelsWide = 1536;
    static constexpr int PitchPixelsHigh = 960;
    static constexpr float PitchPixelsPerUnit = PitchPixelsWide / PlaneLength;

    // --- Fields (the stored "GameField") -------------------------------------------------------------
    /// 0 classic mowed stripes, 1 floodlit night stadium, 2 beach sand with blue ribbons, 3 winter frost.
    static constexpr int FieldCount = 4;
    /// The pitch surface for a field number, 1536 x 960 with mipmaps, for the plane described above.
    static std::shared_ptr<fb::Texture> pitch(int field);
    /// The set-up's field icon: the pitch in a small rounded frame (320 x 200 pixels).
    static std::shared_ptr<fb::Sprite> fieldIcon(int field);
    /// A display name ("Classic", "Night", "Beach", "Winter").
    static const char* fieldName(int field);
    /// A camera background colour that goes with the field's border.
    static fb::Color backdrop(int field);

    // --- Goals ---------------------------------------------------------------------------------------
    /// White net cords on a transparent ground, Repeat wrapped with mipmaps: one copy of the texture covers
    /// NetTileSize x NetTileSize world units (diamond meshes with cords 0.2 units apart), so a face w units
    /// wide wants a main texture scale of w / NetTileSize. Draw it with an alpha-blended, unlit material.
    static std::shared_ptr<fb::Texture> goalNet();
    static constexpr float NetTileSize = 1.6f;
    /// The colour of the posts and the crossbar.
    static fb::Color postColor();

    // --- Ball ----------------------------------------------------------------------------------------
    /// The classic ball of white hexagons and dark pentagons, laid out for Mesh::sphere's coordinates
    /// (512 x 256), so that a spinning sphere shows the panels turning.
    static std::shared_ptr<fb::Texture> ballTexture();
    /// The ball seen from above, shaded, with a soft shadow (128 x 128; the ball's diameter is 112 pixels).
    static std::shared_ptr<fb::Sprite> ballTop();

    // --- The pictures themselves, at any size (tests and previews) ------------------------------------
    static fb::Image drawPitch(int field, int width, int height);
    static fb::Image drawBall(int pixels);

    // --- The pictures behind the textures and sprites above -----------------------------------------
    enum class Picture { Pitch, FieldIcon, GoalNet, Ball, BallTop };
    /// `which` as the texture or sprite above shows it, for field `field` (only the pitch and the field
    /// icon differ by field; the others ignore it): read from the PictureCache, else drawn and kept there.
    /// Every call makes a new copy and asks the cache again.
    static fb::Image picture(Picture which, int field = 0);
    /// The same picture drawn afresh, never through the cache.
    static fb::Image drawPicture(Picture which, int field = 0);
};

} // namespace soccer
