#pragma once

/// Sizes and places of the carrom board in world units (the board lies in the plane z = 0, centred on the
/// origin; white's base line is at the bottom of the screen, black's at the top).
///
/// The proportions follow a tournament board: a 74 cm playing surface shown 3.7 units wide (1 unit is
/// 20 cm), so the striker's 2.3-unit slide along a base line spans the 47 cm line, and the whole board
/// with its frame (4.4 units) fits the 5-unit width of a portrait screen seen with an orthographic size
/// of 4.444.
namespace kit::layout {

inline constexpr float PlayHalf = 1.85f;      ///< half the side of the playing surface
inline constexpr float FrameHalf = 2.2f;      ///< half the side of the board with its frame
inline constexpr float WallThickness = 0.3f;  ///< the cushions, just outside the playing surface
inline constexpr float PocketCentre = 1.72f;  ///< |x| and |y| of the pocket centres
inline constexpr float PocketRadius = 0.13f;  ///< the pocket hole as drawn
inline constexpr float PocketTrigger = 0.1f;  ///< the trigger area that takes a body
inline constexpr float BaseLineY = 1.26f;     ///< |y| of the two strike positions (and |x| of the side lines)
inline constexpr float BaseLineHalf = 1.175f; ///< half the length of a base line
inline constexpr float BaseLineGap = 0.08f;   ///< half the distance between a base line's two rails
inline constexpr float DiscRadius = 0.075f;   ///< white and black discs and the queen
inline constexpr float StrikerRadius = 0.1f;
inline constexpr float CentreRing = 0.85f; ///< the outer centre circle
inline constexpr float CentreSpot = 0.16f; ///< the inner centre circle
inline constexpr float PackGap = 0.002f;   ///< space left between the discs of the pack

/// The placement slider's whole travel along a base line: slider 0 puts the striker at x = -1.15 and
/// slider 1 at x = +1.15 (the striker's rim then just covers the red end circles).
inline constexpr float SlideLength = 2.3f;
/// Radius of the striker's press area. It is a little larger than the striker so that a fingertip finds
/// it, and stays below the 0.16 at which a release cancels the aim: a tap that does not drag always
/// cancels instead of firing a shot of no power.
inline constexpr float StrikerPressRadius = 0.15f;

} // namespace kit::layout
